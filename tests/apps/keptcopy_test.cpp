// A working copy that holds text the server has not got (what a save whose
// upload failed leaves) is a changed document however it comes back into an
// editor: its tab carries the mark, and Save All, the Exit question and the
// question before an open that closes the tabs all count it. Run in the IDE
// against the test server; the colleague works through the server's disk.
#include "apps/quindlefixture.h"
#include "apps/serverchangetexts.h"
#include "editor/Editing.h"
#include "editor/EditorTabStrip.h"
#include "editor/ExtraTabs.h"
#include "editor/FileCommands.h"
#include "mainwindow/Form1.h"
#include "platform/clock.h"
#include "platform/codeeditor.h"
#include "platform/forms.h"
#include "remote/ServerMirror.h"
#include "remote/ProgramSftpService.h"
#include "shell/Module1.h"
#include "shell/ProgramVariables.h"
#include "support/rawfiles.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace vxa;
using namespace vxa::test;

namespace {

QString ownScript() {
  return test::kTui + "KeptCopy." + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".vxa";
}





const QString kDiscardForOpen =
    QStringLiteral("There are pending changes in one of the open files.  Discard changes and open new file?");

class KeptCopyTest : public test::OwnScriptAppTest {
protected:
  KeptCopyTest() : OwnScriptAppTest(ownScript()) {}

  void SetUp() override {
    previousClock_ = setClock(std::make_shared<FixedClock>(kNow));
    OwnScriptAppTest::SetUp();
  }
  void TearDown() override {
    for (const QString& path : files) {
      QDir().rmdir(path);
      QFile::remove(path);
    }
    OwnScriptAppTest::TearDown();
    setClock(previousClock_);
  }

  Editing& editing() { return form1().editing(); }
  CodeEditor& script() { return *form1().findChild<CodeEditor*>("CodeMaxVXA"); }
  int tabNamed(const QString& name) {
    for (int tab = 1; tab <= tabs().tabCount(); ++tab)
      if (tabs().caption(tab) == name || tabs().caption(tab) == name + " *") return tab;
    return 0;
  }
  CodeEditor& editorOf(int tab) { return *qobject_cast<CodeEditor*>(tabs().editor(tab)); }

  // The road to a kept copy: the document's tab is edited, the
  // server's file is replaced by a folder, the save's upload fails, and the
  // colleague then writes the file again, with a line of theirs.
  void failTheUploadOf(int tab, const QString& path) {
    editorOf(tab).insertAt("unsent\r\n", 0, 0);
    const QByteArray server = onDisk(path);
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkdir(path));
    seam->clear();
    seam->answerMessage(Answer::Yes, changedText(path));
    seam->answerMessage(Answer::OK, "That file name exists as a folder on the remote machine - cannot copy");
    seam->answerMessage(Answer::OK,
                        path + " could not be uploaded to the server.  The text is kept in the editor and in the "
                               "local copy, and the file stays marked as changed.");
    EXPECT_FALSE(editing().saving().saveTab(tab, true));
    EXPECT_TRUE(seam->allAnswersUsed());
    ASSERT_TRUE(QDir().rmdir(path));
    putOnDisk(path, server + "// theirs\n");
    seam->clear();
  }

  // Opens a file other than the document, after the question about edits.
  void openAnother(const QString& other) {
    seam->answerMessage(Answer::OK, kDiscardForOpen);
    editing().files().OpenRemoteFile(other);
    EXPECT_TRUE(seam->allAnswersUsed());
    ASSERT_EQ(programVariables().strCurrentScriptPath, other);
    seam->clear();
  }

  QStringList files;

private:
  std::shared_ptr<Clock> previousClock_;
};

}  // namespace

// Table: each road back to a kept copy (File > Open, File > Recent, the
// script's included file in its tab) × what then asks about changed
// documents (Save All, Exit, an open that closes the tabs).
TEST_F(KeptCopyTest, AKeptCopyReopenedAnyWayIsAChangedDocumentForEveryQuestion) {
  const QString header = test::kTui + "KeptCopyOwn.vxh";
  files << header;
  putOnDisk(header, onDisk(test::kTui + "MainMenu.vxh"));
  putOnDisk(ownScript(), QByteArray(original).replace("#include \"MainMenu.vxh\"", "#include \"KeptCopyOwn.vxh\""));
  startAndOpen(ownScript());
  const QString other = test::kTui + "KeptCopyOther.txt";
  files << other;
  putOnDisk(other, "other\n");

  enum class Road { Open, Recent, IncludedTab };
  enum class Then { SaveAll, Exit, OpenThatClosesTheTabs };
  int n = 0;
  for (const Road road : {Road::Open, Road::Recent, Road::IncludedTab}) {
    for (const Then then : {Then::SaveAll, Then::Exit, Then::OpenThatClosesTheTabs}) {
      SCOPED_TRACE(testing::Message() << "road " << int(road) << ", then " << int(then));
      // The document whose copy is kept, and the tab it comes back in.
      const QString path = road == Road::IncludedTab ? header : test::kTui + QStringLiteral("KeptCopy%1.txt").arg(++n);
      const QString name = QFileInfo(path).fileName();
      if (road == Road::IncludedTab) {
        if (programVariables().strCurrentScriptPath != ownScript()) editing().files().OpenRemoteFile(ownScript());
        ASSERT_EQ(programVariables().strCurrentScriptPath, ownScript());
      } else {
        files << path;
        putOnDisk(path, "mine\n");
        editing().files().OpenRemoteFile(path);
        ASSERT_EQ(programVariables().strCurrentScriptPath, path);
      }
      seam->clear();
      ASSERT_NE(tabNamed(name), 0);
      // Fetched as the server holds it: nothing to mark.
      EXPECT_EQ(tabs().caption(tabNamed(name)), name);
      const QByteArray serverBefore = onDisk(path);

      failTheUploadOf(tabNamed(name), path);
      const QString copy = serverMirror().strGetLocalPathFromRemotePath(path);
      const QByteArray kept = onDisk(copy);
      ASSERT_TRUE(kept.startsWith("unsent\r\n")) << kept.toStdString();
      openAnother(other);

      switch (road) {
        case Road::Open:
          answerPicker(path, QString());
          seam->answerMessage(Answer::OK, keptChangedText(path));
          editing().files().mnuOpenFile_Click();
          break;
        case Road::Recent: {
          seam->answerMessage(Answer::OK, keptChangedText(path));
          FileCommands& commands = editing().files();
          int item = -1;
          for (int i = 0; i < commands.mnuRecentFileList.size(); ++i)
            if (commands.mnuRecentFileList[i]->property("Tag").toString() == path) item = i;
          ASSERT_GE(item, 0) << "not among the recent files";
          commands.mnuRecentFileList_Click(item);
          break;
        }
        case Road::IncludedTab:
          seam->answerMessage(Answer::OK, keptChangedText(path));
          editing().files().OpenRemoteFile(ownScript());
          break;
      }
      EXPECT_TRUE(seam->allAnswersUsed());
      const int tab = tabNamed(name);
      ASSERT_NE(tab, 0);
      EXPECT_EQ(tabs().caption(tab), name + " *");
      EXPECT_EQ(editorOf(tab).text().toUtf8(), kept);
      EXPECT_TRUE(editing().anyEditorModified());
      seam->clear();

      switch (then) {
        case Then::SaveAll:
          seam->answerMessage(Answer::Yes, changedText(path));
          EXPECT_TRUE(editing().saving().SaveAll(true));
          EXPECT_EQ(onDisk(path), QByteArray(kept).replace("\r\n", "\n"));
          EXPECT_EQ(tabs().caption(tab), name);
          break;
        case Then::Exit:
          seam->answerMessage(Answer::Cancel, "Save pending changes?");
          EXPECT_FALSE(myFinalExit(false));
          EXPECT_EQ(onDisk(path), serverBefore + "// theirs\n");
          seam->answerMessage(Answer::Yes, "Save pending changes?");
          seam->answerMessage(Answer::Yes, changedText(path));
          EXPECT_TRUE(myFinalExit(false));
          EXPECT_EQ(onDisk(path), QByteArray(kept).replace("\r\n", "\n"));
          break;
        case Then::OpenThatClosesTheTabs:
          seam->answerMessage(Answer::Cancel, kDiscardForOpen);
          editing().files().OpenRemoteFile(other);
          EXPECT_EQ(tabs().caption(tabNamed(name)), name + " *");
          EXPECT_EQ(onDisk(copy), kept);
          // Given up by the user's word, the text is gone from the editors.
          openAnother(other);
          break;
      }
      EXPECT_TRUE(seam->allAnswersUsed());
      seam->clear();
      if (road == Road::IncludedTab) {
        // The next case starts from the header as the server held it.
        editing().files().OpenRemoteFile(other);
        putOnDisk(header, serverBefore);
        QFile::remove(copy);
        seam->clear();
      }
    }
  }
}

// Beyond the failed upload: a reopened copy carries the mark exactly when
// its bytes differ from what was fetched or last saved, whatever became of
// the server's file, and the quick view of a kept copy shows it as it stands.
TEST_F(KeptCopyTest, ACopyIsMarkedExactlyWhenItHoldsTextTheServerLacks) {
  startAndOpen(ownScript());
  enum class Server { Unchanged, Appended, Removed };
  struct Case {
    const char* name;
    const char* copyBefore;  // written over the copy after the open; nullptr: left as fetched
    Server server;
    bool ownSave;  // the user saved an edit first
    bool marked;
    const char* told;  // "changed", "gone" or nullptr
  } cases[] = {
      {"untouched", nullptr, Server::Unchanged, false, false, nullptr},
      {"rewritten with the same bytes", "mine\r\n", Server::Unchanged, false, false, nullptr},
      {"same size, other bytes", "mind\r\n", Server::Unchanged, false, true, nullptr},
      {"longer, server unchanged", "unsent\r\nmine\r\n", Server::Unchanged, false, true, nullptr},
      {"emptied", "", Server::Unchanged, false, true, nullptr},
      {"longer, server appended", "unsent\r\nmine\r\n", Server::Appended, false, true, "changed"},
      {"longer, server removed", "unsent\r\nmine\r\n", Server::Removed, false, true, "gone"},
      {"saved and uploaded", nullptr, Server::Unchanged, true, false, nullptr},
      {"untouched, server appended", nullptr, Server::Appended, false, false, nullptr},
  };
  const QString other = test::kTui + "KeptCopyOther.txt";
  files << other;
  putOnDisk(other, "other\n");
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = test::kTui + QStringLiteral("Marked%1.txt").arg(++n);
    const QString name = QFileInfo(path).fileName();
    files << path;
    putOnDisk(path, "mine\n");
    editing().opening().LoadUpFile(path);
    const QString copy = serverMirror().strGetLocalPathFromRemotePath(path);
    if (c.ownSave) {
      script().insertAt("saved\r\n", 0, 0);
      ASSERT_TRUE(editing().saving().SaveFile());
    }
    if (c.copyBefore) putOnDisk(copy, c.copyBefore);
    editing().opening().LoadUpFile(other);
    if (c.server == Server::Appended) putOnDisk(path, "theirs\n", QIODevice::Append);
    if (c.server == Server::Removed) QFile::remove(path);
    seam->clear();
    if (c.told == QByteArray("changed")) seam->answerMessage(Answer::OK, keptChangedText(path));
    if (c.told == QByteArray("gone")) seam->answerMessage(Answer::OK, keptGoneText(path));

    editing().opening().LoadUpFile(path);
    EXPECT_TRUE(seam->allAnswersUsed());
    EXPECT_EQ(tabs().caption(1), c.marked ? name + " *" : name);
    EXPECT_EQ(script().modified(), c.marked);
    if (c.copyBefore) EXPECT_EQ(script().text().toUtf8(), QByteArray(c.copyBefore));

    // The quick view of the same copy, from another document, shows it as
    // it stands and marks it the same way; it never fetches over it.
    if (!c.marked) continue;
    const QByteArray kept = onDisk(copy);
    seam->answerMessage(Answer::OK, kDiscardForOpen);
    editing().files().OpenRemoteFile(other);
    seam->clear();
    if (c.told == QByteArray("changed")) seam->answerMessage(Answer::OK, keptChangedText(path));
    if (c.told == QByteArray("gone")) seam->answerMessage(Answer::OK, keptGoneText(path));
    int line = 0;
    editing().extras().OpenNewBonusTab(path, line, true);
    EXPECT_TRUE(seam->allAnswersUsed());
    const int tab = tabNamed(name);
    ASSERT_NE(tab, 0);
    EXPECT_EQ(tabs().caption(tab), name + " *");
    EXPECT_EQ(onDisk(copy), kept);
    EXPECT_TRUE(editing().anyEditorModified());
    seam->clear();
    // Given up: the next document opens after the question.
    seam->answerMessage(Answer::OK, kDiscardForOpen);
    editing().files().OpenRemoteFile(other);
    EXPECT_TRUE(seam->allAnswersUsed());
    seam->clear();
  }
}
