#include "phrasetester/frmPlayPhrase.h"

#include "editor/EditorCommands.h"
#include "phrasetester/CodePanePrompts.h"
#include "phrasetester/NumberText.h"
#include "phrasetester/PhraseRun.h"
#include "scriptmodel/PromptLookup.h"
#include "scriptmodel/PromptWording.h"
#include "remote/ServerFiles.h"
#include "phrasetester/frmImmediateMode.h"
#include "platform/codeeditor.h"
#include "platform/errorstep.h"
#include "platform/forms.h"
#include "platform/grid.h"
#include "platform/interaction.h"
#include "platform/profile.h"
#include "shell/ProgramVariables.h"
#include "shell/frmTextView.h"

#include <QCloseEvent>
#include <QDateTimeEdit>
#include <QDialog>
#include <QFileInfo>
#include <QFrame>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextEdit>
#include <QToolBar>

namespace vxa::phrasetester {

namespace {
const ProcedureName where(const char* procedure) {
  return {QString::fromLatin1(procedure), QStringLiteral("Form"), QStringLiteral("frmPlayPhrase")};
}
const QString kName = QStringLiteral("Name");
const QString kModified = QStringLiteral("Modified");
const QString kPhrase = QStringLiteral("Phrase");

QColor windowsColour(qint64 value) {
  return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

// The toolbar's keys and hints, left to right ("" is a separator).
const QList<QPair<QString, QString>> kToolbar = {
    {"Save", "Save"},
    {"Cut", "Cut Selected Text"},
    {"Copy", "Copy selected text"},
    {"Paste", "Paste"},
    {"Search", "Search"},
    {"", ""},
    {"Indent", "Indent Block"},
    {"UnIndent", "Unindent Block"},
    {"Undo", "Undo"},
    {"Redo", "Redo"},
    {"CommentBlock", "Comment selected line"},
    {"UnCommentBlock", "Uncomment selected line"},
    {"", ""},
    {"ToggleLineNumbers", "Toggle line numbers"},
    {"", ""},
    {"JavaScript", "Java script syntax check"},
    {"RunFunction", "Run current function"},
    {"Reload", "Reload functions"},
};

// Commands that must not start while another is in progress.
const QStringList kBusyCommands = {"mnuRunFunction",  "mnuSaveEdits", "mnuDebugMode", "mnuInsertEntryNotices",
                                   "mnuExit",         "mnuRunPhraseResponseTest"};
const QStringList kBusyTools = {"Save", "JavaScript", "RunFunction", "Reload"};

}  // namespace

QDateTime frmPlayPhrase::askDateTime(const QString& caption) {
  QDialog dialog(this);
  dialog.setObjectName(QStringLiteral("frmGetDateTime"));
  dialog.setWindowTitle(caption);
  auto* dtDate = new QDateTimeEdit(lastDate_.value_or(QDateTime::currentDateTime()), &dialog);
  dtDate->setObjectName(QStringLiteral("dtDate"));
  dtDate->setAccessibleName(QStringLiteral("Date and time"));
  auto* cmdOk = new QPushButton(QStringLiteral("&Ok"), &dialog);
  cmdOk->setObjectName(QStringLiteral("cmdOk"));
  cmdOk->setDefault(true);
  dtDate->setGeometry(5, 5, 180, 24);
  cmdOk->setGeometry(190, 5, 80, 24);
  bool ok = false;
  QObject::connect(cmdOk, &QPushButton::clicked, &dialog, [&] {
    ok = true;
    dialog.accept();
  });
  interaction().showModal(&dialog);
  // OK keeps the choice for the next showing; closing the dialog forgets it.
  if (ok) {
    lastDate_ = dtDate->dateTime();
  } else {
    lastDate_.reset();
  }
  return lastDate_.value_or(QDateTime::currentDateTime());
}

namespace {
// The main window's editing commands, applied to the code pane alone.
class CodePaneCommandHost : public EditorCommandHost {
public:
  CodePaneCommandHost(CodeEditor& pane, std::function<void()> undoRedo)
      : pane_(pane), undoRedo_(std::move(undoRedo)) {}
  CodeEditor* activeEditor() override { return &pane_; }
  CodeEditor* scriptEditor() override { return &pane_; }
  QList<CodeEditor*> allEditors() override { return {&pane_}; }
  void UpdateUndoRedoButtons() override { undoRedo_(); }

private:
  CodeEditor& pane_;
  std::function<void()> undoRedo_;
};
}  // namespace

QString configuredWavePlayer() {
  return GetSetting(kSettingsApp, kSettingsSection, QStringLiteral("WavePlayer"), kDefaultWavePlayer);
}

frmPlayPhrase::frmPlayPhrase(PlayPhraseContext context, QWidget* parent)
    : QMainWindow(parent), context_(std::move(context)) {
  setObjectName(QStringLiteral("frmPlayPhrase"));
  setWindowTitle(QStringLiteral("Play Phrase"));
  buildControls();
  TesterServices services;
  services.files = context_.files;
  services.model = context_.model;
  services.programFolder = programFolder();
  services.askDate = [this](const QString& caption) { return askDateTime(caption); };
  services.output = [this](const QString& t, qint64 c) {
    // The pane gets plain text only: phrase data is never read as markup.
    txtOutput_->moveCursor(QTextCursor::End);
    QTextCharFormat format;
    format.setForeground(windowsColour(c));
    QTextCursor cursor = txtOutput_->textCursor();
    cursor.insertText(t + QStringLiteral("\r\n"), format);
    txtOutput_->moveCursor(QTextCursor::End);
    txtOutput_->ensureCursorVisible();
  };
  services.clearOutput = [this] { txtOutput_->clear(); };
  services.immediateWindow = [this] {
    showImmediateWindow(tester_->engine(), [this](const QString& line) { myLog(line, kBlack); }, phraseLanguage());
  };
  tester_ = std::make_unique<PhraseTester>(*gridProps_, services);
  check_ = std::make_unique<JavaScriptCheck>(tester_->engine(), tester_->exts());
  commandHost_ = std::make_unique<CodePaneCommandHost>(*txtCode_, [this] { UpdateUndoRedoButtons(); });
  editorCommands_ = std::make_unique<EditorCommands>(*commandHost_);
  buildMenus();
  buildToolbar();
  resize(twipsToPixels(15915), twipsToPixels(9075));
}

frmPlayPhrase::~frmPlayPhrase() = default;

void frmPlayPhrase::buildControls() {
  auto* central = new QWidget(this);
  setCentralWidget(central);
  gridPhrases_ = new Grid(central);
  gridPhrases_->setObjectName(QStringLiteral("gridPhrases"));
  gridPhrases_->setAccessibleName(QStringLiteral("Functions"));
  gridPhrases_->setColumns({{kName, QStringLiteral("Functions"), 2700}, {kModified, kModified, 0, true},
                            {kPhrase, kPhrase, 0, true}});
  gridPhrases_->setRows(1);
  txtCode_ = new CodeEditor(central);
  txtCode_->setObjectName(QStringLiteral("txtCode"));
  txtCode_->setAccessibleName(QStringLiteral("Code"));
  txtCode_->setBookmarkMargin(false);
  gridProps_ = new Grid(central);
  gridProps_->setObjectName(QStringLiteral("gridProps"));
  gridProps_->setAccessibleName(QStringLiteral("Property bag"));
  setUpPropertyBagColumns(*gridProps_);
  txtOutput_ = new QTextEdit(central);
  txtOutput_->setObjectName(QStringLiteral("txtOutput"));
  txtOutput_->setAccessibleName(QStringLiteral("Output"));
  txtOutput_->setAcceptRichText(false);
  txtOutput_->setLineWrapMode(QTextEdit::NoWrap);
  listPrompts_ = new QListWidget(central);
  listPrompts_->setObjectName(QStringLiteral("listPrompts"));
  listPrompts_->hide();
  imgSplitter_Vertical_ = new QFrame(central);
  imgSplitter_Vertical_->setObjectName(QStringLiteral("imgSplitter_Vertical"));
  imgSplitter_Vertical_->setCursor(Qt::SplitHCursor);
  imgSplitter_Hor_ = new QFrame(central);
  imgSplitter_Hor_->setObjectName(QStringLiteral("imgSplitter_Hor"));
  imgSplitter_Hor_->setFrameShape(QFrame::HLine);
  imgSplitter_Hor_->setCursor(Qt::SplitVCursor);
  imgSplitter_Vertical_->setAccessibleName(QStringLiteral("Splitter between the lists and the panes"));
  imgSplitter_Hor_->setAccessibleName(QStringLiteral("Splitter between the upper and the lower half"));
  for (QFrame* splitter : {imgSplitter_Vertical_, imgSplitter_Hor_}) splitter->installEventFilter(this);
  auto button = [&](QPushButton*& b, const char* name, const char* caption, const char* accessible) {
    b = new QPushButton(QString::fromUtf8(caption), central);
    b->setObjectName(QString::fromLatin1(name));
    b->setAccessibleName(QString::fromUtf8(accessible));
  };
  button(cmdClearPropBag_, "cmdClearPropBag", "&Clear", "Clear");
  button(cmdLoadPropBag_, "cmdLoadPropBag", "&Load", "Load");
  button(cmdSavePropBag_, "cmdSavePropBag", "&Save", "Save");
  button(cmdAddProp_, "cmdAddProp", "&Add", "Add");
  cmdAddProp_->hide();
  connect(cmdClearPropBag_, &QPushButton::clicked, this, [this] { tester_->bag().ClearProps(); });
  connect(cmdSavePropBag_, &QPushButton::clicked, this, [this] { cmdSavePropBag_Click(); });
  connect(cmdLoadPropBag_, &QPushButton::clicked, this, [this] { cmdLoadPropBag_Click(); });
  connect(gridProps_, &Grid::dblClick, this, [this] {
    if (gridProps_->mouseRow() >= 1)
      tester_->bag().editRow(gridProps_->row(), [this](const QString& caption) { return askDateTime(caption); });
  });
  connect(gridPhrases_, &Grid::beforeRowColChange, this, [this](int oldRow, int, int newRow, int, bool* cancel) {
    runStep(where("gridPhrases_BeforeRowColChange"), [&] {
      if (oldRow == newRow) return;
      if (tools_.value("Save")->isEnabled() &&
          msgBox(kDiscardQuestion, Buttons::YesNo) == Answer::No) {
        *cancel = true;
        return;
      }
      setSaveEnabled(false);
    });
  });
  connect(gridPhrases_, &Grid::rowColChange, this, [this] { showEntry(gridPhrases_->row()); });
  connect(txtCode_, &CodeEditor::mouseMove, this, [this](int, int, int x, int y) { CodeViewMouseMove(x, y); });
  connect(txtCode_, &CodeEditor::mouseDown, this, [this](int button, int, int x, int y) {
    txtCode_MouseDown(button, x, y);
  });
  connect(txtCode_, &CodeEditor::changed, this, [this] {
    setSaveEnabled(true);
    UpdateUndoRedoButtons();
  });
}

QAction* frmPlayPhrase::addItem(QMenu* menu, const QString& name, const QString& caption, const QKeySequence& key) {
  QAction* item = menu->addAction(caption);
  item->setObjectName(name);
  if (!key.isEmpty()) item->setShortcut(key);
  actions_.insert(name, item);
  return item;
}

QAction* frmPlayPhrase::action(const QString& objectName) const { return actions_.value(objectName); }

void frmPlayPhrase::buildMenus() {
  QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
  auto toggle = [](QAction* a) {
    a->setCheckable(true);
    return a;
  };
  connect(toggle(addItem(file, "mnuDebugMode", "Debug Mode")), &QAction::triggered, this, [this](bool on) {
    tester_->exts().bDebug = on;
    tools_.value("Save")->setVisible(on);
    action("mnuSaveEdits")->setVisible(on);
    whileBusy([this] { LoadAllPhrases(); });
  });
  connect(toggle(addItem(file, "mnuInsertEntryNotices", "Insert Function Entry Notices")), &QAction::triggered, this,
          [this] { whileBusy([this] { LoadAllPhrases(); }); });
  toggle(addItem(file, "mnuLoadDefaultResponses", "Load default.txt response file if present"));
  file->addSeparator();
  connect(addItem(file, "mnuRunFunction", "&Run current function", QKeySequence(Qt::CTRL | Qt::Key_R)),
          &QAction::triggered, this, [this] { mnuRunFunction_Click(); });
  // Stops a run at once; reachable while the run waits for an answer or an
  // outside program (a busy loop is stopped by the engine's time limit).
  QAction* stop = addItem(file, "mnuStopRun", "Stop run", QKeySequence(Qt::Key_Escape));
  stop->setEnabled(false);
  connect(stop, &QAction::triggered, this, [this] { tester_->stop(); });
  QAction* save = addItem(file, "mnuSaveEdits", "Save pending edits");
  save->setEnabled(false);
  connect(save, &QAction::triggered, this, [this] { whileBusy([this] { cmdSave_Click(); }); });
  file->addSeparator();
  connect(addItem(file, "mnuRunPhraseResponseTest", "Run phrase response test"), &QAction::triggered, this,
          [this] { mnuRunPhraseResponseTest_Click(); });
  file->addSeparator();
  // Ctrl+X is Exit everywhere but in the code pane, where it cuts.
  QAction* exit = addItem(file, "mnuExit", "Exit", QKeySequence(Qt::CTRL | Qt::Key_X));
  exit->setShortcutContext(Qt::WindowShortcut);
  connect(exit, &QAction::triggered, this, [this] {
    if (txtCode_->hasFocus()) {
      txtCode_->cut();
      return;
    }
    close();
  });

  QMenu* edit = menuBar()->addMenu(QStringLiteral("Edit"));
  connect(addItem(edit, "mnuClearOutput", "Clear output text"), &QAction::triggered, txtOutput_, &QTextEdit::clear);
  edit->addSeparator();
  connect(addItem(edit, "mnuCut", "Cut"), &QAction::triggered, this, [this] { Toolbar1_ButtonClick("Cut"); });
  connect(addItem(edit, "mnuCopy", "Copy"), &QAction::triggered, this, [this] { Toolbar1_ButtonClick("Copy"); });
  connect(addItem(edit, "mnuPaste", "Paste"), &QAction::triggered, this, [this] { Toolbar1_ButtonClick("Paste"); });
  edit->addSeparator();
  connect(addItem(edit, "mnuSearch", "Find", QKeySequence(Qt::CTRL | Qt::Key_F)), &QAction::triggered, this,
          [this] { Toolbar1_ButtonClick("Search"); });
  connect(addItem(edit, "mnuRepeatSearch", "Repeat Find", QKeySequence(Qt::Key_F3)), &QAction::triggered, this,
          [this] { txtCode_->execute(176); });
  edit->addSeparator();
  connect(addItem(edit, "mnuIndent", "Indent"), &QAction::triggered, this, [this] { Toolbar1_ButtonClick("Indent"); });
  connect(addItem(edit, "mnuUnIndent", "UnIndent"), &QAction::triggered, this,
          [this] { Toolbar1_ButtonClick("UnIndent"); });
  edit->addSeparator();
  connect(addItem(edit, "mnuUndo", "Undo"), &QAction::triggered, this, [this] { Toolbar1_ButtonClick("Undo"); });
  connect(addItem(edit, "mnuReDo", "ReDo"), &QAction::triggered, this, [this] { Toolbar1_ButtonClick("Redo"); });
  edit->addSeparator();
  connect(addItem(edit, "mnuCommentBlock", "Comment block"), &QAction::triggered, this,
          [this] { Toolbar1_ButtonClick("CommentBlock"); });
  connect(addItem(edit, "mnuUncommentBlock", "UnComment block"), &QAction::triggered, this,
          [this] { Toolbar1_ButtonClick("UnCommentBlock"); });

  mnuPopupCodePage_ = new QMenu(this);
  mnuPopupCodePage_->setObjectName(QStringLiteral("mnuPopupCodePage"));
  connect(addItem(mnuPopupCodePage_, "mnuPopupFetchPromptText", "Fetch prompt text"), &QAction::triggered, this,
          [this] { mnuPopupFetchPromptText_Click(); });
  connect(addItem(mnuPopupCodePage_, "mnuPopupPlayWavFile", "Play prompt file"), &QAction::triggered, this,
          [this] { mnuPopupPlayWavFile_Click(); });
  connect(addItem(mnuPopupCodePage_, "mnuViewRawPromptINI", "View raw PROMPT.INI file"), &QAction::triggered, this,
          [this] { mnuViewRawPromptINI_Click(); });
  mnuPopupCodePage_->addSeparator();
  connect(addItem(mnuPopupCodePage_, "mnuPopupPaste", "Paste"), &QAction::triggered, this,
          [this] { Toolbar1_ButtonClick("Paste"); });

  QMenu* options = menuBar()->addMenu(QStringLiteral("Options"));
  addItem(options, "mnuShowLineNumbers", "Show line number");
  QMenu* audio = options->addMenu(QStringLiteral("Playback Device"));
  audio->menuAction()->setObjectName(QStringLiteral("mnuAudioOptionsMenu"));
  QAction* builtIn = toggle(addItem(audio, "mnuPlaybackBuiltIn", "Use built in WAV player for playback"));
  builtIn->setEnabled(false);
  QAction* external = toggle(addItem(audio, "mnuPlaybackExternal", "Use external WAV player for playback"));
  external->setChecked(true);
  QAction* none = toggle(addItem(audio, "mnuPlaybackNone", "No audio playback"));
  for (QAction* a : {builtIn, external, none})
    connect(a, &QAction::triggered, this, [this, a] { playbackChoice(a); });
}

void frmPlayPhrase::playbackChoice(QAction* chosen) {
  for (const char* name : {"mnuPlaybackBuiltIn", "mnuPlaybackExternal", "mnuPlaybackNone"})
    action(name)->setChecked(action(name) == chosen);
  Form_Resize();
}

void frmPlayPhrase::buildToolbar() {
  Toolbar1_ = addToolBar(QStringLiteral("Toolbar1"));
  Toolbar1_->setObjectName(QStringLiteral("Toolbar1"));
  for (const auto& [key, hint] : kToolbar) {
    if (key.isEmpty()) {
      Toolbar1_->addSeparator();
      continue;
    }
    QAction* tool = Toolbar1_->addAction(key);
    tool->setObjectName(QStringLiteral("tbr") + key);
    tool->setToolTip(hint);
    tool->setStatusTip(hint);
    tool->setWhatsThis(hint);
    tools_.insert(key, tool);
    connect(tool, &QAction::triggered, this, [this, key = key] { Toolbar1_ButtonClick(key); });
  }
  tools_.value("Save")->setEnabled(false);
  tools_.value("ToggleLineNumbers")->setCheckable(true);
}

void frmPlayPhrase::setSaveEnabled(bool on) {
  tools_.value("Save")->setEnabled(on && !busy_);
  action("mnuSaveEdits")->setEnabled(on && !busy_);
  if (!busy_) return;
  // Remembered for the end of the busy state.
  tools_.value("Save")->setProperty("pending", on);
}

void frmPlayPhrase::setBusy(bool on) {
  busy_ = on;
  const bool pending = tools_.value("Save")->isEnabled() || tools_.value("Save")->property("pending").toBool();
  for (const QString& name : kBusyCommands)
    if (name != "mnuSaveEdits") action(name)->setEnabled(!on);
  for (const QString& key : kBusyTools)
    if (key != "Save") tools_.value(key)->setEnabled(!on);
  tools_.value("Save")->setEnabled(!on && pending);
  action("mnuSaveEdits")->setEnabled(!on && pending);
  tools_.value("Save")->setProperty("pending", on && pending);
  for (QPushButton* b : {cmdClearPropBag_, cmdLoadPropBag_, cmdSavePropBag_}) b->setEnabled(!on);
  action("mnuStopRun")->setEnabled(on);
}

bool frmPlayPhrase::whileBusy(const std::function<void()>& command) {
  if (busy_ || tester_->busy()) return false;
  setBusy(true);
  try {
    command();
  } catch (...) {
    setBusy(false);
    throw;
  }
  setBusy(false);
  return true;
}

void frmPlayPhrase::Form_Load() {
  loaded_ = true;
  runStep(where("Form_Load"), [&] {
    tester_->bResponseTestMode = false;
    // What is open now, not what was open when the window was made.
    const PlayPhraseConversation open = context_.conversation ? context_.conversation() : PlayPhraseConversation();
    const QFileInfo script(open.scriptPath);
    QString name = open.scriptPath.isEmpty() ? QString() : script.fileName();
    if (!name.isEmpty() && !script.suffix().isEmpty())
      name.remove(u'.' + script.suffix(), Qt::CaseInsensitive);
    strCurrentConversationName = name;
    strResponseScriptRoot = programFolder() + QStringLiteral("/ResponseScripts/") + open.language + u'/';
  });
  runStep(where("Form_Load"), [&] { LoadSettings(); });
  runStep(where("Form_Load"), [&] {
    txtCode_->clearUndo();
    txtCode_->setLanguage(phraseLanguage());
  });
  runStep(where("Form_Load"), [&] { tester_->bag().ClearProps(); });
  runStep(where("Form_Load"), [&] { whileBusy([this] { LoadAllPhrases(); }); });
}

void frmPlayPhrase::myLog(const QString& strString, qint64 lColor) { tester_->exts().myLog(strString, lColor); }

bool frmPlayPhrase::bEditsMadeToPhrases() const {
  const int col = gridPhrases_->colIndex(kModified);
  for (int row = 1; row < gridPhrases_->rows(); ++row)
    if (gridPhrases_->cellData(row, col).toInt() == 1) return true;
  return false;
}

void frmPlayPhrase::LoadAllPhrases() {
  if (bEditsMadeToPhrases() && msgBox(kReloadQuestion, Buttons::YesNo) == Answer::No) return;
  gridPhrases_->setRows(1);
  ProgramInputs inputs = context_.programInputs ? context_.programInputs() : ProgramInputs();
  inputs.parseOnly = checkOnly_;
  inputs.debugMode = tester_->exts().bDebug;
  inputs.insertEntryNotices = action("mnuInsertEntryNotices")->isChecked();
  const ProgramResult result = tester_->load(inputs);
  for (const ProgramEntry& entry : result.entries) {
    const int row = gridPhrases_->addRow();
    gridPhrases_->setText(row, kName, entry.name);
    gridPhrases_->setCellChecked(row, gridPhrases_->colIndex(kPhrase),
                                 entry.phrase ? GridCheck::Checked : GridCheck::Unchecked);
    gridPhrases_->setCellData(row, gridPhrases_->colIndex(kModified), 0);
    gridPhrases_->setCellForeColor(row, 0, entry.phrase ? QColor(0, 0, 255) : QColor(255, 0, 0));
  }
  setWindowTitle(QStringLiteral("VXA Studio - Play Phrase"));
  if (gridPhrases_->rows() <= 1) {
    msgBox(kNoPhrasesText);
  } else if (!checkOnly_) {
    setSaveEnabled(false);
    gridPhrases_->select(1, 0);
    showEntry(1);
  }
}

void frmPlayPhrase::showEntry(int row) {
  runStep(where("gridPhrases_RowColChange"), [&] {
    if (row <= 0) return;
    const bool phrase = gridPhrases_->cellChecked(row, gridPhrases_->colIndex(kPhrase)) == GridCheck::Checked;
    QString text = phrase ? QStringLiteral("//**Phrase code**\r\n") : QStringLiteral("//**Function**\r\n");
    const QString name = gridPhrases_->text(row, kName);
    QString source;
    for (const ScriptProcedure& p : tester_->engine().procedures())
      if (p.name.compare(name, Qt::CaseInsensitive) == 0) source = tester_->engine().functionSource(p.name);
    txtCode_->setText(text + source);
    txtCode_->clearUndo();
    setSaveEnabled(false);
    UpdateUndoRedoButtons();
    if (source.isEmpty()) throw RuntimeError(5009, QStringLiteral("'%1' is undefined").arg(name));
  });
  runStep(where("gridPhrases_RowColChange"), [&] {
    if (row > 0 && action("mnuLoadDefaultResponses")->isChecked()) loadDefaultResponses();
  });
}

void frmPlayPhrase::cmdSave_Click() {
  const int row = gridPhrases_->row();
  if (row < 1) return;
  const QString name = gridPhrases_->text(row, kName);
  bool found = false;
  for (const ScriptProcedure& p : tester_->engine().procedures())
    found = found || p.name.compare(name, Qt::CaseInsensitive) == 0;
  if (!found) {
    msgBox(kNotLoadedText);
    return;
  }
  // A pushed edit the engine rejects is reported and not counted as pushed.
  if (!tester_->engine().addCode(txtCode_->text(), name)) {
    const ScriptError& e = tester_->engine().lastError();
    reportError(e.number, e.description, where("cmdSave_Click"));
    return;
  }
  setSaveEnabled(false);
  markPushed(row);
  myLog(kUpdatedText, 0);
}

void frmPlayPhrase::markPushed(int row) {
  gridPhrases_->setCellForeColor(row, 0, QColor(0, 0, 0));
  gridPhrases_->setCellFontBold(row, 0, true);
  gridPhrases_->setCellData(row, gridPhrases_->colIndex(kModified), 1);
}

void frmPlayPhrase::mnuRunFunction_Click() {
  whileBusy([this] {
    if (tools_.value("Save")->property("pending").toBool()) cmdSave_Click();
    cmdPlay();
  });
}

void frmPlayPhrase::cmdPlay() {
  if (gridPhrases_->rows() < 2 || gridPhrases_->row() < 1) return;
  const int row = gridPhrases_->row();
  const ProgramEntry entry{gridPhrases_->text(row, kName),
                           gridPhrases_->cellChecked(row, gridPhrases_->colIndex(kPhrase)) == GridCheck::Checked};
  tester_->play(entry, action("mnuPlaybackNone")->isChecked());
  listPrompts_->clear();
  for (const QueuedWave& wave : tester_->queue()) listPrompts_->addItem(wave.path);
}

void frmPlayPhrase::UpdateUndoRedoButtons() {
  tools_.value("Undo")->setEnabled(txtCode_->canUndo());
  tools_.value("Redo")->setEnabled(txtCode_->canRedo());
}

void frmPlayPhrase::javaScriptCheck() {
  QString code = txtCode_->text();
  QString description;
  int line = 0;
  const int row = gridPhrases_->row();
  const bool good = bJavaScriptGood(code, description, line, currentEntryName());
  tester_->exts().bSilent = false;
  // The pane's code replaced the entry's in the engine: a reload or a close
  // must ask before it is discarded.
  if (check_->codeAdded() && row >= 1) markPushed(row);
  if (good) {
    myLog(QStringLiteral("[COMPILE] Java script compiled OK"), 0);
    return;
  }
  // The engine's own description, without the check's additions.
  const ScriptError& e = check_->engineError();
  myLog(QStringLiteral("[ERROR] Error in script:"), 255);
  myLog(QStringLiteral("[COMPILE]     ") + e.description, 0);
  myLog(QStringLiteral("[COMPILE]     Line number =") + (e.line >= 0 ? QStringLiteral(" ") : QString()) +
            QString::number(e.line),
        0);
}

void frmPlayPhrase::Toolbar1_ButtonClick(const QString& key) {
  runStep(where("Toolbar1_ButtonClick"), [&] {
    if (key == "Save") {
      whileBusy([this] { cmdSave_Click(); });
    } else if (key == "Search") {
      txtCode_->execute(178, txtCode_->selectedText());
    } else if (key == "Undo") {
      if (txtCode_->canUndo()) txtCode_->undo();
      UpdateUndoRedoButtons();
    } else if (key == "Redo") {
      if (txtCode_->canRedo()) txtCode_->redo();
      UpdateUndoRedoButtons();
    } else if (key == "Indent" || key == "UnIndent") {
      editorCommands_->IndentBlock(key == "Indent");
    } else if (key == "CommentBlock" || key == "UnCommentBlock") {
      editorCommands_->CommentBlock(key == "CommentBlock");
    } else if (key == "Cut") {
      if (txtCode_->canCut()) txtCode_->cut();
    } else if (key == "Copy") {
      if (txtCode_->canCopy()) txtCode_->copy();
    } else if (key == "Paste") {
      if (txtCode_->canPaste()) txtCode_->paste();
    } else if (key == "ToggleLineNumbers") {
      txtCode_->setLineNumbers(!txtCode_->lineNumbers());
      tools_.value(key)->setChecked(txtCode_->lineNumbers());
    } else if (key == "JavaScript") {
      whileBusy([this] { javaScriptCheck(); });
    } else if (key == "RunFunction") {
      mnuRunFunction_Click();
    } else if (key == "Reload") {
      whileBusy([this] { LoadAllPhrases(); });
    }
  });
}

void frmPlayPhrase::LoadSettings() {
  auto number = [&](const char* key, auto apply, double current) {
    runStep(where("LoadSettings"), [&] {
      const QString text = GetSetting(kSettingsApp, kSettingsSection, key, numberText(current));
      bool ok = false;
      const double value = text.trimmed().toDouble(&ok);
      if (!ok) throw RuntimeError(13, QStringLiteral("Type mismatch"));
      apply(value);
    });
  };
  const TwipsRect g = geometryTwips(this);
  TwipsRect wanted = g;
  number("Left", [&](double v) { wanted.left = v; }, g.left);
  number("Top", [&](double v) { wanted.top = v; }, g.top);
  number("Width", [&](double v) { wanted.width = v; }, g.width);
  number("Height", [&](double v) { wanted.height = v; }, g.height);
  setGeometryTwips(this, wanted);
  auto flag = [&](const char* key, const char* item) {
    runStep(where("LoadSettings"), [&] {
      QAction* a = action(item);
      const QString text = GetSetting(kSettingsApp, kSettingsSection, key,
                                      a->isChecked() ? QStringLiteral("True") : QStringLiteral("False"));
      if (text.compare("True", Qt::CaseInsensitive) != 0 && text.compare("False", Qt::CaseInsensitive) != 0)
        throw RuntimeError(13, QStringLiteral("Type mismatch"));
      a->setChecked(text.compare("True", Qt::CaseInsensitive) == 0);
    });
  };
  flag("Debug", "mnuDebugMode");
  number("HorSplitter", [&](double v) { horSplitter_ = int(v); }, horSplitter_);
  number("VerSplitter", [&](double v) { verSplitter_ = int(v); }, verSplitter_);
  flag("AudioNone", "mnuPlaybackNone");
  flag("AudioBuiltIn", "mnuPlaybackBuiltIn");
  flag("AudioExternal", "mnuPlaybackExternal");
  flag("InsertFunctionDump", "mnuInsertEntryNotices");
  flag("LoadDefaultResponses", "mnuLoadDefaultResponses");
  runStep(where("LoadSettings"), [&] { tester_->wavePlayer = configuredWavePlayer(); });
  tester_->exts().bDebug = action("mnuDebugMode")->isChecked();
  Form_Resize();
}

void frmPlayPhrase::SaveSettings() {
  runStep(where("SaveSettings"), [&] {
    const TwipsRect g = geometryTwips(this);
    auto put = [](const char* key, const QString& value) { SaveSetting(kSettingsApp, kSettingsSection, key, value); };
    auto flag = [&](const char* item) { return action(item)->isChecked() ? QStringLiteral("True") : QStringLiteral("False"); };
    put("Left", numberText(g.left));
    put("Top", numberText(g.top));
    put("Width", numberText(g.width));
    put("Height", numberText(g.height));
    put("HorSplitter", QString::number(horSplitter_));
    put("VerSplitter", QString::number(verSplitter_));
    put("Debug", flag("mnuDebugMode"));
    put("AudioNone", flag("mnuPlaybackNone"));
    put("AudioBuiltIn", flag("mnuPlaybackBuiltIn"));
    put("AudioExternal", flag("mnuPlaybackExternal"));
    put("InsertFunctionDump", flag("mnuInsertEntryNotices"));
    put("LoadDefaultResponses", flag("mnuLoadDefaultResponses"));
    put("WavePlayer", tester_->wavePlayer);
  });
}

bool frmPlayPhrase::Form_Unload() {
  // The engine is never reset under a call that waits for the user.
  if (busy_ || tester_->busy()) {
    msgBox(kBusyText);
    return false;
  }
  const bool pending = tools_.value("Save")->isEnabled();
  if ((bEditsMadeToPhrases() || pending) && msgBox(kExitQuestion, Buttons::YesNo) == Answer::No) return false;
  SaveSettings();
  return true;
}

void frmPlayPhrase::closeEvent(QCloseEvent* event) {
  if (Form_Unload()) {
    loaded_ = false;
    event->accept();
  } else {
    event->ignore();
  }
}

EditorLanguage* frmPlayPhrase::phraseLanguage() const {
  return context_.phraseLanguage ? context_.phraseLanguage() : nullptr;
}

QString frmPlayPhrase::pressedPromptPath(QString* word) const {
  *word = txtCode_->wordAt(txtCode_->positionFromPoint(lastPress_));
  if (!context_.model || !context_.files) return {};
  return strFetchPrompt(*context_.model, *context_.files, *word);
}

void frmPlayPhrase::CodeViewMouseMove(int x, int y) {
  runStep({QStringLiteral("CodeViewMouseMove"), QStringLiteral("Form"), QStringLiteral("frmPlayPhrase"),
           QStringLiteral("(error):")},
          [&] {
            const QString word = txtCode_->wordAt(txtCode_->positionFromPoint(QPoint(x, y)));
            HoverLookups lookups;
            if (context_.model) {
              lookups.macro = [this](const QString& w) { return strFetchMacro(*context_.model, w); };
              if (context_.files)
                lookups.promptPath = [this](const QString& w) {
                  return strFetchPrompt(*context_.model, *context_.files, w);
                };
            }
            QString hint;
            if (hoverText(word, lastHoverWord_, lookups, &hint)) txtCode_->setToolTip(hint);
          });
}

void frmPlayPhrase::txtCode_MouseDown(int button, int x, int y) {
  runStep({QStringLiteral("txtCode_MouseDown"), QStringLiteral("Form"), QStringLiteral("frmPlayPhrase"),
           QStringLiteral("(error):")},
          [&] {
            lastPress_ = QPoint(x, y);
            if (button != 2) return;
            QString word;
            const bool found = !pressedPromptPath(&word).isEmpty();
            action("mnuPopupPlayWavFile")->setEnabled(found);
            action("mnuPopupFetchPromptText")->setEnabled(found);
            action("mnuViewRawPromptINI")->setEnabled(found && !programVariables().bReadOnlyMode);
            mnuPopupCodePage_->popup(txtCode_->viewport()->mapToGlobal(lastPress_));
          });
}

void frmPlayPhrase::mnuPopupFetchPromptText_Click() {
  runStep(where("mnuPopupFetchPromptText_Click"), [&] {
    QString word;
    const QString path = pressedPromptPath(&word);
    msgBox(fetchPromptText(word, path, path.isEmpty() ? QString() : strFetchPromptWording(*context_.files, path)));
  });
}

void frmPlayPhrase::mnuPopupPlayWavFile_Click() {
  runStep({QStringLiteral("mnuPopupPlayWavFile_Click"), QStringLiteral("Form"), QStringLiteral("frmPlayPhrase"),
           QStringLiteral("(error):")},
          [&] {
            QString word;
            const QString path = pressedPromptPath(&word);
            if (path.isEmpty()) {
              msgBox(kNoPromptPath + word);
              return;
            }
            const QString local = context_.files->strOpenRemoteFileLocally(path, false, false);
            if (!isWaveFile(local)) {
              msgBox(kWaveNotCopied + path);
              return;
            }
            tester_->playWave(local);
          });
}

void frmPlayPhrase::mnuViewRawPromptINI_Click() {
  runStep(where("mnuViewRawPromptINI_Click"), [&] {
    QString word;
    const QString path = pressedPromptPath(&word);
    if (path.isEmpty()) {
      msgBox(kPromptNotCompiled);
      return;
    }
    const QString list = path.left(path.lastIndexOf(u'/')) + QStringLiteral("/prompt.ini");
    const QString local = context_.files->strGetLocalPathFromRemotePath(list);
    if (!local.isEmpty() && !QFileInfo::exists(local)) context_.files->myCopyFileRemoteToLocal(list, local, true, true);
    if (local.isEmpty() || !QFileInfo::exists(local)) {
      msgBox(kCouldNotFindFile + list);
      return;
    }
    showFileInTextView(local, list);
  });
}

}  // namespace vxa::phrasetester
