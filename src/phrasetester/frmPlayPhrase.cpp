/*
 * Implements the Play Phrase window. The constructor builds the controls, then the PhraseTester
 * with callbacks into this window (date dialog, output pane, immediate window), then the checker,
 * commands, code-pane menu and stop-key filter, each of which refers to what came before.
 * Form_Load reads the open conversation, restores the settings and loads the program's functions
 * into gridPhrases_. Selecting a row there makes showEntry put that function's source into the
 * code pane. cmdSave_Click pushes edits back to the engine and flags them in the hidden Modified
 * column, and Form_Unload asks before it discards them and resets the engine.
 */
#include "phrasetester/frmPlayPhrase.h"

#include "phrasetester/CodePaneMenu.h"
#include "phrasetester/PhraseRun.h"
#include "phrasetester/PlayPhraseLayout.h"
#include "phrasetester/PlayPhraseCommands.h"
#include "phrasetester/TesterOutputPane.h"
#include "phrasetester/frmImmediateMode.h"
#include "platform/codeeditor.h"
#include "platform/errorstep.h"
#include "platform/forms.h"
#include "platform/grid.h"
#include "platform/interaction.h"
#include "platform/windowplace.h"
#include "shell/Command.h"
#include "phrasetester/RunnerStep.h"
#include "phrasetester/StopKeyFilter.h"
#include "phrasetester/TesterProcedure.h"
#include "shell/ProgramFolderFiles.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>

namespace vxa::phrasetester {

namespace {

// The window as designed, in twips.
constexpr double kDesignWidth = 15915, kDesignHeight = 9075;
const QString kName = QStringLiteral("Name");
const QString kModified = QStringLiteral("Modified");
const QString kPhrase = QStringLiteral("Phrase");

// A Windows colour value keeps red in the low byte, then green, then blue. For example kBlue
// 16711680 (0xFF0000) gives red 0, green 0, blue 255, while kRed 255 gives pure red.
QColor windowsColour(qint64 value) {
  return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

}  // namespace

frmPlayPhrase::frmPlayPhrase(PlayPhraseContext context, QWidget* parent)
    : QMainWindow(parent), context_(std::move(context)) {
  setObjectName(QStringLiteral("frmPlayPhrase"));
  setWindowTitle(QStringLiteral("Play Phrase"));
  buildControls();
  TesterServices services{
      .files = context_.files,
      .model = context_.model,
      .programFolder = programFolder(),
      .askDate = [this](const QString& caption) { return frmGetDateTime_.ask(caption); },
      .output = [pane = std::make_shared<TesterOutputPane>(*txtOutput_)](
                    const QString& t, qint64 c) { pane->append(t, windowsColour(c)); },
      .clearOutput = [this] { txtOutput_->clear(); },
      .immediateWindow =
          [this] {
            // Lines logged from the immediate window go to the output pane in black, through the
            // same log the phrase code uses.
            showImmediateWindow(tester_->engine(), [this](const QString& line) { myLog(line, kBlack); },
                                phraseLanguage());
          }};
  // The tester takes gridProps_ by reference, so buildControls must already have run.
  tester_ = std::make_unique<PhraseTester>(*gridProps_, services);
  check_ = std::make_unique<JavaScriptCheck>(tester_->engine(), tester_->exts());
  const QList<QPushButton*> bagButtons{cmdClearPropBag_, cmdLoadPropBag_, cmdSavePropBag_};
  // The commands need the tester and the panes, and the code-pane menu and the stop-key filter
  // below need the commands, so this order of construction is required.
  commands_ = std::make_unique<PlayPhraseCommands>(*this, *txtCode_, *txtOutput_, *tester_, bagButtons);
  codePaneMenu_ = std::make_unique<CodePaneMenu>(*this, *txtCode_, context_.model, context_.files, *tester_,
                                                 [this] { commands_->paste(); });
  stopKey_ = std::make_unique<StopKeyFilter>(*this, *commands_->items().mnuStopRun);
  // This is the design size in pixels. LoadSettings later replaces it with the stored geometry
  // when that geometry can be used.
  resize(twipsToPixels(kDesignWidth), twipsToPixels(kDesignHeight));
  // Nothing stored, it opens below the main window's menus.
  openBelowMainWindowMenus(this);
}

frmPlayPhrase::~frmPlayPhrase() = default;

void frmPlayPhrase::buildControls() {
  auto* central = new QWidget(this);
  setCentralWidget(central);
  gridPhrases_ = new Grid(central);
  gridPhrases_->setObjectName(QStringLiteral("gridPhrases"));
  gridPhrases_->setAccessibleName(QStringLiteral("Functions"));
  // Modified and Phrase are zero-width columns. Modified holds 1 once an entry has been pushed,
  // and Phrase holds a check that tells phrase code from a plain function.
  gridPhrases_->setColumns({{kName, QStringLiteral("Functions"), 2700}, {kModified, kModified, 0, true},
                            {kPhrase, kPhrase, 0, true}});
  // Row 0 is the header, so a count of 1 means no entries. The row loops and checks below all
  // start at row 1.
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
  // Events of both splitter frames go first to this window's eventFilter.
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
  // The Add button is built but kept hidden.
  cmdAddProp_->hide();
  connectCommand(*cmdClearPropBag_, testerProcedure("cmdClearPropBag_Click"), [this] { tester_->bag().ClearProps(); },
                 nullptr, this);
  connectCommand(*cmdSavePropBag_, testerProcedure("cmdSavePropBag_Click"), [this] { cmdSavePropBag_Click(); },
                 nullptr, this);
  connectCommand(*cmdLoadPropBag_, testerProcedure("cmdLoadPropBag_Click"), [this] { cmdLoadPropBag_Click(); },
                 nullptr, this);
  connect(gridProps_, &Grid::dblClick, this, [this] {
    // mouseRow below 1 is the header row, and a double-click there edits nothing.
    if (gridProps_->mouseRow() >= 1)
      tester_->bag().editRow(gridProps_->row(), [this](const QString& caption) {
        // Editing a row stops no run: a cancelled form gives the current moment.
        const QDateTime when = frmGetDateTime_.ask(caption);
        return when.isValid() ? when : QDateTime::currentDateTime();
      });
  });
  connect(gridPhrases_, &Grid::beforeRowColChange, this, [this](int oldRow, int, int newRow, int, bool* cancel) {
    runStep(testerProcedure("gridPhrases_BeforeRowColChange"), [&] {
      // Re-selecting the same row needs no question.
      if (oldRow == newRow) return;
      // With an unpushed edit in the pane, answering No cancels the row change and the edit stays.
      // Otherwise the pending Save is dropped before the new row's code replaces the pane.
      if (commands_->saveEnabled() && msgBox(kDiscardQuestion, Buttons::YesNo) == Answer::No) {
        *cancel = true;
        return;
      }
      commands_->setSaveEnabled(false);
    });
  });
  connect(gridPhrases_, &Grid::rowColChange, this, [this] { showEntry(gridPhrases_->row()); });
  // Each change enables Save. showEntry turns it off again after it fills the pane.
  connect(txtCode_, &CodeEditor::changed, this, [this] {
    commands_->setSaveEnabled(true);
    commands_->UpdateUndoRedoButtons();
  });
}

void frmPlayPhrase::Form_Load() {
  loaded_ = true;
  // Each step runs in its own runStep, so one that fails is reported without keeping the later
  // steps from running.
  runStep(testerProcedure("Form_Load"), [&] {
    tester_->bResponseTestMode = false;
    readConversation();
  });
  runStep(testerProcedure("Form_Load"), [&] { LoadSettings(); });
  runStep(testerProcedure("Form_Load"), [&] {
    txtCode_->clearUndo();
    txtCode_->setLanguage(phraseLanguage());
  });
  runStep(testerProcedure("Form_Load"), [&] { tester_->bag().ClearProps(); });
  // The load runs while the commands are marked busy, and Form_Unload refuses to close during that
  // time.
  runStep(testerProcedure("Form_Load"), [&] { commands_->whileBusy([this] { LoadAllPhrases(); }); });
}

void frmPlayPhrase::readConversation() {
  // What is open now, not what was open when the window was made.
  const PlayPhraseConversation open = context_.conversation ? context_.conversation() : PlayPhraseConversation();
  const QFileInfo script(open.scriptPath);
  QString name = open.scriptPath.isEmpty() ? QString() : script.fileName();
  // The file's extension is stripped, so a script path ending in "Main.vxs" gives the conversation
  // name "Main". A path with no extension keeps its whole file name.
  if (!name.isEmpty() && !script.suffix().isEmpty()) name.remove(u'.' + script.suffix(), Qt::CaseInsensitive);
  strCurrentConversationName = name;
  // The root ends with '/', for example language "en" gives the program folder, then the response
  // scripts folder, then "en/".
  strResponseScriptRoot = programFolder() + u'/' + kResponseScriptsFolder + u'/' + open.language + u'/';
}

void frmPlayPhrase::takeConversationIfNone() {
  // A name that is already known is kept, and the conversation is re-read only when there is none.
  if (strCurrentConversationName.isEmpty()) readConversation();
}

void frmPlayPhrase::myLog(const QString& strString, qint64 lColor) { tester_->exts().myLog(strString, lColor); }

bool frmPlayPhrase::bEditsMadeToPhrases() const {
  const int col = gridPhrases_->colIndex(kModified);
  // Only the value 1 counts, which markPushed sets, so rows never pushed do not trigger the
  // questions.
  for (int row = 1; row < gridPhrases_->rows(); ++row)
    if (gridPhrases_->cellData(row, col).toInt() == 1) return true;
  return false;
}

void frmPlayPhrase::LoadAllPhrases() {
  // With pushed edits present, answering No keeps both the list and the engine as they are.
  if (bEditsMadeToPhrases() && msgBox(kReloadQuestion, Buttons::YesNo) == Answer::No) return;
  takeConversationIfNone();
  gridPhrases_->setRows(1);
  ProgramInputs inputs = context_.programInputs ? context_.programInputs() : ProgramInputs();
  // In check-only mode the program is only parsed, its function failures are kept in
  // checkFailures_, and no entry is selected or shown.
  inputs.parseOnly = checkOnly_;
  inputs.debugMode = tester_->exts().bDebug;
  inputs.insertEntryNotices = commands_->items().mnuInsertEntryNotices->isChecked();
  ProgramResult result;
  // A runner that cannot be reached leaves the list empty, reported.
  runStep(testerProcedure("LoadAllPhrases"), [&] { result = tester_->load(inputs); });
  if (checkOnly_) checkFailures_ = result.functionFailures;
  for (const ProgramEntry& entry : result.entries) {
    const int row = gridPhrases_->addRow();
    gridPhrases_->setText(row, kName, entry.name);
    gridPhrases_->setCellChecked(row, gridPhrases_->colIndex(kPhrase),
                                 entry.phrase ? GridCheck::Checked : GridCheck::Unchecked);
    gridPhrases_->setCellData(row, gridPhrases_->colIndex(kModified), 0);
    // Phrase entries are drawn blue and plain functions red. markPushed later turns a pushed row
    // black and bold.
    gridPhrases_->setCellForeColor(row, 0, entry.phrase ? QColor(0, 0, 255) : QColor(255, 0, 0));
  }
  setWindowTitle(QStringLiteral("VXA Studio - Play Phrase"));
  if (gridPhrases_->rows() <= 1) {
    msgBox(kNoPhrasesText);
  } else if (!checkOnly_) {
    commands_->setSaveEnabled(false);
    gridPhrases_->select(1, 0);
    showEntry(1);
  }
}

// Two steps run here: the entry's code is shown, then the default responses are loaded when that
// menu option is on. The second step runs even if the first one fails.
void frmPlayPhrase::showEntry(int row) {
  runStep(testerProcedure("gridPhrases_RowColChange"), [&] {
    // Row 0 is the header, and a row below it means nothing is selected.
    if (row <= 0) return;
    const bool phrase = gridPhrases_->cellChecked(row, gridPhrases_->colIndex(kPhrase)) == GridCheck::Checked;
    // The marker line becomes part of the pane's text, so cmdSave_Click pushes it along with the
    // source.
    QString text = phrase ? QStringLiteral("//**Phrase code**\r\n") : QStringLiteral("//**Function**\r\n");
    const QString name = gridPhrases_->text(row, kName);
    QList<ScriptProcedure> procedures;
    // A runner that failed is why nothing shows, not the entry.
    std::optional<RuntimeError> failure;
    try {
      procedures = listedProcedures(tester_->engine());
    } catch (const RuntimeError& e) {
      failure = e;
    }
    QString source;
    for (const ScriptProcedure& p : procedures)
      if (p.name.compare(name, Qt::CaseInsensitive) == 0) source = tester_->engine().functionSource(p.name);
    txtCode_->setText(text + source);
    txtCode_->clearUndo();
    commands_->setSaveEnabled(false);
    commands_->UpdateUndoRedoButtons();
    // No runner would start: the load said so once, not at every row.
    if (failure && failure->number() == kScriptErrorNoRunner) return;
    if (failure) throw *failure;
    // Error 5009 is raised when the engine lists no function by this name, after the pane has
    // already been filled with just the marker line.
    if (source.isEmpty()) throw RuntimeError(5009, QStringLiteral("'%1' is undefined").arg(name));
  });
  runStep(testerProcedure("gridPhrases_RowColChange"), [&] {
    if (row > 0 && commands_->items().mnuLoadDefaultResponses->isChecked()) loadDefaultResponses();
  });
}

bool frmPlayPhrase::cmdSave_Click(bool runFollows) {
  const int row = gridPhrases_->row();
  // With no row selected nothing is pushed. The false return stops mnuRunFunction_Click before it
  // plays.
  if (row < 1) return false;
  const QString name = gridPhrases_->text(row, kName);
  // The runner may be gone, frozen or stopped while it reloads the
  // program: that is this step's error, named with the entry, and the
  // edit stays in the pane, still pending.
  const auto notPushed = [&](int number, const QString& why) {
    return RuntimeError(number, notPushedText(why, name, runFollows));
  };
  bool pushed = false;
  runStep(testerProcedure("cmdSave_Click"), [&] {
    QList<ScriptProcedure> procedures;
    try {
      procedures = listedProcedures(tester_->engine());
    } catch (const RuntimeError& e) {
      throw notPushed(e.number(), e.description());
    }
    bool found = false;
    for (const ScriptProcedure& p : procedures) found = found || p.name.compare(name, Qt::CaseInsensitive) == 0;
    if (!found) {
      // An entry the engine does not list is only reported, and pushed stays false.
      msgBox(kNotLoadedText);
      return;
    }
    // A pushed edit the engine rejects is reported and not counted as pushed.
    if (!tester_->engine().addCode(txtCode_->text(), name)) {
      const ScriptError& e = tester_->engine().lastError();
      throw notPushed(e.number, e.description);
    }
    commands_->setSaveEnabled(false);
    // Sets the Modified flag that bEditsMadeToPhrases checks before a reload or a close.
    markPushed(row);
    myLog(kUpdatedText, 0);
    pushed = true;
  });
  return pushed;
}

void frmPlayPhrase::markPushed(int row) {
  gridPhrases_->setCellForeColor(row, 0, QColor(0, 0, 0));
  gridPhrases_->setCellFontBold(row, 0, true);
  gridPhrases_->setCellData(row, gridPhrases_->colIndex(kModified), 1);
}

void frmPlayPhrase::mnuRunFunction_Click() {
  commands_->whileBusy([this] {
    // The run is of the edit: a push that failed or was stopped ends the
    // command there.
    if (commands_->savePending() && !cmdSave_Click(true)) return;
    cmdPlay();
  });
}

void frmPlayPhrase::cmdPlay() {
  runStep(testerProcedure("cmdPlay"), [&] {
    // There must be at least one entry and a selected row, or nothing plays.
    if (gridPhrases_->rows() < 2 || gridPhrases_->row() < 1) return;
    const int row = gridPhrases_->row();
    const ProgramEntry entry{gridPhrases_->text(row, kName),
                             gridPhrases_->cellChecked(row, gridPhrases_->colIndex(kPhrase)) == GridCheck::Checked};
    tester_->play(entry, commands_->items().mnuPlaybackNone->isChecked());
    listPrompts_->clear();
    // The waves queued by this play are copied into the hidden prompt list, replacing those of the
    // previous play.
    for (const QueuedWave& wave : tester_->queue()) listPrompts_->addItem(wave.path);
  });
}

void frmPlayPhrase::javaScriptCheck() {
  QString code = txtCode_->text();
  QString description;
  int line = 0;
  const int row = gridPhrases_->row();
  bool good = true;
  const bool checked =
      runStep(testerProcedure("javaScriptCheck"), [&] { good = bJavaScriptGood(code, description, line, currentEntryName()); });
  // false means the check itself failed and was already reported, so no result is logged.
  if (!checked) return;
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

PlayPhraseSettings frmPlayPhrase::currentSettings() const {
  return {outerGeometryTwips(this), horSplitter_, verSplitter_, commands_->options(), tester_->wavePlayer};
}

void frmPlayPhrase::LoadSettings() {
  const PlayPhraseSettings stored = readPlayPhraseSettings(currentSettings());
  // The splitters are checked against the most the screen leaves the
  // window inside its frame and below its menu bar, so that the least size
  // they give the window fits the screen.
  const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  // With no screen the area is empty, and the stored splitter places are then taken without a
  // check.
  const QRect area = screen ? screen->availableGeometry() : QRect();
  const QMargins frame = expectedFrame(this);
  const int menuHeight = menuBar()->sizeHint().height();
  const SplitterPlaces splitters =
      area.isEmpty() ? SplitterPlaces{stored.verSplitter, stored.horSplitter}
                     : splittersInRange(stored.verSplitter, stored.horSplitter,
                                        int(pixelsToTwips(area.width() - frame.left() - frame.right())),
                                        int(pixelsToTwips(area.height() - frame.top() - frame.bottom() - menuHeight)));
  // A stored size below what the layout holds the window at is refused.
  PlayPhraseSizes smallest;
  smallest.horSplitter = splitters.hor;
  const PlayPhraseLayout least = layoutPlayPhrase(smallest);
  // The least size is measured inside the frame, so the menu bar's height is added to the height
  // the layout needs below it.
  setLeastSizeTwips(this, least.width, least.height + pixelsToTwips(menuHeight), SizeMeasure::Inside);
  // What cannot be taken gives the design size, as at the first load, not
  // the size it had when it was last unloaded.
  const TwipsRect now = outerGeometryTwips(this);
  // If the stored geometry cannot be taken, the window keeps its current corner at the design
  // size.
  restoreOuterGeometryTwips(this, stored.geometry, {now.left, now.top, kDesignWidth, kDesignHeight});
  commands_->setOptions(stored.options);
  horSplitter_ = splitters.hor;
  verSplitter_ = splitters.ver;
  tester_->wavePlayer = stored.wavePlayer;
  // bDebug follows the stored option, and LoadAllPhrases passes it on to the runner as debugMode.
  tester_->exts().bDebug = stored.options.debug;
  // Lays the panes out again with the splitter places just restored.
  Form_Resize();
}

void frmPlayPhrase::SaveSettings() {
  writePlayPhraseSettings(currentSettings());
}

bool frmPlayPhrase::Form_Unload() {
  // The engine is never reset under a call that waits for the user.
  if (commands_->busy() || tester_->busy()) {
    msgBox(kBusyText);
    return false;
  }
  const bool pending = commands_->saveEnabled();
  // The question covers both pushed edits and an unpushed pane. No keeps the window open with
  // nothing saved or reset.
  if ((bEditsMadeToPhrases() || pending) && msgBox(kExitQuestion, Buttons::YesNo) == Answer::No) return false;
  // The settings are saved before the reset, so a runner that fails to reset does not lose them.
  SaveSettings();
  // The edits go with the window, as the question said: the next load
  // starts from the conversation and has nothing to ask about. A runner
  // that cannot be reset is reported; the window closes all the same.
  runStep(testerProcedure("Form_Unload"), [&] { tester_->engine().reset(); });
  gridPhrases_->setRows(1);
  txtCode_->setText(QString());
  commands_->setSaveEnabled(false);
  return true;
}

void frmPlayPhrase::closeEvent(QCloseEvent* event) {
  if (Form_Unload()) {
    // loaded_ is cleared only when the unload succeeded. Otherwise ignoring the event keeps the
    // window open.
    loaded_ = false;
    event->accept();
  } else {
    event->ignore();
  }
}

EditorLanguage* frmPlayPhrase::phraseLanguage() const {
  // With no language callback the code editors show plain text.
  return context_.phraseLanguage ? context_.phraseLanguage() : nullptr;
}

}  // namespace vxa::phrasetester
