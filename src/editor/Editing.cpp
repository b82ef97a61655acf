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

namespace vxa {
namespace {

ExtraTabsParts extraTabsParts(const Workbench& bench, const EditingParts& parts) {
  return {bench.tabs, bench.script, bench.phrase, *bench.script.parentWidget(), bench.windowsMenu, parts.factory,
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

// --- Tabs and the active editor ---------------------------------------------------------

CodeEditor* Editing::activeEditor() { return vxa::activeEditor(bench.tabs); }
int Editing::tabCount() { return bench.tabs.tabCount(); }
int Editing::selectedTab() { return bench.tabs.selectedTab(); }

bool Editing::bAnyEditorModified() const {
  return vxa::bAnyEditorModified(bench.tabs, &bench.script, &bench.phrase);
}

void Editing::CheckSave() { vxa::CheckSave(bench.tabs, bench.commands.save); }

void Editing::UpdateUndoRedoButtons() {
  vxa::UpdateUndoRedoButtons(bench.tabs, bench.commands.undo, bench.commands.redo);
}

void Editing::setStatusPanel(int panel, const QString& text) { bench.status.setText(panel, text); }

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
  editing.menuItems = editing.commands.addMenuItems(bench.menus, bench.commands, &bench.window);
  setEditingHandlers(bench.commands, editing.commands);
  EditorTabStrip& tabs = bench.tabs;
  bench.commands.nextBookmark.setHandler([&tabs] { JumpToNextBookmark(tabs); });
  bench.commands.previousBookmark.setHandler([&tabs] { JumpToPreviousBookmark(tabs); });
}

}  // namespace vxa
