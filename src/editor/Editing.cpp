#include "editor/Editing.h"

#include "editor/ActiveEditor.h"
#include "editor/BookmarkNavigation.h"
#include "editor/EditorPaneSignals.h"
#include "editor/EditorTabStrip.h"
#include "editor/MainWindowSteps.h"
#include "editor/OpenFileLookup.h"
#include "platform/codeeditor.h"
#include "platform/grid.h"
#include "scriptmodel/PromptLookup.h"
#include "scriptmodel/RelatedFiles.h"
#include "shell/ViewOptions.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QStatusBar>
#include <QToolBar>

namespace vxa {
namespace {

ExtraTabsParts extraTabsParts(const Workbench& bench, const EditingParts& parts) {
  return {bench.tabs, bench.script, bench.phrase, *bench.script.parentWidget(), bench.menus.windows, parts.factory,
          bench.files};
}

}  // namespace

EditorLanguage* EditorLanguages::of(LanguageKind kind) const {
  switch (kind) {
    case LanguageKind::Phrase: return phrase;
    case LanguageKind::Xml: return xml;
    case LanguageKind::Gsl: return gsl;
    case LanguageKind::Script: break;
  }
  return script;
}

Editing::Editing(const Workbench& workbench, const EditingParts& editingParts)
    : parts(editingParts),
      bench(workbench),
      contextMenu(panes, hover, &bench.window),
      back(jumpHistory, codeJumps),
      busy(&bench.window),
      toolbar(commands, busy),
      files(*this),
      extras(extraTabsParts(bench, parts), documentHosts),
      saving(bench.tabs, bench.script, bench.phrase, bench.files, documentHosts),
      opening(OpeningViews{bench.tabs, bench.script, bench.phrase, parts.includedFiles, parts.inheritedStates,
                           parts.stateList},
              bench.files, documentHosts, documents) {
  QObject::connect(&bench.tabs, &EditorTabStrip::switched, &bench.window, [this] { tabNewCodeView_Switched(); });
  // The spare extra editor was connected as the extra tabs made it.
  connectEditor(&bench.script);
  connectEditor(&bench.phrase);
  const CodePageMenu& m = contextMenu.menu();
  QObject::connect(m.mnuPopupToggleBookmark, &QAction::triggered, &bench.window,
                   [this] { commands.mnuPopupToggleBookmark_Click(); });
  QObject::connect(m.mnuPopupPaste, &QAction::triggered, &bench.window, [this] { commands.mnuPopupPaste_Click(); });
}

Editing::~Editing() = default;

void Editing::connectEditor(CodeEditor* editor) {
  // An editor made after a lock is locked too.
  editor->setReadOnly(bench.view.value(ViewOptions::LockFile));
  // Every change of a main-window editor refreshes the marks and buttons.
  QObject::connect(editor, &CodeEditor::changed, &bench.window, [this] {
    CheckSave();
    UpdateUndoRedoButtons();
  });
  connectEditorPane(editor, {panes, status, contextMenu, hover, &bench.window});
}

void Editing::guardCommand(QAction* item, std::function<void()> command) {
  QObject::connect(item, &QAction::triggered, &bench.window,
                   [this, command = std::move(command)] { busy.runOneAtATime(command); });
  busy.guard(item);
}

// --- Tabs and the active editor ---------------------------------------------------------

CodeEditor* Editing::activeEditor() { return vxa::activeEditor(bench.tabs); }
int Editing::tabCount() { return bench.tabs.tabCount(); }
int Editing::selectedTab() { return bench.tabs.selectedTab(); }

bool Editing::bAnyEditorModified() const {
  return vxa::bAnyEditorModified(bench.tabs, &bench.script, &bench.phrase);
}

void Editing::CheckSave() { vxa::CheckSave(bench.tabs, toolbarButton(bench.toolbar, QStringLiteral("Save"))); }

void Editing::UpdateUndoRedoButtons() {
  vxa::UpdateUndoRedoButtons(bench.tabs, toolbarButton(bench.toolbar, QStringLiteral("Undo")),
                             toolbarButton(bench.toolbar, QStringLiteral("Redo")));
}

void Editing::setStatusPanel(int panel, const QString& text) { vxa::setStatusPanel(bench.statusBar, panel, text); }

QString Editing::strFetchPrompt(const QString& name, QString* wording, bool bGetText) {
  return vxa::strFetchPrompt(parts.model, bench.files, name, wording, nullptr, bGetText);
}

void Editing::tabNewCodeView_Switched() {
  // Before the window is shown at start-up nothing is switched.
  if (!bench.window.isVisible()) return;
  runStep(mainWindowProcedure(QStringLiteral("tabNewCodeView_Switched"), QStringLiteral("Error ")),
          [&] { extras.showEditorOfSelectedTab(true); });
  UpdateUndoRedoButtons();
  CheckSave();
  status.UpdateStatusBar();
}

void Editing::OpenBonusFiles() {
  extras.OpenBonusFiles(listedPathsOf(parts.inheritedStates), listedPathsOf(parts.includedFiles));
  emit documents.extraTabsOpened();
}

CodeEditor* Editing::showMacroPane() {
  bench.macro.setVisible(true);
  bench.macroSplitter.setVisible(true);
  bench.relayout();
  return &bench.macro;
}

// --- Install ---------------------------------------------------------------------------------------

std::unique_ptr<Editing> installFileCommands(const Workbench& bench, const EditingParts& parts) {
  auto editing = std::make_unique<Editing>(bench, parts);
  editing->files.addMenuItems();
  return editing;
}

void installEditingCommands(Editing& editing) {
  Workbench& bench = editing.bench;
  // Print stands before the "Recent" submenu, the other items at the end of
  // their menus.
  editing.menuItems =
      editing.commands.addMenuItems(&bench.menus.edit, &bench.menus.view, &bench.menus.options, nullptr, &bench.window);
  bench.menus.file.insertAction(editing.files.mnuRecent->menuAction(), editing.menuItems.mnuPrint);
  bench.menus.file.insertSeparator(editing.files.mnuRecent->menuAction());

  // Every toolbar button goes through the one click handler. A checkable
  // button is bound to its view option, so its own toggle has set the
  // option by the time its command runs.
  QObject::connect(&bench.toolbar, &QToolBar::actionTriggered, &bench.window,
                   [&editing](QAction* button) { editing.toolbar.Toolbar1_ButtonClick(button->objectName()); });
  for (const ToolbarButton& b : toolbarButtons())
    if (b.oneAtATime) editing.busy.guard(toolbarButton(bench.toolbar, QString::fromLatin1(b.key)));

  FileCommands& f = editing.files;
  EditorTabStrip& tabs = bench.tabs;
  const std::pair<const char*, std::function<void()>> keys[] = {
      {"OpenFile", [&f] { f.mnuOpenFile_Click(); }},
      {"NewFile", [&f] { f.mnuNewFile_Click(); }},
      {"QuickOpen", [&f] { f.mnuQuickView_Click(); }},
      {"Save", [&editing] { editing.saving.SaveFile(true); }},
      {"SaveAll", [&editing] { editing.saving.SaveAll(true); }},
      {"Back", [&editing] { editing.back.JumpBack(); }},
      {"NextBookmark", [&tabs] { JumpToNextBookmark(tabs); }},
      {"PreviousBookmark", [&tabs] { JumpToPreviousBookmark(tabs); }},
  };
  for (const auto& [key, command] : keys) editing.toolbar.setCommand(QString::fromLatin1(key), command);
}

}  // namespace vxa
