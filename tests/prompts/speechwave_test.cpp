// The spoken wave of a new prompt: only a real wave comes back, and the
// earlier one is gone first, so a failed run never offers a stale wave. The
// text reaches the program as data, and every way of getting no wave names
// the program and why.
#include "prompts/SpeechWave.h"
#include "support/scriptedinteraction.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <cerrno>

using namespace vxa;
using namespace vxa::prompts;

namespace {

// A stand-in for the text-to-speech program that writes what it is told.
void writeSpeaker(const QString& folder, const QByteArray& script, bool executable = true) {
  QFile file(folder + "/Voicelet");
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write("#!/bin/sh\n" + script);
  file.close();
  file.setPermissions(executable ? QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                 : QFile::ReadOwner | QFile::WriteOwner);
}

// Writes its arguments after a wave header, one a line.
const QByteArray kEchoingSpeaker =
    "{ printf 'RIFF....WAVEfmt '; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } "
    "> \"$(dirname \"$0\")/tmpTTSWav.wav\"\n";

QByteArray bytesOf(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const auto kAlways = [] { return true; };
constexpr int kLimit = 60000;

}  // namespace

TEST(SpeechWave, OnlyAWaveIsOfferedAndAnEarlierOneNeverStandsIn) {
  test::ScopedScriptedInteraction seam;
  QTemporaryDir folder;
  const QString wave = folder.filePath("tmpTTSWav.wav");

  // The program's wave comes back.
  writeSpeaker(folder.path(), kEchoingSpeaker);
  EXPECT_EQ(strRenderSpeechWave(folder.path(), "two words; $(id)", kLimit, kAlways), wave);
  EXPECT_TRUE(bytesOf(wave).endsWith("two words; $(id)\n"));

  // A program that writes no wave: the earlier wave is not offered again.
  writeSpeaker(folder.path(), "echo not a wave > \"$(dirname \"$0\")/tmpTTSWav.txt\"\n");
  seam->answerMessage(Answer::OK, kNoSpeechWaveText + wave);
  EXPECT_EQ(strRenderSpeechWave(folder.path(), "again", kLimit, kAlways), "");
  EXPECT_FALSE(QFile::exists(wave));
  // One that writes something else under the wave's name.
  writeSpeaker(folder.path(), "echo not a wave > \"$(dirname \"$0\")/tmpTTSWav.wav\"\n");
  seam->answerMessage(Answer::OK, kNoSpeechWaveText + wave);
  EXPECT_EQ(strRenderSpeechWave(folder.path(), "again", kLimit, kAlways), "");
}

// Texts that an option parser would take for its own arrive whole, after
// "--", as the one text argument.
TEST(SpeechWave, TheTextArrivesAsDataAfterTheEndOfOptions) {
  test::ScopedScriptedInteraction seam;
  QTemporaryDir folder;
  writeSpeaker(folder.path(), kEchoingSpeaker);
  const QString texts[] = {"-qmljsdebugger=port:3768", "--help", "-platform offscreen", "--", "-",
                           "-w /tmp/elsewhere.wav", "Gr\u00fc\u00dfe aus K\u00f6ln \u2713 \u20ac5",
                           "\u0645\u0631\u062d\u0628\u0627 \U0001F600", "two\nlines"};
  for (const QString& text : texts) {
    SCOPED_TRACE(text.toStdString());
    const QString wave = strRenderSpeechWave(folder.path(), text, kLimit, kAlways);
    ASSERT_FALSE(wave.isEmpty());
    EXPECT_EQ(bytesOf(wave), "RIFF....WAVEfmt --\n" + text.toUtf8() + "\n");
  }
}

TEST(SpeechWave, EachWayOfGettingNoWaveNamesTheProgramAndWhy) {
  test::ScopedScriptedInteraction seam;
  QTemporaryDir folder;
  const QString program = folder.filePath("Voicelet");

  // Missing, then there but not runnable.
  seam->answerMessage(Answer::OK, kSpeechProgramMissingText + program);
  EXPECT_EQ(strRenderSpeechWave(folder.path(), "Hello", kLimit, kAlways), "");
  writeSpeaker(folder.path(), kEchoingSpeaker, false);
  seam->answerMessage(Answer::OK, kSpeechProgramNotRunnableText + program);
  EXPECT_EQ(strRenderSpeechWave(folder.path(), "Hello", kLimit, kAlways), "");

  // Texts it cannot be given are refused before anything starts.
  writeSpeaker(folder.path(), "touch \"$(dirname \"$0\")/started\"\n" + kEchoingSpeaker);
  const QString tooLong(144000, u'a');
  seam->answerMessage(Answer::OK, kSpeechTextTooLongText.arg(144000).arg(11999));
  EXPECT_EQ(strRenderSpeechWave(folder.path(), tooLong, kLimit, kAlways), "");
  seam->answerMessage(Answer::OK, kSpeechTextControlText + "U+0000");
  EXPECT_EQ(strRenderSpeechWave(folder.path(), QString("a") + QChar(0) + "b", kLimit, kAlways), "");
  EXPECT_FALSE(QFile::exists(folder.filePath("started")));
  // The longest text it takes goes through.
  EXPECT_FALSE(strRenderSpeechWave(folder.path(), QString(11999, u'a'), kLimit, kAlways).isEmpty());
}

// A program that never ends is ended at the time limit, with a message
// that says so, or at once and silently when the caller stops waiting (the
// dialog's Cancel); no wave is offered and no program is left running.
TEST(SpeechWave, AProgramThatNeverEndsIsEndedByTheLimitOrTheCaller) {
  test::ScopedScriptedInteraction seam;
  QTemporaryDir folder;
  const QString pidFile = folder.filePath("voicelet.pid");
  writeSpeaker(folder.path(), "echo $$ > '" + pidFile.toUtf8() + "'\nprintf 'RIFF....WAVEfmt half' > \"$(dirname \"$0\")/tmpTTSWav.wav\"\nexec sleep 1000\n");
  // It was ended and reaped: its id names no process.
  auto endedProgram = [&] {
    const pid_t pid = bytesOf(pidFile).trimmed().toInt();
    return pid > 0 && ::kill(pid, 0) == -1 && errno == ESRCH;
  };

  seam->answerMessage(Answer::OK, kSpeechTimeLimitText.arg(1));
  EXPECT_EQ(strRenderSpeechWave(folder.path(), "Hello", 1000, kAlways), "");
  // On a busy machine the limit may come before the program wrote its id.
  if (QFile::exists(pidFile)) EXPECT_TRUE(endedProgram());
  EXPECT_FALSE(QFile::exists(folder.filePath("tmpTTSWav.wav")));
  EXPECT_TRUE(seam->allAnswersUsed());

  // The caller stops once the program has started: no message.
  QFile::remove(pidFile);
  int asked = 0;
  EXPECT_EQ(strRenderSpeechWave(folder.path(), "Hello", kLimit, [&] {
              ++asked;
              return !QFile::exists(pidFile);
            }),
            "");
  EXPECT_GE(asked, 1);
  EXPECT_TRUE(endedProgram());
  EXPECT_FALSE(QFile::exists(folder.filePath("tmpTTSWav.wav")));
}
