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
    : parts_(editingParts),
      bench_(workbench),
      commands_(*this),
      status_(*this),
      hover_(*this),
      contextMenu_(*this, hover_, &bench_.window),
      back_(jumpHistory_, *this),
      busy_(&bench_.window),
      toolbar_(commands_, busy_),
      files_(*this),
      extras_(extraTabsParts(bench_, parts_), *this),
      saving_(bench_.tabs, bench_.script, bench_.phrase, bench_.files, *this),
      opening_(OpeningViews{bench_.tabs, bench_.script, bench_.phrase, parts_.includedFiles, parts_.inheritedStates,
                            parts_.stateList},
               bench_.files, *this, documents_) {
  QObject::connect(&bench_.tabs, &EditorTabStrip::switched, &bench_.window, [this] { tabNewCodeView_Switched(); });
  // The spare extra editor was connected as the extra tabs made it.
  connectEditor(&bench_.script);
  connectEditor(&bench_.phrase);
  const CodePageMenu& m = contextMenu_.menu();
  QObject::connect(m.mnuPopupToggleBookmark, &QAction::triggered, &bench_.window,
                   [this] { commands_.mnuPopupToggleBookmark_Click(); });
  QObject::connect(m.mnuPopupPaste, &QAction::triggered, &bench_.window, [this] { commands_.mnuPopupPaste_Click(); });
}

Editing::~Editing() = default;

void Editing::connectEditor(CodeEditor* editor) {
  // An editor made after a lock is locked too.
  editor->setReadOnly(bench_.view.value(ViewOptions::LockFile));
  // Every change of a main-window editor refreshes the marks and buttons.
  QObject::connect(editor, &CodeEditor::changed, &bench_.window, [this] {
    CheckSave();
    UpdateUndoRedoButtons();
  });
  connectEditorPane(editor, {*this, status_, contextMenu_, hover_, &bench_.window});
}

void Editing::guardCommand(QAction* item, std::function<void()> command) {
  QObject::connect(item, &QAction::triggered, &bench_.window,
                   [this, command = std::move(command)] { busy_.runOneAtATime(command); });
  busy_.guard(item);
}

// --- The editors and their modified state ---------------------------------------------------

CodeEditor* Editing::activeEditor() { return vxa::activeEditor(bench_.tabs); }
CodeEditor* Editing::scriptEditor() { return &bench_.script; }
QList<CodeEditor*> Editing::allEditors() { return extras_.allTabEditors(); }

bool Editing::anyEditorModified() { return bAnyEditorModified(bench_.tabs, &bench_.script, &bench_.phrase); }

void Editing::CheckSave() { vxa::CheckSave(bench_.tabs, toolbarButton(bench_.toolbar, QStringLiteral("Save"))); }

void Editing::UpdateUndoRedoButtons() {
  vxa::UpdateUndoRedoButtons(bench_.tabs, toolbarButton(bench_.toolbar, QStringLiteral("Undo")),
                             toolbarButton(bench_.toolbar, QStringLiteral("Redo")));
}

void Editing::setStatusPanel(int panel, const QString& text) { vxa::setStatusPanel(bench_.statusBar, panel, text); }

QString Editing::strFetchPrompt(const QString& name, QString* wording, bool bGetText) {
  return vxa::strFetchPrompt(parts_.model, bench_.files, name, wording, nullptr, bGetText);
}

void Editing::tabNewCodeView_Switched() {
  // Before the window is shown at start-up nothing is switched.
  if (!bench_.window.isVisible()) return;
  runStep(mainWindowProcedure(QStringLiteral("tabNewCodeView_Switched"), QStringLiteral("Error ")),
          [&] { extras_.showEditorOfSelectedTab(true); });
  UpdateUndoRedoButtons();
  CheckSave();
  status_.UpdateStatusBar();
}

void Editing::OpenBonusFiles() {
  extras_.OpenBonusFiles(listedPathsOf(parts_.inheritedStates), listedPathsOf(parts_.includedFiles));
  QStringList opened;
  for (const OpenExtraTab& tab : extras_.extraTabs()) opened << tab.serverPath;
  documents_.extraTabsOpened.announce(mainWindowProcedure(QStringLiteral("OpenBonusFiles")), opened);
}

CodeEditor* Editing::showMacroPane() {
  bench_.macro.setVisible(true);
  bench_.macroSplitter.setVisible(true);
  bench_.relayout();
  return &bench_.macro;
}

// --- Install ---------------------------------------------------------------------------------------

std::unique_ptr<Editing> installFileCommands(const Workbench& bench, const EditingParts& parts) {
  auto editing = std::make_unique<Editing>(bench, parts);
  editing->files().addMenuItems();
  return editing;
}

void installEditingCommands(Editing& editing) {
  const Workbench& bench = editing.bench_;
  // Print stands before the "Recent" submenu, the other items at the end of
  // their menus.
  editing.menuItems_ = editing.commands_.addMenuItems(&bench.menus.edit, &bench.menus.view, &bench.menus.options,
                                                      nullptr, &bench.window);
  bench.menus.file.insertAction(editing.files_.mnuRecent->menuAction(), editing.menuItems_.mnuPrint);
  bench.menus.file.insertSeparator(editing.files_.mnuRecent->menuAction());

  // Every toolbar button goes through the one click handler. A checkable
  // button is bound to its view option, so its own toggle has set the
  // option by the time its command runs.
  QObject::connect(&bench.toolbar, &QToolBar::actionTriggered, &bench.window,
                   [&editing](QAction* button) { editing.toolbar_.Toolbar1_ButtonClick(button->objectName()); });
  for (const ToolbarButton& b : toolbarButtons())
    if (b.oneAtATime) editing.busy_.guard(toolbarButton(bench.toolbar, QString::fromLatin1(b.key)));

  FileCommands& f = editing.files_;
  EditorTabStrip& tabs = bench.tabs;
  const std::pair<const char*, std::function<void()>> keys[] = {
      {"OpenFile", [&f] { f.mnuOpenFile_Click(); }},
      {"NewFile", [&f] { f.mnuNewFile_Click(); }},
      {"QuickOpen", [&f] { f.mnuQuickView_Click(); }},
      {"Save", [&editing] { editing.saving_.SaveFile(true); }},
      {"SaveAll", [&editing] { editing.saving_.SaveAll(true); }},
      {"Back", [&editing] { editing.back_.JumpBack(); }},
      {"NextBookmark", [&tabs] { JumpToNextBookmark(tabs); }},
      {"PreviousBookmark", [&tabs] { JumpToPreviousBookmark(tabs); }},
  };
  for (const auto& [key, command] : keys) editing.toolbar_.setCommand(QString::fromLatin1(key), command);
}

}  // namespace vxa
