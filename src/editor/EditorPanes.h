#pragma once
// What the editor panes' parts ask of the editing side: the editing
// commands, the caret status, the hovers and the context menu. Answered
// from the tabs, the view options and the compiled documents that Editing
// keeps.
#include "editor/CaretStatus.h"
#include "editor/EditorCommands.h"
#include "editor/EditorPaneHost.h"

namespace vxa {

class Editing;

class EditorPanes : public EditorCommandHost, public CaretStatusHost, public EditorPaneHost {
public:
  explicit EditorPanes(Editing& editing) : editing_(editing) {}

  CodeEditor* activeEditor() override;
  CodeEditor* scriptEditor() override;
  CodeEditor* phraseEditor() override;
  QList<CodeEditor*> allEditors() override;
  void UpdateUndoRedoButtons() override;
  CodeEditor* extraEditor(int index) override;
  int extraIndexOf(const CodeEditor* editor) override;
  QString scriptPath() override;
  QString phrasePath() override;
  void setStatusPanel(int panel, const QString& text) override;
  int selectedTab() override;
  int tabCount() override;
  bool isPhraseTab(int tab) override;
  QString extraTabPath(int tab) override;
  CodeEditor* macroPane() override;
  QString strFetchMacro(const QString& name) override;
  QString strFetchPrompt(const QString& name, QString* wording, bool bGetText) override;
  bool isStateName(const QString& word) override;
  bool showMacroToolTips() override;
  bool showMacroExpansions() override;
  bool useBookmarks() override;
  void setToolText(CodeEditor* editor, const QString& text) override;
  void selectionChanged(CodeEditor* editor) override;
  void OpenRemoteFile(const QString& serverPath) override;

private:
  Editing& editing_;
};

}  // namespace vxa
