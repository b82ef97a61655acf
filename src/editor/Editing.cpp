/*
 * Editing builds the main window's editing side from a Workbench and EditingParts, and passes
 * itself as the host to its saving, opening, status and other helpers. The constructor wires tab
 * switching, the script and phrase editors and two popup commands. Its methods mostly delegate to
 * free functions with the workbench's tab strip and commands. installFileCommands creates it and
 * adds the file menu items; installEditingCommands then adds the editing menus and the bookmark
 * handlers.
 */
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
#include "shell/Command.h"
#include "shell/ViewOptions.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>

namespace vxa {
namespace {

// The script editor's parent widget is dereferenced here, so the script editor must already have a
// parent when Editing is constructed.
ExtraTabsParts extraTabsParts(const Workbench& bench, const EditingParts& parts) {
  return {bench.tabs, bench.script, bench.phrase, *bench.script.parentWidget(), bench.windowsMenu, parts.factory,
          bench.files};
}

}  // namespace

// Script, and any value outside the listed cases, gets the script language.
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
    : parts_(editingParts),
      bench_(workbench),
      commands_(*this),
      status_(*this),
      hover_(*this),
      contextMenu_(*this, hover_, &bench_.window),
      back_(jumpHistory_, *this),
      files_(*this),
      extras_(extraTabsParts(bench_, parts_), *this),
      saving_(bench_.tabs, bench_.script, bench_.phrase, bench_.files, *this),
      opening_(OpeningViews{bench_.tabs, bench_.script, bench_.phrase, parts_.includedFiles, parts_.inheritedStates,
                            parts_.stateList},
               bench_.files, *this, documents_) {
  // The window is the connection's context object, so the slot is dropped once the window is
  // destroyed.
  QObject::connect(&bench_.tabs, &EditorTabStrip::switched, &bench_.window, [this] { tabNewCodeView_Switched(); });
  // The spare extra editor was connected as the extra tabs made it.
  connectEditor(&bench_.script);
  connectEditor(&bench_.phrase);
  const CodePageMenu& m = contextMenu_.menu();
  connectCommand(*m.mnuPopupToggleBookmark, mainWindowClick(QStringLiteral("mnuPopupToggleBookmark")),
                 [this] { commands_.mnuPopupToggleBookmark_Click(); }, nullptr, &bench_.window);
  connectCommand(*m.mnuPopupPaste, mainWindowClick(QStringLiteral("mnuPopupPaste")),
                 [this] { commands_.mnuPopupPaste_Click(); }, nullptr, &bench_.window);
}

Editing::~Editing() = default;

// The read-only state is read from the LockFile option when the editor is connected, so an editor
// made later matches the current lock.
void Editing::connectEditor(CodeEditor* editor) {
  // An editor made after a lock is locked too.
  editor->setReadOnly(bench_.view.value(ViewOptions::LockFile));
  // Every change of a main-window editor refreshes the marks and buttons.
  QObject::connect(editor, &CodeEditor::changed, &bench_.window, [this] {
    CheckSave();
    UpdateUndoRedoButtons();
  });
  // The same status, context menu and hover helpers serve every connected editor.
  connectEditorPane(editor, {*this, status_, contextMenu_, hover_, &bench_.window});
}

// --- The editors and their modified state ---------------------------------------------------

CodeEditor* Editing::activeEditor() { return vxa::activeEditor(bench_.tabs); }
CodeEditor* Editing::scriptEditor() { return &bench_.script; }
QList<CodeEditor*> Editing::allEditors() { return extras_.allTabEditors(); }

bool Editing::anyEditorModified() { return bAnyEditorModified(bench_.tabs, &bench_.script, &bench_.phrase); }

// The save command and the tabs' marks are refreshed from the tab strip's editors.
void Editing::CheckSave() { vxa::CheckSave(bench_.tabs, bench_.commands.save); }

void Editing::UpdateUndoRedoButtons() {
  vxa::UpdateUndoRedoButtons(bench_.tabs, bench_.commands.undo, bench_.commands.redo);
}

void Editing::setStatusPanel(int panel, const QString& text) { bench_.status.setText(panel, text); }

QString Editing::strFetchPrompt(const QString& name, QString* wording, bool bGetText) {
  return vxa::strFetchPrompt(parts_.model, bench_.files, name, wording, nullptr, bGetText);
}

// Called on every tab switch; the updates below follow the editor of the newly selected tab.
void Editing::tabNewCodeView_Switched() {
  // Before the window is shown at start-up nothing is switched.
  if (!bench_.window.isVisible()) return;
  // Run as a step: if showing the editor fails, the failure is reported and the button, mark and
  // status bar refreshes below still run.
  runStep(mainWindowProcedure(QStringLiteral("tabNewCodeView_Switched"), QStringLiteral("Error ")),
          [&] { extras_.showEditorOfSelectedTab(true); });
  UpdateUndoRedoButtons();
  CheckSave();
  status_.UpdateStatusBar();
}

// The paths come from the inherited-states and included-files grids; afterwards the server paths
// of the extra tabs now open are announced, so listeners see the tabs as they actually are.
void Editing::OpenBonusFiles() {
  extras_.OpenBonusFiles(listedPathsOf(parts_.inheritedStates), listedPathsOf(parts_.includedFiles));
  QStringList opened;
  for (const OpenExtraTab& tab : extras_.extraTabs()) opened << tab.serverPath;
  documents_.extraTabsOpened.announce(mainWindowProcedure(QStringLiteral("OpenBonusFiles")), opened);
}

// The macro editor and its splitter are shown before the relayout so that the layout gives them
// room; the caller gets the macro editor to write into.
CodeEditor* Editing::showMacroPane() {
  bench_.macro.setVisible(true);
  bench_.macroSplitter.setVisible(true);
  bench_.relayout();
  return &bench_.macro;
}

// --- Install ---------------------------------------------------------------------------------------

std::unique_ptr<Editing> installFileCommands(const Workbench& bench, const EditingParts& parts) {
  // File menu items are added as soon as Editing exists; the editing menus are added separately by
  // installEditingCommands.
  auto editing = std::make_unique<Editing>(bench, parts);
  editing->files().addMenuItems();
  return editing;
}

void installEditingCommands(Editing& editing) {
  const Workbench& bench = editing.bench_;
  editing.menuItems_ = editing.commands_.addMenuItems(bench.menus, bench.commands, &bench.window);
  setEditingHandlers(bench.commands, editing.commands_);
  EditorTabStrip& tabs = bench.tabs;
  // The bookmark handlers hold the tab strip, not the Editing object, and act on whichever editor
  // it has selected.
  bench.commands.nextBookmark.setHandler([&tabs] { JumpToNextBookmark(tabs); });
  bench.commands.previousBookmark.setHandler([&tabs] { JumpToPreviousBookmark(tabs); });
}

}  // namespace vxa
