#include "prompts/frmInsertPrompt.h"

#include "editor/PromptWave.h"
#include "phrasetester/frmPlayPhrase.h"
#include "platform/codeeditor.h"
#include "platform/errorstep.h"
#include "platform/forms.h"
#include "platform/grid.h"
#include "platform/interaction.h"
#include "platform/process.h"
#include "platform/profile.h"
#include "prompts/InsertPromptLayout.h"
#include "prompts/NewPromptRoad.h"
#include "prompts/frmCreateNewPrompt.h"
#include "remote/LocalMirror.h"
#include "remote/frmSFTPDebug.h"
#include "scriptmodel/PromptWording.h"
#include "scriptmodel/ScriptModel.h"
#include "scriptmodel/ServerFiles.h"
#include "shell/ProgramVariables.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>
#include <QPushButton>

namespace vxa {
namespace {

using namespace insertprompt;

const QString kPositionSection = QStringLiteral("InsertPromptFormInfo");
constexpr double kDesignWidth = 9495, kDesignHeight = 4560;
constexpr double kButtonHeight = 375;

ProcedureName procedure(const char* name) {
  return {QString::fromLatin1(name), QStringLiteral("Form"), QStringLiteral("frmInsertPrompt"),
          QStringLiteral("(error):")};
}

QPointer<frmInsertPrompt>& openWindow() {
  static QPointer<frmInsertPrompt> window;
  return window;
}

QRectF outerTwips(const QWidget* window) {
  const QRect frame = window->frameGeometry();
  return {pixelsToTwips(frame.x()), pixelsToTwips(frame.y()), pixelsToTwips(frame.width()),
          pixelsToTwips(frame.height())};
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setAccessibleName(caption);
  return b;
}

}  // namespace

frmInsertPrompt::frmInsertPrompt(PromptHost host, QWidget* parent)
    : QWidget(parent, Qt::Tool), host_(std::move(host)) {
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

  connect(cmdInsert_, &QPushButton::clicked, this, &frmInsertPrompt::cmdInsert_Click);
  connect(cmdCreateNew_, &QPushButton::clicked, this, &frmInsertPrompt::cmdCreateNew_Click);
  connect(cmdPlayPrompt_, &QPushButton::clicked, this, &frmInsertPrompt::cmdPlayPrompt_Click);
  connect(cmdExit_, &QPushButton::clicked, this, &frmInsertPrompt::cmdExit_Click);
  connect(play, &QAction::triggered, this, &frmInsertPrompt::cmdPlayPrompt_Click);
  connect(gridPrompts_, &Grid::dblClick, this, &frmInsertPrompt::cmdPlayPrompt_Click);
  connect(gridPrompts_, &Grid::mouseDown, this, [this](int button, int, int, int) { gridMouseDown(button); });
}

void frmInsertPrompt::Form_Load() {
  const ProcedureName where = procedure("Form_Load");
  runStep(where, [&] {
    if (QWidget* main = host_.mainWindow()) move(main->frameGeometry().x() + frameGeometry().width() / 2, y());
  });
  LoadFormPosition();
  runStep(procedure("PopulateExistingPromptInfo"), [&] { PopulateExistingPromptInfo(); });
}

void frmInsertPrompt::PopulateExistingPromptInfo() {
  gridPrompts_->setRows(gridPrompts_->fixedRows());
  const ScriptModel* model = host_.model();
  if (!model || !model->xmlDocPhrase.child("Script")) return;
  const pugi::xml_node first =
      model->xmlDocPhrase.find_node([](const pugi::xml_node& node) { return std::string_view(node.name()) == "Prompt"; });
  for (pugi::xml_node prompt = first; prompt; prompt = prompt.next_sibling()) {
    const QString name = QString::fromUtf8(prompt.attribute("name").value()).trimmed();
    if (name.isEmpty()) continue;
    const QString wave = QString::fromUtf8(prompt.attribute("wavefile").value()).trimmed();
    gridPrompts_->addRow({wave, name, strFetchPromptWording(sftpServerFiles(), wave)});
  }
  gridPrompts_->autoSize(1, 2);
}

CodeEditor* frmInsertPrompt::phraseEditor() {
  CodeEditor* editor = host_.activeEditor();
  if (!editor || !host_.activeEditorHoldsPhraseFile()) {
    msgBox(kNotPhraseEditorText);
    return nullptr;
  }
  return editor;
}

void frmInsertPrompt::cmdInsert_Click() {
  runStep(procedure("cmdInsert_Click"), [&] {
    const int row = gridPrompts_->row();
    if (row < gridPrompts_->fixedRows()) {
      msgBox(kSelectPromptFirstText);
      return;
    }
    CodeEditor* editor = phraseEditor();
    if (!editor) return;
    const QString lineEnd = prompts::strEditorLineEnd(*editor);
    const EditorPosition at = editor->positionFromPoint(host_.lastPress());
    editor->insertAt(prompts::strAddPromptCall(gridPrompts_->text(row, kPromptName)) + lineEnd, at.line, at.column);
    close();
  });
}

void frmInsertPrompt::cmdCreateNew_Click() {
  const ProcedureName where = procedure("cmdCreateNew_Click");
  runStep(where, [&] {
    if (!phraseEditor()) return;
    const ScriptModel* model = host_.model();
    CreatePromptContext context;
    context.xmlDocPhrase = model ? &model->xmlDocPhrase : nullptr;
    context.promptRoot = programVariables().strPromptRoot;
    context.codecFolder = programVariables().strCodecFolder;
    context.programFolder = programFolder();
    context.namesInUse = [this] {
      CodeEditor* editor = host_.activeEditor();
      return editor ? prompts::promptsSectionNamesOf(*editor) : QStringList();
    };
    frmCreateNewPrompt dialog(context, host_.mainWindow());
    createDialog_ = &dialog;
    const bool ready = dialog.Form_Load();
    if (ready) interaction().showModal(&dialog);
    createDialog_ = nullptr;
    if (!ready || dialog.bCancel) return;

    // The editor and the press point are read now: the author may have
    // clicked into another editor while this window was open.
    CodeEditor* editor = phraseEditor();
    if (!editor) return;
    const int pressedLine = editor->positionFromPoint(host_.lastPress()).line;
    const prompts::NewPrompt prompt{dialog.strReadableName, dialog.strPromptText, dialog.strFullPromptPath,
                                    dialog.strLocalPromptPath};
    if (!prompts::bPutNewPromptOnServer(prompt)) return;
    prompts::addNewPromptToEditor(*editor, pressedLine, prompt);
    close();
  });
}

void frmInsertPrompt::cmdPlayPrompt_Click() {
  runStep(procedure("cmdPlayPrompt_Click"), [&] {
    const int row = gridPrompts_->row();
    if (row < gridPrompts_->fixedRows()) {
      msgBox(kSelectPromptToPlayText);
      return;
    }
    const QString wave = gridPrompts_->text(row, kWavPath);
    if (wave.isEmpty()) {
      msgBox(kNoWavePathText);
      return;
    }
    frmSFTPDebug& sftp = sftpDebug();
    const QString local = sftp.strGetLocalPathFromRemotePath(wave);
    if (local.isEmpty()) {
      msgBox(kPathOutsideMirrorText + wave);
      return;
    }
    if (!QFileInfo::exists(local)) {
      if (!sftp.myCopyFileRemoteToLocal(wave, local, true, false, true)) {
        msgBox(QStringLiteral("Copy failure.\r\nLocal file=") + local + QStringLiteral("\r\nRemote file=") + wave);
        return;
      }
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
    openDocument(local);
  });
}

void frmInsertPrompt::cmdExit_Click() { close(); }

void frmInsertPrompt::gridMouseDown(int button) {
  if (button != 2 || gridPrompts_->row() < gridPrompts_->fixedRows()) return;
  popupPlayWavFile_->popup(QCursor::pos());
}

void frmInsertPrompt::Form_Resize() {
  if (isMinimized()) return;
  const QRectF outer = outerTwips(this);
  const prompts::InsertPromptLayout layout = prompts::insertPromptLayout(outer.size());
  const QSize frameExtra = frameGeometry().size() - size();
  const QSize wanted(twipsToPixels(layout.window.width()) - frameExtra.width(),
                     twipsToPixels(layout.window.height()) - frameExtra.height());
  if (wanted.width() > width() || wanted.height() > height()) resize(wanted.expandedTo(size()));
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
  SaveFormPosition();
  QWidget::closeEvent(event);
}

void frmInsertPrompt::SaveFormPosition() {
  const QRectF outer = outerTwips(this);
  const std::pair<const char*, double> values[] = {
      {"Top", outer.y()}, {"left", outer.x()}, {"width", outer.width()}, {"height", outer.height()}};
  for (const auto& [key, value] : values)
    runSilently([&] {
      SaveSetting(phrasetester::kSettingsApp, kPositionSection, QString::fromLatin1(key), QString::number(qRound(value)));
    });
}

void frmInsertPrompt::LoadFormPosition() {
  QRectF outer = outerTwips(this);
  auto read = [&](const char* key, double current) {
    bool number = false;
    const double value =
        GetSetting(phrasetester::kSettingsApp, kPositionSection, QString::fromLatin1(key), QString::number(qRound(current)))
            .toDouble(&number);
    return number ? value : current;
  };
  runSilently([&] { outer.moveTop(read("Top", outer.y())); });
  runSilently([&] { outer.moveLeft(read("left", outer.x())); });
  runSilently([&] { outer.setWidth(read("width", outer.width())); });
  runSilently([&] { outer.setHeight(read("height", outer.height())); });
  const QSize frameExtra = frameGeometry().size() - size();
  move(twipsToPixels(outer.x()), twipsToPixels(outer.y()));
  resize(std::max(0, twipsToPixels(outer.width()) - frameExtra.width()),
         std::max(0, twipsToPixels(outer.height()) - frameExtra.height()));
}

frmInsertPrompt& showInsertPrompt(const PromptHost& host) {
  QPointer<frmInsertPrompt>& window = openWindow();
  if (!window) {
    window = new frmInsertPrompt(host, host.mainWindow());
    window->Form_Load();
  }
  window->show();
  window->raise();
  return *window;
}

frmInsertPrompt* insertPromptWindow() { return openWindow().data(); }

}  // namespace vxa
