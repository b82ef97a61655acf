// A phrase of the sample phrase server run against the test server: the
// program is assembled from the compiled phrase server and the editor text,
// prompts are looked up and fetched over SFTP, and the joined wave is handed
// to the player (replaced through the process seam). Without the server
// these tests skip.
#include "phrasetester/PhraseRun.h"
#include "phrasetester/PhraseTester.h"
#include "platform/grid.h"
#include "platform/process.h"
#include "platform/sftpclient.h"
#include "remote/ServerFiles.h"
#include "remote/frmSFTPDebug.h"
#include "remote/ProgramSftpService.h"
#include "scriptmodel/ScriptModel.h"
#include "support/scriptedinteraction.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vxa {
namespace {

using namespace phrasetester;

// The phrase-server source is compiled from the kTui folder, and prompts are looked up under
// kPromptFolder.
const QString kTui = QStringLiteral("/opt/quarnel/sombreline/share/tui");
const QString kPromptFolder = QStringLiteral("/opt/quarnel/sombreline/share/prompts/ENU/PCM");

// Helpers really run; a program the user would see (the player) is recorded.
class PlayerRecorder : public ProcessStarter {
public:
  // Wraps the starter that was in place. start and wait go through to it, so helper programs
  // really run and are waited on.
  explicit PlayerRecorder(std::shared_ptr<ProcessStarter> real) : real_(std::move(real)) {}
  QList<QStringList> played;
  qint64 start(const QString& p, const QStringList& a) override { return real_->start(p, a); }
  // A detached start stands for the player: the program and its arguments are recorded, nothing is
  // launched, and a fixed id of 1 is returned.
  qint64 startDetached(const QString& p, const QStringList& a) override {
    played << (QStringList{p} + a);
    return 1;
  }
  bool wait(qint64 id, int ms) override { return real_->wait(id, ms); }
  // Opening a document always reports failure, so nothing is shown on the desktop.
  bool openDocument(const QString&) override { return false; }

private:
  std::shared_ptr<ProcessStarter> real_;
};

double soxSeconds(const QString& wave) {
  QProcess soxi;
  soxi.start("soxi", {"-D", wave});
  soxi.waitForFinished();
  return soxi.readAllStandardOutput().trimmed().toDouble();
}

// An unreadable file gives an empty list. Splitting on '\n' alone leaves any '\r' at the end of
// each line.
QStringList fileLines(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll()).split('\n');
}

class PhraseRunRemoteTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Without the server's address in the environment, every test here is skipped.
    if (qEnvironmentVariableIsEmpty("VXA_TEST_SSH_HOST"))
      GTEST_SKIP() << "VXA_TEST_SSH_HOST is not set: run inside testserver/with-server";
    SshEndpoint endpoint;
    endpoint.host = qEnvironmentVariable("VXA_TEST_SSH_HOST");
    endpoint.port = qEnvironmentVariableIntValue("VXA_TEST_SSH_PORT");
    // The port falls back to 22 when the variable is unset or is not a number.
    if (endpoint.port == 0) endpoint.port = 22;
    endpoint.user = qEnvironmentVariable("VXA_TEST_SSH_USER");
    endpoint.password = qEnvironmentVariable("VXA_TEST_SSH_PASSWORD");
    // Both services are unloaded first, so the connection opened here is a fresh one. TearDown
    // unloads them again.
    unloadSftpService();
    unloadSftpDebug();
    // The host-key callback accepts every key the server offers.
    ASSERT_TRUE(sftpService().SftpClient().open(endpoint, [](const HostKeyCheck&) { return true; }));
    // Local copies left from earlier tests are dropped, so prompts are fetched again.
    serverMirror().FlushLocalFiles();

    // The phrase server compiled as the server compiles it.
    const QString xml = work_.filePath("MainMenu_ENU.xml");
    QProcess compile;
    compile.start("/opt/quarnel/sombreline/bin/sombreline-compile",
                  {"--prompts", kPromptFolder, "--xml", xml, "--err", work_.filePath("err.txt"),
                   kTui + "/MainMenu_ENU.ps"});
    // Only the finish of the compiler is checked, not its exit code. The loaded XML must still
    // contain a Script element.
    ASSERT_TRUE(compile.waitForFinished());
    model_.LoadPhraseServerXMLData(xml, false);
    ASSERT_TRUE(model_.xmlDocPhrase.child("Script"));

    // setProcessStarter returns the starter it replaces. The recorder wraps that starter, and
    // TearDown puts it back.
    previous_ = setProcessStarter(nullptr);
    recorder_ = std::make_shared<PlayerRecorder>(previous_);
    setProcessStarter(recorder_);

    setUpPropertyBagColumns(props_);
    // The tools run from the built program folder and write into it.
    savedProgramFolder_ = qgetenv("VXA_PROGRAM_FOLDER");
    qputenv("VXA_PROGRAM_FOLDER", VXA_BUILD_PROGRAM_DIR);
    tester_ = std::make_unique<PhraseTester>(
        props_, TesterServices{.files = &sftpServerFiles(),
                               .model = &model_,
                               .programFolder = QStringLiteral(VXA_BUILD_PROGRAM_DIR),
                               .askDate = [](const QString&) { return QDateTime::currentDateTime(); },
                               .output = [this](const QString& t, qint64 c) { output_ << QPair<QString, qint64>(t, c); },
                               .clearOutput = [this] { output_.clear(); },
                               .immediateWindow = [] {}});

    ProgramInputs inputs;
    inputs.phraseXml = &model_.xmlDocPhrase;
    // "welcome" differs from Welcome only in case. The tests expect three entries, so it does not
    // add a second one.
    for (const char* phrase : {"Welcome", "PlayBalance", "OrderStatus", "welcome"})
      inputs.states << StateEntry{"PlayPhrase", phrase, phrase, {}, {}};
    inputs.editorLines = [](const QString& path) -> std::optional<QStringList> { return fileLines(path); };
    // The header is copied from the server into a local file and read from there; a copy that
    // cannot be opened gives nullopt.
    inputs.headerText = [] () -> std::optional<QString> {
      const QString local = sftpServerFiles().strOpenRemoteFileLocally(kHeaderServerPath, true, true);
      QFile file(local);
      if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
      return QString::fromUtf8(file.readAll());
    };
    // Loading assembles the program here, so every test starts with the phrases already in the
    // engine.
    tester_->load(inputs);
  }
  void TearDown() override {
    if (!savedProgramFolder_.isEmpty()) qputenv("VXA_PROGRAM_FOLDER", savedProgramFolder_);
    if (previous_) setProcessStarter(previous_);
    unloadSftpService();
    unloadSftpDebug();
  }

  QByteArray savedProgramFolder_;
  QTemporaryDir work_;
  ScriptModel model_;
  Grid props_;
  test::ScopedScriptedInteraction seam_;
  std::shared_ptr<ProcessStarter> previous_;
  std::shared_ptr<PlayerRecorder> recorder_;
  std::unique_ptr<PhraseTester> tester_;
  QList<QPair<QString, qint64>> output_;
};

TEST_F(PhraseRunRemoteTest, APhraseSpeaksQueuesServerWavesAndPlaysOneJoinedWave) {
  EXPECT_EQ(tester_->entries(), (QList<ProgramEntry>{{"Welcome", true}, {"PlayBalance", true}, {"OrderStatus", true}}));
  // Queued before play for the question the phrase asks; allAnswersUsed then shows that the
  // question was asked.
  seam_->answerInput(QString("42"));
  ASSERT_EQ(tester_->play({"PlayBalance", true}, false), PhraseTester::RunEnd::Played);
  EXPECT_TRUE(seam_->allAnswersUsed());
  ASSERT_FALSE(output_.isEmpty());
  EXPECT_EQ(output_[0], (QPair<QString, qint64>("Your balance is", kBlue))) << output_[0].first.toStdString();
  // BalanceIs, then one digit prompt per digit (the digit prompts are not
  // on the sample server, so only the first is queued).
  ASSERT_GE(tester_->queue().size(), 1);
  // The first queued wave is the prompt's server path, marked as not local.
  EXPECT_EQ(tester_->queue()[0], (QueuedWave{kPromptFolder + "/Menus/MenusENU003.wav", false}));
  // Exactly one detached start, the player, whose last argument is the joined wave.
  ASSERT_EQ(recorder_->played.size(), 1);
  const QString joined = recorder_->played[0].last();
  EXPECT_EQ(joined, tester_->joinedWave());
  EXPECT_TRUE(isWaveFile(joined));
  // The joined length must equal, within 10 ms, the summed lengths of the local copies of the
  // queued parts, so the join neither drops nor pads audio.
  double parts = 0;
  for (const QueuedWave& w : tester_->queue()) parts += soxSeconds(sftpServerFiles().strGetLocalPathFromRemotePath(w.path));
  EXPECT_NEAR(soxSeconds(joined), parts, 0.01);
}

TEST_F(PhraseRunRemoteTest, ErrorsAreLoggedRedAndNoPlaybackKeepsTheQueue) {
  // OrderStatus asks a yes/no question and gets Yes. With the second argument true, the run ends
  // as NoPlayback.
  seam_->answerMessage(Answer::Yes, "OrderShipped: Yes=TRUE, No=False");
  EXPECT_EQ(tester_->play({"OrderStatus", true}, true), PhraseTester::RunEnd::NoPlayback);
  // The queued wave stays, and the player was never started.
  EXPECT_EQ(tester_->queue().size(), 1);
  EXPECT_TRUE(recorder_->played.isEmpty());
  // An unknown phrase writes one line, in red, that starts with the error prefix; it is the only
  // line in the output.
  EXPECT_EQ(tester_->play({"NoSuchPhrase", true}, true), PhraseTester::RunEnd::NoPlayback);
  ASSERT_EQ(output_.size(), 1);
  EXPECT_TRUE(output_[0].first.startsWith(kScriptErrorPrefix));
  EXPECT_EQ(output_[0].second, kRed);
}

// AddTTS renders through Voicelet into a real wave that joins the queue; a
// player that cannot be found is named to the user.
TEST_F(PhraseRunRemoteTest, SpeechIsRenderedAndAMissingPlayerIsReported) {
  // The real starter goes back in, so launching the player is really attempted and fails.
  setProcessStarter(previous_);
  tester_->wavePlayer = "no-such-wave-player";
  // Speak is added to the engine directly, without going through the editor text.
  ASSERT_TRUE(tester_->engine().addCode("function Speak() { AddTTS('Hello caller'); AddPrompt('BalanceIs'); }"));
  // The missing player is named in a message box, yet the run still ends as Played.
  seam_->answerMessage(Answer::OK, kNoPlayerText + "no-such-wave-player");
  ASSERT_EQ(tester_->play({"Speak", true}, false), PhraseTester::RunEnd::Played);
  // The rendered speech is queued first, as a local file lasting over half a second, and the
  // prompt follows it.
  ASSERT_EQ(tester_->queue().size(), 2);
  EXPECT_TRUE(tester_->queue()[0].local);
  EXPECT_TRUE(isWaveFile(tester_->queue()[0].path)) << tester_->queue()[0].path.toStdString();
  EXPECT_GT(soxSeconds(tester_->queue()[0].path), 0.5);
}

}  // namespace
}  // namespace vxa
