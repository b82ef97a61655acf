// The spoken wave of a new prompt: only a real wave comes back, and the
// earlier one is gone first, so a failed run never offers a stale wave.
#include "prompts/SpeechWave.h"
#include "support/scriptedinteraction.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vxa;
using namespace vxa::prompts;

namespace {

// A stand-in for the text-to-speech program that writes what it is told.
void writeSpeaker(const QString& folder, const QByteArray& script) {
  QFile file(folder + "/Voicelet");
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("#!/bin/sh\n" + script);
  file.close();
  file.setPermissions(file.permissions() | QFile::ExeOwner);
}

}  // namespace

TEST(SpeechWave, OnlyAWaveIsOfferedAndAnEarlierOneNeverStandsIn) {
  test::ScopedScriptedInteraction seam;
  QTemporaryDir folder;
  const QString wave = folder.filePath("tmpTTSWav.wav");

  // The text arrives as one argument and the program's wave comes back.
  writeSpeaker(folder.path(), "printf 'RIFF....WAVEfmt %s' \"$1\" > \"$(dirname \"$0\")/tmpTTSWav.wav\"\n");
  EXPECT_EQ(strRenderSpeechWave(folder.path(), "two words; $(id)"), wave);
  QFile rendered(wave);
  ASSERT_TRUE(rendered.open(QIODevice::ReadOnly));
  EXPECT_TRUE(rendered.readAll().endsWith("two words; $(id)"));
  rendered.close();

  // A program that writes no wave: the earlier wave is not offered again.
  writeSpeaker(folder.path(), "echo not a wave > \"$(dirname \"$0\")/tmpTTSWav.txt\"\n");
  seam->answerMessage(Answer::OK, kNoSpeechWaveText + wave);
  EXPECT_EQ(strRenderSpeechWave(folder.path(), "again"), "");
  EXPECT_FALSE(QFile::exists(wave));
  // One that writes something else under the wave's name.
  writeSpeaker(folder.path(), "echo not a wave > \"$(dirname \"$0\")/tmpTTSWav.wav\"\n");
  seam->answerMessage(Answer::OK, kNoSpeechWaveText + wave);
  EXPECT_EQ(strRenderSpeechWave(folder.path(), "again"), "");
}
