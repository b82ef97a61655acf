#pragma once
// The editing side of the main window: the documents of the editor tabs
// (opening, saving, the extra tabs), the editing commands, the status bar,
// the hover texts, the editors' context menu, Back, bookmarks and every jump
// to code. installFileCommands and installEditingCommands put its menu items
// and toolbar commands into the window's menus. Its parts' questions are
// answered by concern (EditorPanes, DocumentHosts, CodeJumps); what happens
// to the documents is announced on `documents`, where the compile, the
// phrase languages, the state views, the grammars and the window connect
// themselves.
#include "editor/BackNavigation.h"
#include "editor/CaretStatus.h"
#include "editor/CodeJumps.h"
#include "editor/DocumentHosts.h"
#include "editor/DocumentOpening.h"
#include "editor/DocumentSaving.h"
#include "editor/Documents.h"
#include "editor/EditorCommands.h"
#include "editor/EditorContextMenu.h"
#include "editor/EditorHover.h"
#include "editor/EditorPanes.h"
#include "editor/ExtraTabs.h"
#include "editor/FileCommands.h"
#include "editor/JumpHistory.h"
#include "editor/ToolbarCommands.h"
#include "scriptmodel/CodeViewOptions.h"
#include "shell/StartupPorts.h"
#include "shell/Workbench.h"

#include <functional>
#include <memory>

namespace vxa {

class ScriptModel;

// The window's four editor languages, made by its set-up after install.
struct EditorLanguages {
  EditorLanguage* const& script;
  EditorLanguage* const& phrase;
  EditorLanguage* const& xml;
  EditorLanguage* const& gsl;
  EditorLanguage* of(LanguageKind kind) const;
};

// What the editing side works on beside the workbench.
struct EditingParts {
  EditorFactory& factory;
  // The compiled documents the hovers and prompt lookups read.
  const ScriptModel& model;
  // The explorer's lists that opening a document fills or empties; a word
  // of the state list names a state.
  Grid& includedFiles;
  Grid& inheritedStates;
  Grid& stateList;
  // The window's tooltip wrapper, which shows the editors' hover texts.
  cTooltip& tooltip;
  EditorLanguages languages;
};

class Editing : public DocumentsPort {
public:
  Editing(const Workbench& workbench, const EditingParts& editingParts);
  ~Editing() override;

  EditingParts parts;
  Workbench bench;
  // What happens to the documents, for whoever follows them.
  Documents documents;
  JumpHistory jumpHistory;
  // The answers to the parts' questions come before the parts.
  EditorPanes panes{*this};
  DocumentHosts documentHosts{*this};
  CodeJumps codeJumps{*this};
  // The parts the editors' signals reach come before the extra tabs, whose
  // spare editor is connected as it is made.
  EditorCommands commands{panes};
  CaretStatus status{panes};
  EditorHover hover{panes};
  EditorContextMenu contextMenu;
  BackNavigation back;
  EditorMenuItems menuItems{};
  FileCommands files;
  ExtraTabs extras;
  DocumentSaving saving;
  DocumentOpening opening;
  // 1 while tab 1 holds a conversation script, 0 for any other document.
  int iCurrentFileKind = 0;

  // Shows a file (or tab options.tab), line and state: see CodeViewPlan for
  // the line conventions. Opens a file that no tab holds in a new extra tab
  // (then returns 0 without positioning), records the position being left
  // in the Back history, and returns the tab it positioned, 0 when none.
  // Both by-reference arguments may be changed for the caller.
  int PositionCodeView(QString& strRemoteFilePath, int& lLineNo, const QString& strStateName = QString(),
                       const CodeViewOptions& options = {});
  // Replaces all extra tabs by the files of the inherited and included lists.
  void OpenBonusFiles();
  // Shows and activates the editor of the selected tab; the marks, buttons
  // and status bar follow it.
  void tabNewCodeView_Switched();
  // A new editor joins the window: its changes refresh the marks and
  // buttons, and it takes the lock and the editing commands.
  void connectEditor(CodeEditor* editor);
  // Shows the macro pane with its splitter, for a preview.
  CodeEditor* showMacroPane();

  // --- Shared by the answers ------------------------------------------------------------
  CodeEditor* activeEditor();
  int tabCount();
  int selectedTab();
  bool bAnyEditorModified() const;
  void CheckSave();
  void UpdateUndoRedoButtons();
  void setStatusPanel(int panel, const QString& text);
  QString strFetchPrompt(const QString& name, QString* wording, bool bGetText);

  // --- DocumentsPort ------------------------------------------------------------------------------
  bool anyEditorModified() override { return bAnyEditorModified(); }
  bool saveAll(bool archive) override { return saving.SaveAll(archive); }
};

// Creates the editing side over the window's editors and puts the open,
// save, "Recent", lock and Back items into its menus.
std::unique_ptr<Editing> installFileCommands(const Workbench& bench, const EditingParts& parts);
// The editing commands' items in the Edit, View, Options and File menus and
// the handlers of the editing and bookmark commands.
void installEditingCommands(Editing& editing);

}  // namespace vxa
