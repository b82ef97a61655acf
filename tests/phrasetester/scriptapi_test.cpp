#include "fakehost.h"
#include "phrasetester/classMyExts.h"
#include "support/scriptedinteraction.h"

#include <QFileInfo>
#include <cmath>
#include <gtest/gtest.h>

using namespace vxa;
using namespace vxa::phrasetester;
using vxa::test::FakeHost;
using vxa::test::LoggedLine;

namespace {

// The script object inside the engine as the tester sets it up, with the
// sample server's header loaded.
struct ScriptApi : ::testing::Test {
  FakeHost host;
  classMyExts exts{host};
  test::ScopedScriptedInteraction seam;

  void SetUp() override {
    QFile header(QStringLiteral(VXA_SOURCE_DIR "/testserver/samples/tui/ConvProps.vxh"));
    ASSERT_TRUE(header.open(QIODevice::ReadOnly));
    ASSERT_TRUE(host.engine().addCode(QString::fromUtf8(header.readAll())));
    host.local().addObject("Blah", &exts, true);
  }
  void run(const QString& statement) { host.engine().executeStatement(statement); }
  QStringList texts() const {
    QStringList t;
    for (const LoggedLine& l : host.lines) t << l.text;
    return t;
  }
};

TEST_F(ScriptApi, AddPromptLogsWordingAndQueuesServerWaves) {
  const QString wave = "/opt/quarnel/sombreline/share/prompts/ENU/PCM/Greetings/GreetingsENU001.wav";
  const QString built = "/opt/quarnel/sombreline/share/prompts/ENU/PCM/Menus/Extra.wav";
  host.prompts.insert("Welcome", {wave, "Welcome to Quarnel."});
  host.serverFiles = {wave, built};
  run("AddPrompt('Welcome'); AddPrompt('/opt/quarnel/Sombreline/share/prompts/ENU/PCM/Menus/Extra.wav');"
      "AddPrompt('nothing');");
  EXPECT_EQ(host.lines, (QList<LoggedLine>{{"Welcome to Quarnel.", kBlue},
                                           {kConstructedPathText, kBlue},
                                           {"", kBlue}}));
  EXPECT_EQ(host.queue, (QList<QueuedWave>{{wave, false}, {built, false}}));

  host.lines.clear();
  host.lang = "jpn";
  exts.bDebug = true;
  run("AddPrompt('Welcome')");
  EXPECT_EQ(texts(), QStringList({"Prompt Name = Welcome", "Path = " + wave, "Text = Welcome to Quarnel.", " ",
                                  "****"}));
}

TEST_F(ScriptApi, DummyWavesByName) {
  struct Case {
    const char* name;
    const char* object;
    const char* variant;
  } cases[] = {
      {"subject", "DummySubject.wav", "DummyAudioRecording.wav"},
      {" SUBJECT", "", "DummySubject.wav"},  // AddVariant trims; AddObject does not
      {"GREETING", "", "DummyGreeting.wav"},
      {" question ", "", "DummyInterviewQuestion.wav"},
      {"VoiceName", "DummyVoiceName.wav", "DummyVoiceName.wav"},
      {"other", "", "DummyAudioRecording.wav"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dummyWaveForObject(c.name), c.object) << c.name;
    if (QString(c.name) != " SUBJECT") EXPECT_EQ(dummyWaveForVariant(c.name), c.variant) << c.name;
  }
  EXPECT_EQ(dummyWaveForVariant(" SUBJECT"), "DummyAudioRecording.wav");
  run("AddObject('GREETING')");
  EXPECT_EQ(host.lines, (QList<LoggedLine>{{"AddOject=", kBlue}}));
  EXPECT_EQ(host.queue, (QList<QueuedWave>{{"", true}}));
}

TEST_F(ScriptApi, AddTTSNumbersWavesAndNeverReusesAStaleRender) {
  run("AddTTS('one'); AddTTS('two')");
  const QString folder = host.folder.path() + "/tmpTTSWAVs/";
  ASSERT_EQ(host.queue.size(), 2);
  EXPECT_EQ(host.queue[1].path, folder + "TMPTTSWAV1.wav");
  EXPECT_EQ(host.lines[0].text, "[ADD TTS] one --> " + folder + "TMPTTSWAV0.wav");
  host.speechWorks = false;
  EXPECT_TRUE(host.engine().eval("AddTTS('three')").toBool());
  EXPECT_FALSE(QFileInfo::exists(folder + "TMPTTSWAV2.wav"));  // no copy of "two"
  EXPECT_EQ(host.queue.size(), 3);
  EXPECT_FALSE(host.engine().eval("AddTTS('')").toBool());
  EXPECT_EQ(host.spoken, QStringList({"one", "two", "three"}));
}

// Numbers and spelled text reach the header's functions as data, never as code.
TEST_F(ScriptApi, AddNumberAndSpelledStringPassDataNotCode) {
  ASSERT_TRUE(host.engine().addCode("var got = []; function Add_Number(n) { got.push(typeof n + ':' + n); }"
                                    "function SpellString(s) { got.push(s); }"));
  run("AddNumber('42'); AddNumber('x'); AddNumber('1); got.push(\"pwned\"'); AddSpelledString('a\"b\\\\c')");
  EXPECT_EQ(host.engine().eval("got.join('|')").toString(),
            "number:42|string:x|string:1); got.push(\"pwned\"|a\"b\\c");
}

TEST_F(ScriptApi, PropertyRequestsAskOnceAndFillTheBag) {
  seam->answerInput(QString("12abc"));
  seam->answerMessage(Answer::OK, "Invalid input for GetPropLong");
  seam->answerInput(QString("2.5"));
  EXPECT_EQ(host.engine().eval("GetPropLong('Balance', 5)").toInt(), 2);
  EXPECT_EQ(host.bag().strGetPropString("Balance"), "2.5");
  EXPECT_EQ(host.engine().eval("GetPropLong('BALANCE')").toInt(), 2);  // no question now
  seam->answerInput(std::nullopt);
  EXPECT_EQ(host.engine().eval("GetPropString('Caller')").toString(), "");
  EXPECT_TRUE(host.bag().bPropExists("Caller"));
  seam->answerMessage(Answer::No, "Shipped: Yes=TRUE, No=False");
  EXPECT_FALSE(host.engine().eval("GetPropBool('Shipped')").toBool());
  EXPECT_EQ(host.bag().strGetPropString("Shipped"), "0");
  host.date = QDateTime(QDate(1960, 1, 1), QTime(0, 0));
  EXPECT_LT(host.engine().eval("GetPropDate('When')").toNumber(), 0);
  EXPECT_EQ(seam->messages(), QStringList({"Balance: ", "Invalid input for GetPropLong", "Balance: ", "Caller: ",
                                          "Shipped: Yes=TRUE, No=False"}));
  EXPECT_TRUE(seam->allAnswersUsed());

  // A number no Long holds, a NaN among them, is an overflow: the answer is 0.
  host.bag().AddProp("Huge", 1e21, "LONG");
  host.bag().AddProp("NotANumber", std::nan(""), "LONG");
  EXPECT_EQ(host.engine().eval("GetPropLong('Huge')").toInt(), 0);
  EXPECT_EQ(host.engine().eval("GetPropLong('NotANumber')").toInt(), 0);

  host.bag().AddProp("Word", "yes", "BOOLEAN");
  host.bag().AddProp("Word", "yes", "BOOLEAN");
  EXPECT_FALSE(host.engine().eval("GetPropBool('Word')").toBool());  // unreadable: the empty answer
  run("RemoveProp('Balance')");
  EXPECT_FALSE(host.engine().eval("DoesPropExist('Balance')").toBool());
}

TEST_F(ScriptApi, SilentAndResponseTestRequestsAskNothing) {
  exts.bSilent = true;
  EXPECT_EQ(host.engine().eval("GetPropLong('x', 5)").toInt(), 0);
  run("SetPropLong('y', 3); AddPrompt('nothing')");
  EXPECT_TRUE(host.bag().bPropExists("y"));
  EXPECT_TRUE(host.lines.isEmpty());
  exts.bSilent = false;
  host.testMode = true;
  EXPECT_EQ(host.engine().eval("GetPropString('z')").toString(), "");
  EXPECT_EQ(host.engine().eval("GetPropLong('z')").toInt(), 0);
  EXPECT_EQ(texts(), QStringList({kResponseTestMissingText + "z", kResponseTestMissingText + "z"}));
  EXPECT_FALSE(host.bag().bPropExists("z"));
}

TEST_F(ScriptApi, HeaderFunctionsSpeakDatesAndObjects) {
  run("AddObjectPresentation(false, true); AddDate(0)");
  EXPECT_EQ(host.bag().strGetPropString("COPI.City"), "City Name");
  EXPECT_EQ(host.bag().strGetPropString("DateTime"), "0");
  ASSERT_EQ(host.spoken.size(), 2);
  EXPECT_EQ(host.spoken[0], "Object Name");
}

TEST_F(ScriptApi, AHeaderFunctionThatFailsIsReportedWithTheScriptsOwnError) {
  ASSERT_TRUE(host.engine().addCode("function fn_DateTime(a) { noSuchClock(); }"));
  // The description between the brackets is the engine's own wording.
  seam->answerMessageThat(
      Answer::OK,
      testing::AllOf(testing::StartsWith(QStringLiteral("Error %1 (").arg(kScriptErrorUndefinedName).toStdString()),
                     testing::HasSubstr("noSuchClock"),
                     testing::EndsWith(") in procedure AddTime of Class Module classMyExts")));
  run("AddTime(5)");
}

}  // namespace
