#pragma once
// What the to-do list asks of the main window beside its editor tabs
// (CodeViewPort): the open files, their mirror copies, the jumps to a state
// and to another conversation, and where the author is working (active
// file and line, a state name at hand).
#include "shell/WindowQuestions.h"

#include <QString>
#include <QStringList>

class QWidget;

namespace vxa {

class ToDoHost : public virtual OpenFilePaths {
public:
  virtual ~ToDoHost() = default;
  virtual QWidget* window() = 0;
  // The mirror copy of a server file (an existing copy is kept); "" when it
  // cannot be had.
  virtual QString localCopy(const QString& serverPath) = 0;
  // MoveCodeToSelectedState in the open conversation.
  virtual bool moveCodeToSelectedState(const QString& state) = 0;
  // JumpToNewconversationFile: may ask about unsaved edits, loads the
  // conversation (which rebuilds the list) and shows the file and line.
  virtual void jumpToNewConversationFile(const QString& conversation, const QString& file, int line) = 0;
  // The line of GetActiveSelection in the active editor.
  virtual int activeSelectionLine() = 0;
  // The state-named word under the last press in a code editor, when the
  // context menu's "Jump to this state" is enabled; "" otherwise.
  virtual QString stateNameUnderLastPress() = 0;
  // Whether the explorer pane shows one of its state pages ("List" or
  // "Tree"), and the state selected there: the list's current row while
  // "List" shows, else the tree's selected node.
  virtual bool explorerShowsStates() = 0;
  virtual QString selectedStateName() = 0;
};

}  // namespace vxa
