/*
 * Gathers the editor-side parts of the main window (commands, caret status, hover texts, context
 * menu, Back navigation, toolbar dispatch) and answers each part's host interface for them,
 * holding a reference to the window it speaks for. The parts are members built in declaration
 * order. Each one that takes a host is handed `*this` as that host, and it calls back through the
 * overrides below whenever it needs the window's editors, paths, status panels or file commands.
 * The busy guard is shared by reference with the toolbar dispatch, so toolbar commands run under
 * the same guard object this class owns.
 */
#pragma once
// The main window's side of the editor panes: it answers what the editing
// commands, the status bar, the hover texts, the context menu, the Back
// command and the toolbar ask of the window, and owns those parts.
#include "editor/BackNavigation.h"
#include "editor/CaretStatus.h"
#include "editor/EditorCommands.h"
#include "editor/EditorContextMenu.h"
#include "editor/EditorHover.h"
#include "editor/EditorPaneHost.h"
#include "editor/ToolbarCommands.h"

namespace vxa {

class Form1;

class Form1EditorPanes : public EditorCommandHost,
                         public CaretStatusHost,
                         public EditorPaneHost,
                         public BackNavigationHost,
                         public ToolbarCommandHost {
public:
  explicit Form1EditorPanes(Form1& form);

  EditorCommands commands{*this};
  // `*this` converts to several host bases, so the cast states which base reference `CaretStatus`
  // receives; `hover` on the next line does the same for `EditorPaneHost`.
  CaretStatus status{static_cast<CaretStatusHost&>(*this)};
  EditorHover hover{static_cast<EditorPaneHost&>(*this)};
  EditorContextMenu contextMenu;
  BackNavigation back;
  CommandBusyGuard busy;
  // Members are initialised in declaration order. The toolbar is declared after `commands` and
  // `busy` so both exist when it takes references to them; moving it above either one would hand
  // it an unconstructed object.
  ToolbarDispatch toolbar{*this, commands, busy};
  EditorMenuItems menuItems{};

  // The events of one of the window's editors.
  void connectEditor(CodeEditor* editor);

  // --- Shared by the hosts ---------------------------------------------------------
  CodeEditor* activeEditor() override;
  CodeEditor* scriptEditor() override;
  CodeEditor* phraseEditor() override;
  int tabCount() override;

  // --- EditorCommandHost ---------------------------------------------------------------
  QList<CodeEditor*> allEditors() override;
  void UpdateUndoRedoButtons() override;

  // --- CaretStatusHost ------------------------------------------------------------------
  CodeEditor* extraEditor(int index) override;
  int extraIndexOf(const CodeEditor* editor) override;
  QString scriptPath() override;
  QString phrasePath() override;
  void setStatusPanel(int panel, const QString& text) override;

  // --- EditorPaneHost --------------------------------------------------------------------
  int selectedTab() override;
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

  // --- BackNavigationHost -----------------------------------------------------------------
  void showTabLine(int tab, int line) override;
  void setBackEnabled(bool enabled) override;

  // --- ToolbarCommandHost -----------------------------------------------------------------
  void openFile() override;
  void newFile() override;
  void quickOpen() override;
  void save() override;
  void saveAll() override;
  void toggleLineNumbers() override;
  void syntaxCheck() override;
  void stayOnTop() override;
  void viewArchives() override;
  void nextBookmark() override;
  void previousBookmark() override;
  // Answered by the `back` member alone, without asking anything of the window.
  void jumpBack() override { back.JumpBack(); }
  void showXml() override;
  void searchAcrossFiles() override;
  void compileGrammars() override;
  void showFileChangeHistory() override;
  void startLogViewer() override;
  void showPhraseTester() override;
  void checkJavaScript() override;

private:
  // A reference, so this object must not outlive the window it was built for.
  Form1& form_;
};

}  // namespace vxa
