#pragma once
// The status bar's two panels: where the caret is in the active editor
// ("Ln 12, Col 4", counted from 0 as the editors count) and which server
// file that editor holds. Each kind of editor has its selection-change
// handler; UpdateStatusBar runs the one of the selected tab. Other features
// call the handlers after they move a caret themselves.
#include "editor/EditorCommands.h"

#include <QString>

namespace vxa {

class CodeEditor;
struct EditorRange;

// "Ln " start line ", Col " the smaller of the start and end columns.
QString caretPositionText(const EditorRange& range);

class CaretStatusHost : public virtual TabEditors, public virtual StatusPanelText {
public:
  virtual CodeEditor* phraseEditor() = 0;
  // Element index of the extra editors; nullptr when there is none.
  virtual CodeEditor* extraEditor(int index) = 0;
  // The element number of an extra editor; -1 for any other editor.
  virtual int extraIndexOf(const CodeEditor* editor) = 0;
  virtual QString scriptPath() = 0;  // strCurrentScriptPath
  virtual QString phrasePath() = 0;  // strCurrentPhrasePath
};

class CaretStatus {
public:
  explicit CaretStatus(CaretStatusHost& host) : host_(host) {}

  // The script editor's range is taken as it stands (anchor first), the
  // others' in order; an editor out of view changes nothing.
  void scriptEditor_SelChange();
  void phraseEditor_SelChange();
  // A visible extra editor counts as the one in view, whatever tab is
  // selected.
  void codeMaxBonus_SelChange(int index);
  // The handler of the editor's role: script, phrase or extra.
  void selectionChangedIn(const CodeEditor* editor);
  void UpdateStatusBar();

private:
  void show(CodeEditor& editor, bool ordered, const QString& path, const char* procedure, const char* prefix);

  CaretStatusHost& host_;
};

}  // namespace vxa
