// Voicelet and Splicewell, the outside programs of the tester, as built
// into the program folder.
#include "phrasetester/PhraseRun.h"
#include "remote/testserver_env.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace vxa::phrasetester;

namespace {

const QString kProgramDir = QStringLiteral(VXA_BUILD_PROGRAM_DIR);

int runTool(const QString& name, const QStringList& args, const QString& programFolder = {}) {
  QProcess p;
  if (!programFolder.isEmpty()) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VXA_PROGRAM_FOLDER", programFolder);
    p.setProcessEnvironment(env);
  }
  p.start(kProgramDir + "/" + name, args);
  if (!p.waitForFinished(60000)) return -1;
  return p.exitCode();
}

double seconds(const QString& wave) {
  QProcess soxi;
  soxi.start("soxi", {"-D", wave});
  soxi.waitForFinished();
  return soxi.readAllStandardOutput().trimmed().toDouble();
}

void tone(const QString& path, const char* rate, const char* length) {
  QProcess sox;
  sox.start("sox", {"-n", "-r", rate, "-c", "1", "-b", "16", path, "synth", length, "sine", "440"});
  ASSERT_TRUE(sox.waitForFinished());
  ASSERT_EQ(sox.exitCode(), 0);
}

TEST(Tools, VoiceletRendersTheTextAsOneArgument) {
  QTemporaryDir folder;
  const QString text = "-w /tmp/pwned.wav; $(touch pwned) \"quoted\"";
  EXPECT_EQ(runTool(kVoiceletName, voiceletArguments(text), folder.path()), 0);
  const QString wave = folder.path() + "/tmpTTSWav.wav";
  EXPECT_TRUE(isWaveFile(wave));
  EXPECT_GT(seconds(wave), 0.5);
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList({"tmpTTSWav.wav"}));
}

TEST(Tools, SplicewellJoinsMixedRatesInOrder) {
  QTemporaryDir folder;
  const QString a = folder.filePath("a.wav"), b = folder.filePath("b b.wav"), out = folder.filePath("out.wav");
  tone(a, "8000", "0.2");
  tone(b, "22050", "0.3");
  ASSERT_EQ(runTool(kSplicewellName, splicewellArguments({a, b, a}, out)), 0);
  EXPECT_NEAR(seconds(out), 0.7, 0.01);
}

// Inputs that sox would treat as a command or a pattern never reach it.
TEST(Tools, SplicewellRefusesWhatIsNoFile) {
  QTemporaryDir folder;
  const QString a = folder.filePath("a.wav"), out = folder.filePath("out.wav");
  tone(a, "8000", "0.2");
  for (const QString& bad : {QString("|touch %1").arg(folder.filePath("pwned")), QString("a.wav"),
                             folder.filePath("*.wav"), folder.filePath("missing.wav")}) {
    EXPECT_NE(runTool(kSplicewellName, splicewellArguments({a, bad}, out)), 0) << bad.toStdString();
    EXPECT_FALSE(QFile::exists(out));
  }
  EXPECT_FALSE(QFile::exists(folder.filePath("pwned")));
}

}  // namespace

namespace {

// The tools' waves on a full and on a read-only disk (real tmpfs mounts in
// the test server's mount namespace): the tool fails, and no part of a
// wave is left where the tester would play it.
TEST(Tools, AWaveThatCannotBeWrittenWholeIsAFailureAndLeavesNothing) {
  if (!vxa::test::testServerEnv()) GTEST_SKIP() << "needs the test server's mount namespace";
  QTemporaryDir inputs;
  const QString a = inputs.filePath("a.wav");
  tone(a, "8000", "2");
  const struct {
    const char* name;
    std::function<int(const QString& folder)> run;
    const char* output;
  } tools[] = {
      {"Voicelet", [](const QString& folder) {
         return runTool(kVoiceletName, voiceletArguments(QString("a long enough text to fill a wave ").repeated(20)),
                        folder);
       },
       "tmpTTSWav.wav"},
      {"Splicewell", [&](const QString& folder) {
         return runTool(kSplicewellName, splicewellArguments({a, a, a}, folder + "/out.wav"));
       },
       "out.wav"},
  };
  for (const auto& tool : tools) {
    for (const bool readOnly : {false, true}) {
      SCOPED_TRACE(std::string(tool.name) + (readOnly ? ", read-only disk" : ", full disk"));
      QTemporaryDir base;
      const QString folder = base.filePath("disk");
      ASSERT_TRUE(vxa::test::mountSmallDisk(folder, 64));
      auto unmount = qScopeGuard([&] { vxa::test::unmountDisk(folder); });
      if (readOnly)
        ASSERT_EQ(QProcess::execute("mount", {"-o", "remount,ro", folder}), 0);
      else
        ASSERT_TRUE(vxa::test::fillDisk(folder));
      EXPECT_NE(tool.run(folder), 0);
      EXPECT_FALSE(QFile::exists(folder + "/" + tool.output));
    }
  }
}

}  // namespace
