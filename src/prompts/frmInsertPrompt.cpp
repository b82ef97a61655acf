/*
 * Runs the tool window that lists the compiled phrase server's prompts and acts on the active
 * phrase editor. showInsertPrompt keeps at most one window through a static guarded pointer, which
 * goes null once the window closes and is deleted. Insert writes a call for the selected prompt at
 * the last press point; Create New shows frmCreateNewPrompt again and again until the server takes
 * the new prompt or the author cancels; Play copies a wave from the server when no local copy
 * exists. The window's place is saved on close and restored on load.
 */
#include "prompts/frmInsertPrompt.h"

#include "editor/EditorCommands.h"
#include "editor/PromptWave.h"
#include "phrasetester/PhraseTester.h"
#include "phrasetester/frmPlayPhrase.h"
#include "platform/codeeditor.h"
#include "platform/errorstep.h"
#include "platform/forms.h"
#include "platform/grid.h"
#include "platform/interaction.h"
#include "platform/windowplace.h"
#include "platform/profile.h"
#include "prompts/InsertPromptLayout.h"
#include "prompts/NewPromptRoad.h"
#include "prompts/PromptProcedures.h"
#include "prompts/frmCreateNewPrompt.h"
#include "remote/LocalMirror.h"
#include "scriptmodel/PromptWording.h"
#include "scriptmodel/ScriptModel.h"
#include "remote/ServerFiles.h"
#include "shell/CommandScope.h"
#include "shell/ProgramVariables.h"
#include "shell/Command.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>
#include <QPushButton>

namespace vxa {
namespace {

using namespace insertprompt;

// Settings section that holds the window's last place.
const QString kPositionSection = QStringLiteral("InsertPromptFormInfo");
// Sizes are in twips, the unit of the window's geometry helpers.
constexpr double kDesignWidth = 9495, kDesignHeight = 4560;
constexpr double kButtonHeight = 375;

ProcedureName procedure(const char* name) {
  return insertPromptProcedure(QString::fromLatin1(name));
}

// QPointer goes null when the window is deleted on close, so the next show makes a new one.
QPointer<frmInsertPrompt>& openWindow() {
  static QPointer<frmInsertPrompt> window;
  return window;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setAccessibleName(caption);
  return b;
}

}  // namespace

frmInsertPrompt::frmInsertPrompt(PromptHost& host, QWidget* parent)
    : QWidget(parent, Qt::Tool), host_(host) {
  setObjectName(QStringLiteral("frmInsertPrompt"));
  setWindowTitle(kInsertPromptCaption);
  setAttribute(Qt::WA_DeleteOnClose);
  resize(twipsToPixels(kDesignWidth), twipsToPixels(kDesignHeight));

  gridPrompts_ = new Grid(this);
  gridPrompts_->setObjectName(QStringLiteral("gridPrompts"));
  gridPrompts_->setAccessibleName(QStringLiteral("Prompts"));
  gridPrompts_->setColumns({{kWavPath, QStringLiteral("WavPath"), 960, true},
                            {kPromptName, QStringLiteral("Prompt Name"), 1320, false},
                            {kPromptText, QStringLiteral("Prompt Text"), 960, false}});
  cmdInsert_ = button(this, "cmdInsert", QStringLiteral("Insert"));
  cmdCreateNew_ = button(this, "cmdCreateNew", QStringLiteral("Create New"));
  cmdPlayPrompt_ = button(this, "cmdPlayPrompt", QStringLiteral("Play Prompt"));
  cmdExit_ = button(this, "cmdExit", QStringLiteral("Exit"));
  popupPlayWavFile_ = new QMenu(this);
  popupPlayWavFile_->setObjectName(QStringLiteral("popupPlayWavFile"));
  QAction* play = popupPlayWavFile_->addAction(QStringLiteral("Play prompt"));
  play->setObjectName(QStringLiteral("mnuPlayPrompt"));

  connectCommand(*cmdInsert_, procedure("cmdInsert_Click"), [this] { cmdInsert_Click(); }, nullptr, this);
  connectCommand(*cmdCreateNew_, procedure("cmdCreateNew_Click"), [this] { cmdCreateNew_Click(); }, nullptr, this);
  connectCommand(*cmdPlayPrompt_, procedure("cmdPlayPrompt_Click"), [this] { cmdPlayPrompt_Click(); }, nullptr, this);
  connectCommand(*cmdExit_, procedure("cmdExit_Click"), [this] { cmdExit_Click(); }, nullptr, this);
  connectCommand(*play, procedure("mnuPlayPrompt_Click"), [this] { cmdPlayPrompt_Click(); }, nullptr, this);
  // A double click and the menu entry play the selected prompt, just as the Play button does.
  connect(gridPrompts_, &Grid::dblClick, this, &frmInsertPrompt::cmdPlayPrompt_Click);
  connect(gridPrompts_, &Grid::mouseDown, this, [this](int button, int, int, int) { gridMouseDown(button); });
}

void frmInsertPrompt::Form_Load() {
  const ProcedureName where = procedure("Form_Load");
  // Starts half its own width right of the main window's left edge, keeping its top and size: main
  // left 1000 and width 9000 give left 5500. A saved place is applied after this.
  runStep(where, [&] {
    if (QWidget* main = host_.mainWindow()) {
      const TwipsRect at = geometryTwips(this);
      setGeometryTwips(this, {geometryTwips(main).left + at.width / 2, at.top, at.width, at.height});
    }
  });
  LoadFormPosition();
  runStep(procedure("PopulateExistingPromptInfo"), [&] { PopulateExistingPromptInfo(); });
}

void frmInsertPrompt::PopulateExistingPromptInfo() {
  // Cuts the grid back to its fixed rows, so a repeat call does not duplicate rows.
  gridPrompts_->setRows(gridPrompts_->fixedRows());
  const ScriptModel* model = host_.model();
  if (!model || !model->xmlDocPhrase.child("Script")) return;
  const pugi::xml_node first =
      model->xmlDocPhrase.find_node([](const pugi::xml_node& node) { return std::string_view(node.name()) == "Prompt"; });
  // Each folder's list is read once for all of its prompts.
  PromptWordingReader wordings(host_.files());
  // The walk starts at the first Prompt found anywhere and goes over every following sibling
  // whatever its element name; those without a name are skipped.
  for (pugi::xml_node prompt = first; prompt; prompt = prompt.next_sibling()) {
    const QString name = QString::fromUtf8(prompt.attribute("name").value()).trimmed();
    if (name.isEmpty()) continue;
    const QString wave = QString::fromUtf8(prompt.attribute("wavefile").value()).trimmed();
    // Each row holds the wave path, the name and the wording read from the wave's prompt list.
    gridPrompts_->addRow({wave, name, wordings.wording(wave)});
  }
  gridPrompts_->autoSize(1, 2);
}

CodeEditor* frmInsertPrompt::phraseEditor() {
  CodeEditor* editor = host_.editors().activeEditor();
  if (!editor || !host_.activeEditorHoldsPhraseFile()) {
    msgBox(kNotPhraseEditorText);
    return nullptr;
  }
  return editor;
}

int frmInsertPrompt::selectedPromptRow(const QString& otherwise) {
  const int row = gridPrompts_->row();
  // A row within the fixed rows counts as no selection: the given message is shown and -1
  // returned.
  if (row >= gridPrompts_->fixedRows()) return row;
  msgBox(otherwise);
  return -1;
}

void frmInsertPrompt::cmdInsert_Click() {
  runStep(procedure("cmdInsert_Click"), [&] {
    const int row = selectedPromptRow(kSelectPromptFirstText);
    if (row < 0) return;
    CodeEditor* editor = phraseEditor();
    if (!editor) return;
    const QString lineEnd = prompts::strEditorLineEnd(*editor);
    // The call goes at the editor position under the last recorded press, not at the caret, and
    // ends with the editor's own line ending.
    const EditorPosition at = editor->positionFromPoint(host_.lastPress());
    editor->insertAt(prompts::strAddPromptCall(gridPrompts_->text(row, kPromptName)) + lineEnd, at.line, at.column);
    close();
  });
}

void frmInsertPrompt::cmdCreateNew_Click() {
  const ProcedureName where = procedure("cmdCreateNew_Click");
  runStep(where, [&] {
    // The active editor must show the compiled phrase server before the dialog opens.
    if (!compiledPhraseEditor()) return;
    const ScriptModel* model = host_.model();
    CreatePromptContext context;
    context.xmlDocPhrase = model ? &model->xmlDocPhrase : nullptr;
    context.promptRoot = programVariables().strPromptRoot;
    context.codecFolder = programVariables().strCodecFolder;
    context.programFolder = programFolder();
    context.files = &host_.files();
    // The names come from whichever editor is active when Save is pressed, not necessarily this
    // one.
    auto namesInUse = [this] {
      CodeEditor* editor = host_.editors().activeEditor();
      return editor ? prompts::promptsSectionNamesOf(*editor) : QStringList();
    };
    frmCreateNewPrompt dialog(context, namesInUse, host_.mainWindow());
    if (!dialog.Form_Load()) return;
    for (;;) {
      // The same dialog is shown on each pass, so typed text and the rendered wave survive a
      // refused save.
      interaction().showModal(&dialog);
      if (dialog.bCancel) return;
      // The editor and the press point are read now: the author may have
      // clicked into another editor while this window was open.
      CodeEditor* editor = compiledPhraseEditor();
      if (!editor) return;
      const int pressedLine = editor->positionFromPoint(host_.lastPress()).line;
      const prompts::NewPrompt prompt{dialog.strReadableName, dialog.strPromptText, dialog.strFullPromptPath,
                                      dialog.strLocalPromptPath};
      // Each Save is a command of its own: a connection found down is said
      // again at the next one.
      const CommandScope save(CommandScope::Start::New);
      // The editor gets the prompt only after the server has taken it.
      if (prompts::bPutNewPromptOnServer(host_.files(), prompt)) {
        prompts::addNewPromptToEditor(*editor, pressedLine, prompt);
        close();
        return;
      }
      // The server took nothing: the dialog comes back with what was typed
      // and rendered, and a wave name that is free now.
      dialog.bCancel = true;
      dialog.proposeWaveName();
    }
  });
}

CodeEditor* frmInsertPrompt::compiledPhraseEditor() {
  CodeEditor* editor = phraseEditor();
  if (!editor) return nullptr;
  const ScriptModel* model = host_.model();
  const QString compiled =
      model ? QString::fromUtf8(model->xmlDocPhrase.child("Script").attribute("Name").value()) : QString();
  // The compiled script's Name and the editor's server path must match exactly.
  const QString shown = host_.activeEditorServerPath();
  // Without a compiled phrase server the dialog says so itself.
  if (compiled.isEmpty() || shown == compiled) return editor;
  // An editor without a server path is named as a file that is not saved.
  msgBox(kOtherPhraseServerText.arg(compiled, shown.isEmpty() ? QStringLiteral("a file that is not saved") : shown));
  return nullptr;
}

void frmInsertPrompt::cmdPlayPrompt_Click() {
  runStep(procedure("cmdPlayPrompt_Click"), [&] {
    const int row = selectedPromptRow(kSelectPromptToPlayText);
    if (row < 0) return;
    const QString wave = gridPrompts_->text(row, kWavPath);
    if (wave.isEmpty()) {
      msgBox(kNoWavePathText);
      return;
    }
    // A wave path outside the local mirror has no local path and cannot be played.
    const QString local = host_.files().strGetLocalPathFromRemotePath(wave);
    if (local.isEmpty()) {
      msgBox(kPathOutsideMirrorText + wave);
      return;
    }
    // A local copy already there is played as it is, without fetching it again.
    if (!QFileInfo::exists(local)) {
      if (!host_.files().myCopyFileRemoteToLocal(wave, local, false, true)) {
        msgBox(QStringLiteral("Copy failure.\r\nLocal file=") + local + QStringLiteral("\r\nRemote file=") + wave);
        return;
      }
      // The file is looked for again after the copy, before anything is played.
      if (!QFileInfo::exists(local)) {
        msgBox(kWaveMissingLocallyText + wave);
        return;
      }
    }
    // Only a wave goes to the player: the path came from the server.
    if (!bIsWaveFile(local)) {
      msgBox(kNotAWaveText + wave);
      return;
    }
    phrasetester::playWaveWith(phrasetester::configuredWavePlayer(), local);
  });
}

void frmInsertPrompt::cmdExit_Click() { close(); }

void frmInsertPrompt::gridMouseDown(int button) {
  // Only button 2 on a row below the fixed rows opens the menu.
  if (button != 2 || gridPrompts_->row() < gridPrompts_->fixedRows()) return;
  popupPlayWavFile_->popup(QCursor::pos());
}

void frmInsertPrompt::Form_Resize() {
  if (isMinimized()) return;
  const TwipsRect now = geometryTwips(this);
  const prompts::InsertPromptLayout layout = prompts::insertPromptLayout({now.width, now.height});
  // A window smaller than the layout's least size grows to it, keeping its top-left.
  if (layout.window.width() > now.width || layout.window.height() > now.height)
    setGeometryTwips(this, {now.left, now.top, layout.window.width(), layout.window.height()});
  // Grid and buttons sit at fixed left positions; the buttons' top and Exit's left come from the
  // layout.
  setGeometryTwips(gridPrompts_, {60, 60, layout.grid.width(), layout.grid.height()});
  setGeometryTwips(cmdInsert_, {60, layout.buttonsTop, 975, kButtonHeight});
  setGeometryTwips(cmdCreateNew_, {1080, layout.buttonsTop, 1335, kButtonHeight});
  setGeometryTwips(cmdPlayPrompt_, {2460, layout.buttonsTop, 1215, kButtonHeight});
  setGeometryTwips(cmdExit_, {layout.exitLeft, layout.buttonsTop, 975, kButtonHeight});
}

void frmInsertPrompt::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  runStep(procedure("Form_Resize"), [&] { Form_Resize(); });
}

void frmInsertPrompt::closeEvent(QCloseEvent* event) {
  // The place is saved before the base close handling, which leads to the window's deletion.
  SaveFormPosition();
  QWidget::closeEvent(event);
}

void frmInsertPrompt::SaveFormPosition() {
  const TwipsRect at = outerGeometryTwips(this);
  // Each value is rounded to whole twips and written in a call of its own, so one failing write
  // does not stop the others.
  const std::pair<const char*, double> values[] = {
      {"Top", at.top}, {"left", at.left}, {"width", at.width}, {"height", at.height}};
  for (const auto& entry : values)
    runSilently([&] {
      SaveSetting(phrasetester::kSettingsApp, kPositionSection, QString::fromLatin1(entry.first),
                  QString::number(qRound(entry.second)));
    });
}

void frmInsertPrompt::LoadFormPosition() {
  // A value that is missing or no number leaves the current one, without a
  // message; the place is checked against the screen.
  const TwipsRect now = outerGeometryTwips(this);
  // The least size is the layout worked out for a 0 by 0 window, applied to the inside size.
  const QSizeF least = prompts::insertPromptLayout({0, 0}).window;
  setLeastSizeTwips(this, least.width(), least.height(), SizeMeasure::Inside);
  restoreOuterGeometryTwips(
      this, GetPlaceSetting(phrasetester::kSettingsApp, kPositionSection, {"left", "Top", "width", "height"}, now), now);
}

frmInsertPrompt& showInsertPrompt(PromptHost& host) {
  QPointer<frmInsertPrompt>& window = openWindow();
  // Form_Load runs only when a new window is made; later calls only show and raise it.
  if (!window) {
    window = new frmInsertPrompt(host, host.mainWindow());
    window->Form_Load();
  }
  window->show();
  window->raise();
  return *window;
}

// Null when no window is open.
frmInsertPrompt* insertPromptWindow() { return openWindow().data(); }

}  // namespace vxa
