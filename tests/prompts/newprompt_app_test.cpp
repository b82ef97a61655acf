// The prompt commands in the running IDE against the test server: the
// wording of the prompt under the mouse, the insert-prompt window, and a new
// prompt made with real speech from Voicelet and uploaded, listed and
// inserted, until the next compile lists it. Each refusal writes nothing on
// the server. The tests lay out and inspect server files through the local
// /opt of the server's namespace, apart from the code under test.
#include "apps/quindlefixture.h"
#include "editor/EditorTabStrip.h"
#include "mainwindow/Form1.h"
#include "editor/Editing.h"
#include "platform/codeeditor.h"
#include "platform/forms.h"
#include "platform/grid.h"
#include "platform/inifile.h"
#include "platform/process.h"
#include "platform/profile.h"
#include "prompts/NewPromptRoad.h"
#include "prompts/PromptCommands.h"
#include "prompts/PromptNaming.h"
#include "prompts/frmChoosePhraseDirectory.h"
#include "prompts/frmCreateNewPrompt.h"
#include "prompts/frmInsertPrompt.h"
#include "scriptmodel/ScriptModel.h"
#include "support/editorpoints.h"
#include "support/localserverfiles.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace vxa;

namespace {

const QString kScript = test::kTui + "Recorder.vxa";
const QString kPhrase = test::kTui + "Recorder_ENU.ps";
const QString kPcm = QStringLiteral("/opt/quarnel/sombreline/share/prompts/ENU/PCM/");
const QString kRecordings = kPcm + "Recordings";
const QString kNumbered = kPcm + "Numbered";
const QString kSamples = QStringLiteral(VXA_SOURCE_DIR "/testserver/samples/");

using test::bytesOf;

void writeBytes(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
  file.write(bytes);
}

QStringList waves(const QString& folder) { return QDir(folder).entryList({"*.wav"}, QDir::Files, QDir::Name); }

int lineStarting(const CodeEditor& editor, const QString& start) {
  for (int line = 0; line < editor.lineCount(); ++line)
    if (editor.lineText(line).trimmed().startsWith(start)) return line;
  return -1;
}

void press(CodeEditor& editor, int line, int column, Qt::MouseButton button) {
  const QPoint at = test::pointOfCharacter(editor, line, column);
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent event(type, QPointF(at), editor.viewport()->mapToGlobal(QPointF(at)), button,
                      type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(editor.viewport(), &event);
  }
}

// Helpers (Voicelet) really run; what would be shown to the user (the
// wave player) is recorded.
class PlayerRecorder : public ProcessStarter {
public:
  explicit PlayerRecorder(std::shared_ptr<ProcessStarter> real) : real_(std::move(real)) {}
  QStringList opened;
  qint64 start(const QString& p, const QStringList& a) override { return real_->start(p, a); }
  // The configured player gets the wave as its one argument.
  qint64 startDetached(const QString& program, const QStringList& arguments) override {
    EXPECT_EQ(QFileInfo(program).fileName(), "play");
    opened << arguments.value(0);
    return 1;
  }
  bool wait(qint64 id, int ms) override { return real_->wait(id, ms); }
  std::optional<bool> running(qint64 id) override { return real_->running(id); }
  void end(qint64 id) override { real_->end(id); }
  bool openDocument(const QString&) override { return false; }

private:
  std::shared_ptr<ProcessStarter> real_;
};

class NewPromptTest : public test::QuindleAppTest {
protected:
  void SetUp() override {
    QuindleAppTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    if (server_->dir.isEmpty()) GTEST_SKIP() << "not inside the test server's namespace";
    // The samples as the server started with them.
    QDir(kRecordings).removeRecursively();
    writeBytes(kPhrase, bytesOf(kSamples + "tui/Recorder_ENU.ps"));
    writeBytes(kNumbered + "/prompt.ini", bytesOf(kSamples + "prompts/ENU/PCM/Numbered/prompt.ini"));
    QFile::remove(kNumbered + "/NumberedENU021.wav");
    numberedWaves_ = waves(kNumbered);
    previous_ = setProcessStarter(nullptr);
    player_ = std::make_shared<PlayerRecorder>(previous_);
    setProcessStarter(player_);

    startAndOpen(kScript);
    ASSERT_EQ(tabs().caption(2), "Recorder_ENU.ps");
    tabs().selectTab(2);
  }
  void TearDown() override {
    if (insertPromptWindow()) insertPromptWindow()->close();
    if (previous_) setProcessStarter(previous_);
    QuindleAppTest::TearDown();
  }

  CodeEditor& phrase() { return *form1().findChild<CodeEditor*>("CodeMaxPhrase"); }
  const CodePageMenu& menu() { return form1().editing().contextMenu().menu(); }

  // A right press at the start of the word opens the context menu, as the
  // author does.
  void rightPressOn(int line, const QString& word) {
    press(phrase(), line, int(phrase().lineText(line).indexOf(word)), Qt::RightButton);
    menu().mnuPopupCodePage->hide();
  }

  frmInsertPrompt& openInsertWindow() {
    menu().mnuPopupInsertWavFile->trigger();
    frmInsertPrompt* window = insertPromptWindow();
    EXPECT_NE(window, nullptr);
    return *window;
  }

  // The chooser picks the directory of this index, or takes a typed name.
  void answerChooser(const QString& directory) {
    seam->answerForm([directory](QWidget* shown) {
      auto* chooser = qobject_cast<frmChoosePhraseDirectory*>(shown);
      ASSERT_NE(chooser, nullptr) << shown->objectName().toStdString();
      EXPECT_EQ(chooser->cmbDirectoryList()->count(), 2);
      EXPECT_EQ(chooser->cmbDirectoryList()->currentText(), "Numbered");
      chooser->cmbDirectoryList()->setEditText(directory);
      chooser->cmdOk()->click();
    });
  }

  QStringList numberedWaves_;
  std::shared_ptr<ProcessStarter> previous_;
  std::shared_ptr<PlayerRecorder> player_;
};

QPushButton* buttonOf(QWidget* form, const char* name) { return form->findChild<QPushButton*>(name); }

}  // namespace

TEST_F(NewPromptTest, TheWordingOfAPromptAndTheInsertWindowComeFromTheServersLists) {
  const int hello = lineStarting(phrase(), "Hello = NumberedENU001");
  ASSERT_GE(hello, 0);
  rightPressOn(hello, "Hello");
  ASSERT_TRUE(menu().mnuPopupFetchPromptText->isEnabled());
  seam->answerMessage(Answer::OK, "Path=" + kNumbered + "/NumberedENU001.wav\r\nText=Hello, and welcome.");
  menu().mnuPopupFetchPromptText->trigger();
  seam->clear();
  // Its wave plays from the mirror; the raw list is the server's, fresh.
  menu().mnuPopupPlayWavFile->trigger();
  ASSERT_EQ(player_->opened.size(), 1);
  EXPECT_EQ(bytesOf(player_->opened.takeFirst()), bytesOf(kNumbered + "/NumberedENU001.wav"));
  for (const char* earlier : {"TempFile/prompt.ini", "TempFile/PROMPT.INI"}) writeBytes(appPath(earlier), "stale");
  menu().mnuViewRawPromptINI->trigger();
  EXPECT_EQ(bytesOf(appPath("TempFile/prompt.ini")).replace("\r\n", "\n"), bytesOf(kNumbered + "/prompt.ini"));
  EXPECT_FALSE(QFile::exists(appPath("TempFile/PROMPT.INI")));
  seam->answerMessage(Answer::OK, kComingSoonText);
  menu().mnuPopupEditPromptFile->trigger();
  // A word that names no prompt offers none of the four.
  rightPressOn(lineStarting(phrase(), "Path = "), "Path");
  EXPECT_FALSE(menu().mnuPopupPlayWavFile->isEnabled());
  EXPECT_TRUE(menu().mnuPopupInsertWavFile->isEnabled());
  seam->clear();

  // The window lists the compiled prompts with their wordings.
  const int thanksCall = lineStarting(phrase(), "AddPrompt( \"Thanks\" );");
  ASSERT_GE(thanksCall, 0);
  rightPressOn(thanksCall, "AddPrompt");
  frmInsertPrompt& window = openInsertWindow();
  Grid& grid = *window.gridPrompts();
  ASSERT_EQ(grid.rows(), 3);
  EXPECT_EQ(grid.text(1, "PromptName"), "Hello");
  EXPECT_EQ(grid.text(2, "PromptName"), "Thanks");
  EXPECT_EQ(grid.text(2, "PromptText"), "Thank you.");
  EXPECT_EQ(grid.text(2, "WavPath"), kNumbered + "/NumberedENU002.wav");
  EXPECT_TRUE(grid.colHidden(grid.colIndex("WavPath")));

  // Play: the wave comes from the server byte for byte and goes to the player.
  grid.setRow(2);
  buttonOf(&window, "cmdPlayPrompt")->click();
  ASSERT_EQ(player_->opened.size(), 1);
  EXPECT_EQ(bytesOf(player_->opened.first()), bytesOf(kNumbered + "/NumberedENU002.wav"));

  // Insert puts the call at the press point; what followed moves down. The
  // place lies wholly on the 800-pixel screen, as a stored one comes back.
  window.move(50, 120);
  window.resize(700, 400);
  buttonOf(&window, "cmdInsert")->click();
  EXPECT_EQ(phrase().lineText(thanksCall), "    AddPrompt(\"Thanks\");");
  EXPECT_EQ(phrase().lineText(thanksCall + 1), "AddPrompt( \"Thanks\" );");
  EXPECT_TRUE(phrase().modified());
  QApplication::processEvents();
  EXPECT_EQ(insertPromptWindow(), nullptr);
  EXPECT_TRUE(seam->messages().isEmpty()) << seam->messages().join("|").toStdString();

  // The next opening comes up where the last one was closed.
  frmInsertPrompt& again = openInsertWindow();
  EXPECT_EQ(again.pos(), QPoint(50, 120));
  EXPECT_EQ(again.size(), QSize(700, 400));
}

TEST_F(NewPromptTest, ANewPromptReachesTheServerAndTheNextCompileListsIt) {
  const int helloCall = lineStarting(phrase(), "AddPrompt( \"Hello\" );");
  ASSERT_GE(helloCall, 0);
  rightPressOn(helloCall, "Hello");
  frmInsertPrompt& window = openInsertWindow();
  ASSERT_FALSE(QDir(kRecordings).exists());

  QByteArray rendered;
  answerChooser("Recordings");
  seam->answerForm([&](QWidget* shown) {
    auto* dialog = qobject_cast<frmCreateNewPrompt*>(shown);
    ASSERT_NE(dialog, nullptr) << shown->objectName().toStdString();
    EXPECT_EQ(dialog->windowTitle(), kCreatePromptCaption);
    // The folder and a new list are on the server while the dialog is open.
    EXPECT_EQ(dialog->txtFullWAVPath()->text(), kRecordings);
    EXPECT_EQ(dialog->txtWavFileName()->text(), "RecordingsENU001.wav");
    const QByteArray list = bytesOf(kRecordings + "/prompt.ini");
    EXPECT_TRUE(list.startsWith("; $COPYRIGHTSTART ")) << list.constData();
    EXPECT_FALSE(list.contains('\r'));

    // Save asks for what is missing, in order.
    seam->answerMessage(Answer::OK, kNoFullTextText);
    buttonOf(dialog, "cmdSave")->click();
    dialog->txtPromptText()->setPlainText("Your recording\nis ready.");
    seam->answerMessage(Answer::OK, kNoReadableNameText);
    buttonOf(dialog, "cmdSave")->click();
    dialog->txtReadableName()->setText("Fresh");
    seam->answerMessage(Answer::OK, kNoWaveYetText);
    buttonOf(dialog, "cmdSave")->click();
    buttonOf(dialog, "cmdTTS")->click();
    EXPECT_EQ(dialog->txtTTSText()->toPlainText(), "Your recording\nis ready.");
    ASSERT_FALSE(dialog->strLocalPromptPath.isEmpty());
    rendered = bytesOf(dialog->strLocalPromptPath);
    EXPECT_TRUE(rendered.startsWith("RIFF")) << rendered.left(12).toHex().constData();
    EXPECT_EQ(player_->opened, QStringList({dialog->strLocalPromptPath}));
    // A list that went away meanwhile is made again for the wording.
    QFile::remove(kRecordings + "/prompt.ini");
    buttonOf(dialog, "cmdSave")->click();
    EXPECT_FALSE(dialog->bCancel);
  });
  buttonOf(&window, "cmdCreateNew")->click();
  ASSERT_TRUE(seam->allAnswersUsed());

  // The server holds the wave byte for byte and the wording on one line.
  EXPECT_EQ(bytesOf(kRecordings + "/RecordingsENU001.wav"), rendered);
  const QByteArray list = bytesOf(kRecordings + "/prompt.ini");
  EXPECT_TRUE(list.startsWith("; $COPYRIGHTSTART ")) << list.constData();
  EXPECT_TRUE(list.contains("[RecordingsENU001]\nText=Your recording is ready.\n")) << list.constData();
  EXPECT_FALSE(list.contains('\r'));
  // The editor: the call below the pressed line, the line in [Prompts].
  EXPECT_EQ(phrase().lineText(lineStarting(phrase(), "AddPrompt( \"Hello\" );") + 1), "AddPrompt(\"Fresh\");");
  const int thanks = lineStarting(phrase(), "Thanks = NumberedENU002");
  EXPECT_EQ(phrase().lineText(thanks + 1), "Fresh = RecordingsENU001");
  EXPECT_EQ(phrase().lineText(thanks + 2), "");
  QApplication::processEvents();
  EXPECT_EQ(insertPromptWindow(), nullptr);

  // The ordinary save, then the next compile lists the new prompt.
  seam->clear();
  ASSERT_TRUE(form1().editing().saving().SaveFile());
  EXPECT_TRUE(bytesOf(kPhrase).contains("Fresh = RecordingsENU001\n"));
  form1().editing().opening().LoadUpFile(kScript);
  const pugi::xml_node fresh =
      form1().scriptModel().xmlDocPhrase.select_node("/Script/Prompts/Prompt[@name='Fresh']").node();
  ASSERT_TRUE(fresh);
  EXPECT_EQ(QString::fromUtf8(fresh.attribute("wavefile").value()), kRecordings + "/RecordingsENU001.wav");
  tabs().selectTab(2);
  frmInsertPrompt& again = openInsertWindow();
  EXPECT_EQ(again.gridPrompts()->text(again.gridPrompts()->rows() - 1, "PromptText"), "Your recording is ready.");
}

TEST_F(NewPromptTest, RefusedNamesAndAWaveThatIsAlreadyThereWriteNothingOnTheServer) {
  const int helloCall = lineStarting(phrase(), "AddPrompt( \"Hello\" );");
  ASSERT_GE(helloCall, 0);
  rightPressOn(helloCall, "Hello");
  const QByteArray list = bytesOf(kNumbered + "/prompt.ini");
  const QByteArray otherAuthors = "RIFF-another-authors-wave";

  // A directory typed into the chooser that would leave its level: nothing
  // is made, the dialog does not open.
  frmInsertPrompt* window = &openInsertWindow();
  answerChooser("../Escaped");
  seam->answerMessage(Answer::OK, prompts::kUnusableDirectoryText + "\"../Escaped\"");
  buttonOf(window, "cmdCreateNew")->click();
  EXPECT_FALSE(QDir(kPcm + "../Escaped").exists());
  EXPECT_TRUE(seam->allAnswersUsed());
  seam->clear();

  // Names that are in use (also those not compiled yet) or that would break
  // their line; then a wave of the proposed name arrives meanwhile.
  phrase().insertAt("Pending = NumberedENU009\r\n", lineStarting(phrase(), "Hello = NumberedENU001"), 0);
  const QString edited = phrase().text();
  // The server took nothing: the dialog comes back with what was typed and
  // rendered, and the next free wave name.
  auto shownAgain = [&](QWidget* shown) {
    auto* dialog = qobject_cast<frmCreateNewPrompt*>(shown);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->bCancel);
    EXPECT_EQ(dialog->txtReadableName()->text(), "Later");
    EXPECT_EQ(dialog->txtPromptText()->toPlainText(), "Words");
    EXPECT_EQ(dialog->txtTTSText()->toPlainText(), "Words");
    EXPECT_TRUE(bytesOf(dialog->strLocalPromptPath).startsWith("RIFF"));
    EXPECT_EQ(dialog->txtWavFileName()->text(), "NumberedENU022.wav");
    buttonOf(dialog, "cmdCancel")->click();
  };
  answerChooser("Numbered");
  seam->answerForm([&](QWidget* shown) {
    auto* dialog = qobject_cast<frmCreateNewPrompt*>(shown);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->txtWavFileName()->text(), "NumberedENU021.wav");
    dialog->txtPromptText()->setPlainText("Words");
    buttonOf(dialog, "cmdTTS")->click();
    const QString bad = prompts::kBadReadableNameText;
    const std::pair<QString, QString> refused[] = {
        {"Hello", prompts::kReadableNameInUseText},
        {"Pending", prompts::kReadableNameInUseText},
        {"Say=Hi", bad + "holds \"=\", which ends a name."},
        {" Padded", bad + "starts or ends with a blank."},
        {"[Macros]", bad + "starts with \"[\", which makes its line a section header."},
        {"Tab\there", bad + "holds a character that does not show: U+0009."},
        {QString("Zero\u200bWidth"), bad + "holds a character that does not show: U+200B."}};
    for (const auto& [name, refusal] : refused) {
      dialog->txtReadableName()->setText(name);
      seam->answerMessage(Answer::OK, refusal);
      buttonOf(dialog, "cmdSave")->click();
    }
    EXPECT_TRUE(dialog->bCancel);
    writeBytes(kNumbered + "/NumberedENU021.wav", otherAuthors);
    dialog->txtReadableName()->setText("Later");
    seam->answerMessage(Answer::OK, prompts::kWaveExistsText + kNumbered + "/NumberedENU021.wav");
    buttonOf(dialog, "cmdSave")->click();
    seam->answerForm(shownAgain);
  });
  buttonOf(window, "cmdCreateNew")->click();
  EXPECT_EQ(bytesOf(kNumbered + "/NumberedENU021.wav"), otherAuthors);
  EXPECT_EQ(bytesOf(kNumbered + "/prompt.ini"), list);
  EXPECT_EQ(phrase().text(), edited);
  seam->clear();

  // A tab that holds no phrase server takes no prompt.
  tabs().selectTab(1);
  seam->answerMessage(Answer::OK, kNotPhraseEditorText);
  buttonOf(window, "cmdCreateNew")->click();
  EXPECT_TRUE(seam->formsShown().isEmpty());
  EXPECT_EQ(waves(kNumbered).size(), numberedWaves_.size() + 1);
}

TEST_F(NewPromptTest, TheWordingGoesIntoTheServersListNotIntoAnOlderMirrorCopy) {
  rightPressOn(lineStarting(phrase(), "AddPrompt( \"Hello\" );"), "Hello");
  // Filling the window fetches the folder's list into the mirror...
  frmInsertPrompt& window = openInsertWindow();
  ASSERT_EQ(window.gridPrompts()->text(1, "PromptText"), "Hello, and welcome.");
  // ...then another author adds a wording on the server.
  writeBytes(kNumbered + "/prompt.ini", bytesOf(kNumbered + "/prompt.ini") + "\n[NumberedENU015]\nText=Theirs.\n");

  answerChooser("Numbered");
  seam->answerForm([&](QWidget* shown) {
    auto* dialog = qobject_cast<frmCreateNewPrompt*>(shown);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->txtWavFileName()->text(), "NumberedENU021.wav");
    dialog->txtReadableName()->setText("Mine");
    dialog->txtPromptText()->setPlainText("Mine.");
    buttonOf(dialog, "cmdTTS")->click();
    buttonOf(dialog, "cmdSave")->click();
  });
  buttonOf(&window, "cmdCreateNew")->click();
  EXPECT_TRUE(seam->messages().isEmpty()) << seam->messages().join("|").toStdString();
  const QByteArray list = bytesOf(kNumbered + "/prompt.ini");
  EXPECT_TRUE(list.contains("[NumberedENU015]\nText=Theirs.\n")) << list.constData();
  EXPECT_TRUE(list.contains("[NumberedENU021]\nText=Mine.\n")) << list.constData();
  EXPECT_TRUE(list.startsWith(bytesOf(kSamples + "prompts/ENU/PCM/Numbered/prompt.ini")));
  EXPECT_TRUE(QFile::exists(kNumbered + "/NumberedENU021.wav"));
}

// Each place value the insert window cannot use, on its own: no message,
// the design size (633 x 304), the window on the screen.
TEST_F(NewPromptTest, AStoredPlaceValueThatCannotBeUsedGivesTheDesignWithoutAMessage) {
  const char* const values[] = {"abc", "", "nan", "inf", "-inf", "1e309", "0x10", " 12 ", "12.5", "-300", "2147483648", "15"};
  const char* const keys[] = {"left", "Top", "width", "height"};
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  const QSize stored(600, 400), design(633, 304);
  for (const char* key : keys) {
    for (const char* value : values) {
      SCOPED_TRACE(testing::Message() << key << "=" << value);
      const std::pair<const char*, const char*> place[] = {
          {"left", "1500"}, {"Top", "1500"}, {"width", "9000"}, {"height", "6000"}};
      for (const auto& [name, twips] : place) SaveSetting("VXAStudioQuindle", "InsertPromptFormInfo", name, twips);
      SaveSetting("VXAStudioQuindle", "InsertPromptFormInfo", key, value);
      seam->clear();
      frmInsertPrompt& window = openInsertWindow();
      QApplication::processEvents();
      const QRect outer = window.frameGeometry();
      EXPECT_EQ(outer.size(), QSize(QString(key) == "width" ? design.width() : stored.width(),
                                    QString(key) == "height" ? design.height() : stored.height()));
      EXPECT_TRUE(area.contains(outer));
      EXPECT_TRUE(seam->messages().isEmpty()) << seam->messages().join("\n").toStdString();
      window.close();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      ASSERT_EQ(insertPromptWindow(), nullptr);
    }
  }
}

// A list that cannot take the wording (a folder stands in its place) makes
// Save fail after the wave went up: the wave is taken off again, and the
// dialog comes back with the name, the wording and the rendered wave, so
// the next Save, once the list is there, stores them all.
TEST_F(NewPromptTest, AFailedSaveBringsTheDialogBackAndTheNextSaveStoresWhatWasTyped) {
  rightPressOn(lineStarting(phrase(), "AddPrompt( \"Hello\" );"), "Hello");
  frmInsertPrompt& window = openInsertWindow();
  const QByteArray list = bytesOf(kNumbered + "/prompt.ini");
  QByteArray rendered;
  auto shownAgain = [&](QWidget* shown) {
    seam->setAcknowledgeNotices(false);
    auto* dialog = qobject_cast<frmCreateNewPrompt*>(shown);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(seam->messages().contains(prompts::kListNotFetchedText + kNumbered + "/prompt.ini"))
        << seam->messages().join("|").toStdString();
    EXPECT_FALSE(QFile::exists(kNumbered + "/NumberedENU021.wav"));
    EXPECT_EQ(dialog->txtReadableName()->text(), "Kept");
    EXPECT_EQ(dialog->txtPromptText()->toPlainText(), "Kept words.");
    EXPECT_EQ(dialog->txtTTSText()->toPlainText(), "Kept, spoken.");
    EXPECT_EQ(bytesOf(dialog->strLocalPromptPath), rendered);
    EXPECT_EQ(dialog->txtWavFileName()->text(), "NumberedENU021.wav");
    ASSERT_TRUE(QDir(kNumbered + "/prompt.ini").removeRecursively());
    writeBytes(kNumbered + "/prompt.ini", list);
    buttonOf(dialog, "cmdSave")->click();
  };
  answerChooser("Numbered");
  seam->answerForm([&](QWidget* shown) {
    auto* dialog = qobject_cast<frmCreateNewPrompt*>(shown);
    ASSERT_NE(dialog, nullptr);
    dialog->txtReadableName()->setText("Kept");
    dialog->txtPromptText()->setPlainText("Kept words.");
    dialog->txtTTSText()->setPlainText("Kept, spoken.");
    buttonOf(dialog, "cmdTTS")->click();
    rendered = bytesOf(dialog->strLocalPromptPath);
    ASSERT_TRUE(rendered.startsWith("RIFF"));
    ASSERT_TRUE(QFile::remove(kNumbered + "/prompt.ini"));
    ASSERT_TRUE(QDir().mkpath(kNumbered + "/prompt.ini"));
    // The transfer's own notices come with the refusal.
    seam->setAcknowledgeNotices(true);
    buttonOf(dialog, "cmdSave")->click();
    seam->answerForm(shownAgain);
  });
  buttonOf(&window, "cmdCreateNew")->click();
  EXPECT_TRUE(seam->allAnswersUsed());
  EXPECT_EQ(bytesOf(kNumbered + "/NumberedENU021.wav"), rendered);
  EXPECT_TRUE(bytesOf(kNumbered + "/prompt.ini").endsWith("[NumberedENU021]\nText=Kept words.\n"));
  EXPECT_GE(lineStarting(phrase(), "Kept = NumberedENU021"), 0);
}

// Wordings go into the 8-bit list as typed, or are refused before any
// speech, naming what the list cannot hold; a wording an option parser
// would take for its own is spoken by the real program all the same.
TEST_F(NewPromptTest, AWordingIsStoredAsTypedOrRefusedNamingTheCharacters) {
  rightPressOn(lineStarting(phrase(), "AddPrompt( \"Hello\" );"), "Hello");
  frmInsertPrompt& window = openInsertWindow();
  const QString typed = QString("Gr\u00fc\u00dfe aus K\u00f6ln \u20ac5 \u201cquoted\u201d ");
  answerChooser("Numbered");
  seam->answerForm([&](QWidget* shown) {
    auto* dialog = qobject_cast<frmCreateNewPrompt*>(shown);
    ASSERT_NE(dialog, nullptr);
    dialog->txtReadableName()->setText(QString("Gr\u00fc\u00dfe"));
    const std::pair<QString, QString> refused[] = {
        {"\u0645\u0631\u062d\u0628\u0627 \u0628\u0643\u0645",
         "\"\u0645\" (U+0645), \"\u0631\" (U+0631), \"\u062d\" (U+062D), \"\u0628\" (U+0628), \"\u0627\" (U+0627), "
         "\"\u0643\" (U+0643)"},
        {"Gr\u00fc\u00dfe aus K\u00f6ln \u2713 \u20ac5", "\"\u2713\" (U+2713)"},
        {"\U0001F600 grin", "\"\U0001F600\" (U+1F600)"}};
    for (const auto& [wording, missing] : refused) {
      dialog->txtPromptText()->setPlainText(wording);
      seam->answerMessage(Answer::OK, prompts::kWordingCodePageText + missing);
      buttonOf(dialog, "cmdTTS")->click();
      EXPECT_TRUE(dialog->strLocalPromptPath.isEmpty());
    }
    dialog->txtPromptText()->setPlainText(typed);
    dialog->txtTTSText()->setPlainText("-qmljsdebugger=port:3768");
    buttonOf(dialog, "cmdTTS")->click();
    EXPECT_TRUE(bytesOf(dialog->strLocalPromptPath).startsWith("RIFF"));
    buttonOf(dialog, "cmdSave")->click();
  });
  buttonOf(&window, "cmdCreateNew")->click();
  EXPECT_TRUE(seam->allAnswersUsed());
  const QByteArray list = bytesOf(kNumbered + "/prompt.ini");
  EXPECT_TRUE(list.endsWith("[NumberedENU021]\nText=\"Gr\xfc\xdf" "e aus K\xf6ln \x80" "5 \x93quoted\x94 \"\n"))
      << list.constData();
  EXPECT_EQ(ini::readValue(kNumbered + "/prompt.ini", "NumberedENU021", "Text"), typed);
  EXPECT_GE(lineStarting(phrase(), QString("Gr\u00fc\u00dfe = NumberedENU021")), 0);
}

// The [Main] Path of a phrase server saved from the editor (UTF-8) names the
// folder as typed; a directory the 8-bit list cannot name its waves after
// is refused before anything is made on the server.
TEST_F(NewPromptTest, ThePromptDirectoryIsReadAsTheEditorSavedIt) {
  const QString umlaut = QString("Gr\u00fc\u00dfe");
  const QString arabic = QString("\u0645\u0631\u062d\u0628\u0627");
  auto setPath = [&](const QString& value) {
    const int line = lineStarting(phrase(), "Path = ");
    ASSERT_GE(line, 0);
    const QString text = phrase().text();
    QStringList lines = text.split("\n");
    lines[line] = "Path = " + value + (lines[line].endsWith('\r') ? "\r" : "");
    phrase().setText(lines.join("\n"), true);
    seam->setAcknowledgeNotices(true);
    ASSERT_TRUE(form1().editing().saving().SaveFile());
    seam->setAcknowledgeNotices(false);
    seam->clear();
    ASSERT_TRUE(bytesOf(kPhrase).contains(("Path = " + value).toUtf8()));
  };
  rightPressOn(lineStarting(phrase(), "AddPrompt( \"Hello\" );"), "Hello");
  setPath(umlaut);
  frmInsertPrompt* window = &openInsertWindow();
  seam->answerForm([&](QWidget* shown) {
    auto* dialog = qobject_cast<frmCreateNewPrompt*>(shown);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->txtFullWAVPath()->text(), kPcm + umlaut);
    EXPECT_EQ(dialog->txtWavFileName()->text(), umlaut + "ENU001.wav");
    buttonOf(dialog, "cmdCancel")->click();
  });
  buttonOf(window, "cmdCreateNew")->click();
  EXPECT_TRUE(QDir(kPcm + umlaut).exists());
  // Never the UTF-8 bytes read as 8-bit characters.
  for (const QString& name : QDir(kPcm).entryList(QDir::Dirs)) EXPECT_FALSE(name.contains(QChar(0xC3))) << name.toStdString();
  QDir(kPcm + umlaut).removeRecursively();

  setPath(arabic);
  seam->answerMessage(Answer::OK, prompts::kDirectoryCodePageText + "\"\u0645\" (U+0645), \"\u0631\" (U+0631), "
                                  "\"\u062d\" (U+062D), \"\u0628\" (U+0628), \"\u0627\" (U+0627)");
  buttonOf(window, "cmdCreateNew")->click();
  EXPECT_TRUE(seam->formsShown().isEmpty());
  EXPECT_FALSE(QDir(kPcm + arabic).exists());
}

// Create New on another phrase server's tab would put that file's prompt
// into the compiled phrase server's folder: it is refused, and nothing is
// made or changed.
TEST_F(NewPromptTest, CreateNewOnAnotherPhraseServersTabIsRefused) {
  const QString common = test::kTui + "Common_ENU.ps";
  const QByteArray commonBytes = bytesOf(common);
  int line = 0;
  form1().editing().extras().OpenNewBonusTab(common, line, true);
  ASSERT_EQ(tabs().serverPath(tabs().selectedTab()), common);
  CodeEditor* commonEditor = form1().editing().activeEditor();
  ASSERT_NE(commonEditor, nullptr);
  const QString commonText = commonEditor->text();
  press(*commonEditor, 0, 0, Qt::RightButton);
  menu().mnuPopupCodePage->hide();
  frmInsertPrompt& window = openInsertWindow();
  seam->answerMessage(Answer::OK, kOtherPhraseServerText.arg(kPhrase, common));
  buttonOf(&window, "cmdCreateNew")->click();
  EXPECT_TRUE(seam->formsShown().isEmpty());
  EXPECT_EQ(commonEditor->text(), commonText);
  EXPECT_EQ(bytesOf(common), commonBytes);
  EXPECT_FALSE(QDir(kRecordings).exists());
}
