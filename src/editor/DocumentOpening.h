#pragma once
// Opening a server file in tab 1, and emptying the editors. Opening is a
// fixed list of steps, each of which may fail alone without stopping the
// rest: the user always ends up with a usable window and one message per
// kind of failure.
#include "editor/DocumentRules.h"
#include "editor/EditingQuestions.h"
#include "editor/ExtraFiles.h"

#include <QString>

namespace vxa {

class CodeEditor;
struct Documents;
class EditorLanguage;
class EditorTabStrip;
class Grid;
class ServerFiles;

// What opening asks of the editing side: the Back history, the extra tabs,
// the title, the languages and the modified marks. What others do about an
// open they do on its announcements (Documents).
class OpenHost : public virtual LanguageOfKind, public virtual SaveMarks, public virtual UndoRedoButtons {
public:
  virtual ~OpenHost() = default;
  // Back has nowhere to go in a new document.
  virtual void resetJumpHistory() = 0;
  virtual void closeExtraTabs() = 0;
  virtual void openExtraTabs() = 0;
  virtual bool fullPathInTitle() = 0;
  virtual void setDocumentTitle(const QString& title) = 0;
  virtual void setNavigationTreeMenuEnabled(bool enabled) = 0;
  virtual void setCurrentFileKind(int kind) = 0;
};

// The panes an open fills or empties.
struct OpeningViews {
  EditorTabStrip& tabs;
  CodeEditor& script;
  CodeEditor& phrase;
  Grid& includedFiles;
  Grid& inheritedStates;
  Grid& stateList;
};

class DocumentOpening {
public:
  DocumentOpening(const OpeningViews& views, ServerFiles& files, OpenHost& host, Documents& documents)
      : views_(views), files_(files), host_(host), documents_(documents) {}

  // Opens a server file in tab 1 (never asks about unsaved edits: callers
  // do). Closes tab 2 and the extra tabs; a conversation script is compiled.
  // A file that cannot be fetched is reported once and leaves the window
  // showing the document that was open, or plainly none.
  void LoadUpFile(const QString& strFileName);
  // Empties the script and phrase editors and forgets their paths.
  void ClearFile();

private:
  // The window with no document: the program's title, no caption, no state views.
  void showNothingOpen();

  OpeningViews views_;
  ServerFiles& files_;
  OpenHost& host_;
  Documents& documents_;
};

}  // namespace vxa
