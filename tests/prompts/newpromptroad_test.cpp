// A new prompt goes onto the server through the server-files seam: the wave
// first, then its wording in the folder's fresh prompt list. Whatever step
// is refused or fails, nothing of the prompt stays behind on the server or
// in the mirror's copy of the list.
#include "prompts/NewPromptRoad.h"
#include "support/localserverfiles.h"
#include "support/scriptedinteraction.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace vxa;
using namespace vxa::prompts;

namespace {

const QString kFolder = QStringLiteral("/opt/prompts/ENU/PCM/Numbered");
const QString kWave = kFolder + "/NumberedENU002.wav";
const QString kList = kFolder + "/prompt.ini";
// The list already holds wave 001's section, so the prompt's wave `NumberedENU002` must gain its
// section after it rather than replace it.
const QString kOldList = QStringLiteral("[NumberedENU001]\nText=Hello\n");

// The stand-in, able to lose the end of what it receives.
class ServerUnderTest : public test::LocalServerFiles {
public:
  using LocalServerFiles::LocalServerFiles;
  qint64 bytesLost = 0;
  // `bytesLost` is subtracted from the reported remote size, so setting it to 1 makes a fully
  // written wave look one byte short.
  qint64 remoteFileSize(const QString& p) override { return LocalServerFiles::remoteFileSize(p) - bytesLost; }
};

class NewPromptRoadTest : public testing::Test {
protected:
  void SetUp() override {
    // Clearing the mirror before each test lets the final check in the second test show that no
    // mirror copy of the list was left behind.
    QDir(files.mirrorRoot()).removeRecursively();
    test::writeTextFile(localWave, "RIFF$abcWAVEfmt and the rest of a wave");
    test::writeTextFile(server + kList, kOldList);
  }
  void TearDown() override { QDir(files.mirrorRoot()).removeRecursively(); }

  // The wording's newline is joined to a blank in the list, so "Welcome to\nthe line" is stored as
  // "Welcome to the line".
  NewPrompt prompt() const { return {"Welcome", "Welcome to\nthe line", kWave, localWave}; }

  QTemporaryDir scratch;
  const QString server = scratch.filePath("server");
  const QString localWave = scratch.filePath("spoken.wav");
  // The members are built in declaration order, so `scratch` must come before `server`,
  // `localWave` and `files`, which all take their paths from it.
  ServerUnderTest files{server};
  test::ScopedScriptedInteraction seam;
};

}  // namespace

TEST_F(NewPromptRoadTest, TheWaveAndThenItsWordingReachTheServer) {
  ASSERT_TRUE(bPutNewPromptOnServer(files, prompt()));
  EXPECT_EQ(test::textOf(server + kWave), test::textOf(localWave));
  EXPECT_EQ(files.uploads.value(0), (test::Upload{localWave, kWave, true, false})) << "a wave is sent byte for byte";
  EXPECT_EQ(test::textOf(server + kList), kOldList + "[NumberedENU002]\nText=Welcome to the line\n");
  EXPECT_EQ(seam->messages(), QStringList{});
}

TEST_F(NewPromptRoadTest, ARefusedOrFailedStepLeavesNothingOfThePromptBehind) {
  const QString mirrorList = files.strGetLocalPathFromRemotePath(kList);
  struct Case {
    const char* what;
    std::function<void()> arrange;
    QStringList messages;
  } cases[] = {
      {"a wave of that name is there",
       [&] { test::writeTextFile(server + kWave, "the wave already there"); },
       {kWaveExistsText + kWave}},
      {"the wave arrives short", [&] { files.bytesLost = 1; }, {kWaveNotArrivedText + kWave}},
      {"the list cannot be fetched",
       [&] {
         QFile::remove(server + kList);
         // A directory at the list's path makes the fetch fail, which raises two messages in turn:
         // the missing-remote-file error and then the list-not-fetched text.
         QDir().mkpath(server + kList);
       },
       {"Error - could not find remote file: " + kList, kListNotFetchedText + kList}},
      {"the list does not go back up",
       [&] { files.whileUploading = [&] { files.failUploads = files.uploads.size() == 2; }; },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every piece of server, hook, upload and message state is reset, so no case inherits what the
    // case before it arranged.
    QDir(server).removeRecursively();
    test::writeTextFile(server + kList, kOldList);
    files.bytesLost = 0;
    files.whileUploading = nullptr;
    files.failUploads = false;
    files.uploads.clear();
    seam->clear();
    c.arrange();
    // This is taken after `arrange`, so in the existing-wave case the wave already there must
    // survive unchanged.
    const QString waveBefore = test::textOf(server + kWave);

    // Answers are queued in the order the messages are expected to appear.
    for (const QString& text : c.messages) seam->answerMessage(Answer::OK, text);
    EXPECT_FALSE(bPutNewPromptOnServer(files, prompt()));
    EXPECT_EQ(test::textOf(server + kWave), waveBefore);
    // The list is compared only when it is a file, because the fetch case leaves a directory at
    // its path.
    if (QFileInfo(server + kList).isFile()) EXPECT_EQ(test::textOf(server + kList), kOldList);
    EXPECT_FALSE(QFile::exists(mirrorList)) << "the mirror keeps no wording the server lacks";
  }
}
