// Saving a document that someone else changed or removed on the server
// since it was opened, and one whose working copy was emptied away, in the
// running IDE against the test server. The colleague's changes are made
// through the server's own disk (the test runs in its namespace).
#include "apps/quindlefixture.h"
#include "apps/serverchangetexts.h"
#include "editor/Editing.h"
#include "editor/EditorTabStrip.h"
#include "mainwindow/Form1.h"
#include "platform/clock.h"
#include "platform/codeeditor.h"
#include "platform/forms.h"
#include "remote/LocalMirror.h"
#include "remote/ProgramSftpService.h"
#include "remote/ServerMirror.h"
#include "shell/ProgramVariables.h"
#include "support/rawfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>

using namespace vxa;
using namespace vxa::test;

namespace {

// A conversation of each test's own, so no test removes another's script.
QString ownScript() {
  return test::kTui + "ServerChanges." + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".vxa";
}

// A fetch puts a new file in place; a kept copy keeps its inode.
ino_t inodeOf(const QString& path) {
  struct stat st {};
  return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}






class ServerChangesTest : public test::OwnScriptAppTest {
protected:
  ServerChangesTest() : OwnScriptAppTest(ownScript()) {}

  CodeEditor& editor() { return *form1().findChild<CodeEditor*>("CodeMaxVXA"); }
  // Opens a small text file of its own (no compile), as the server holds it.
  void open(const QString& path, const QByteArray& bytes) {
    files << path;
    putOnDisk(path, bytes);
    form1().editing().opening().LoadUpFile(path);
    ASSERT_EQ(editor().text().toUtf8(), QByteArray(bytes).replace("\n", "\r\n"));
  }
  void edit(const QString& line) { editor().insertAt(line + "\r\n", 0, 0); }

  void SetUp() override {
    previousClock_ = setClock(std::make_shared<FixedClock>(kNow));
    OwnScriptAppTest::SetUp();
  }
  void TearDown() override {
    for (const QString& path : files) QFile::remove(path);
    OwnScriptAppTest::TearDown();
    setClock(previousClock_);
  }

  QStringList files;

private:
  std::shared_ptr<Clock> previousClock_;
};

}  // namespace

TEST_F(ServerChangesTest, AChangeOrRemovalOnTheServerIsAskedAboutAndTheEditIsKeptWhateverTheAnswer) {
  startAndOpen(ownScript());
  enum class Colleague { Appends, Removes, Nothing };
  struct Case {
    const char* name;
    Colleague colleague;
    std::optional<Answer> answer;  // none: no question
    const char* serverAfter;       // nullptr: the editor's text
    bool saved;
  } cases[] = {
      {"appended, overwrite", Colleague::Appends, Answer::Yes, nullptr, true},
      {"appended, keep theirs", Colleague::Appends, Answer::No, "mine\ntheirs\n", false},
      {"removed, make again", Colleague::Removes, Answer::Yes, nullptr, true},
      {"removed, leave it gone", Colleague::Removes, Answer::No, "<missing>", false},
      {"unchanged", Colleague::Nothing, std::nullopt, nullptr, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = test::kTui + QStringLiteral("Colleague%1.txt").arg(++n);
    const QString name = QFileInfo(path).fileName();
    open(path, "mine\n");
    if (c.colleague == Colleague::Appends) putOnDisk(path, "theirs\n", QIODevice::Append);
    if (c.colleague == Colleague::Removes) QFile::remove(path);
    edit("edited");
    seam->clear();
    if (c.answer)
      seam->answerMessage(*c.answer, c.colleague == Colleague::Appends ? changedText(path) : goneText(path));

    EXPECT_EQ(form1().editing().saving().SaveFile(), c.saved);
    EXPECT_TRUE(seam->allAnswersUsed());
    EXPECT_EQ(onDisk(path), c.serverAfter ? QByteArray(c.serverAfter) : editor().text().toUtf8().replace("\r\n", "\n"));
    // The edit stays in the editor either way; unsaved, it keeps its mark.
    EXPECT_EQ(editor().text(), "edited\r\nmine\r\n");
    EXPECT_EQ(tabs().caption(1), c.saved ? name : name + " *");
    if (!c.saved) continue;

    // What this save wrote is what the next one compares with: no question.
    edit("again");
    seam->clear();
    EXPECT_TRUE(form1().editing().saving().SaveFile());
    EXPECT_EQ(seam->messages(), QStringList{});
    EXPECT_EQ(onDisk(path), "again\nedited\nmine\n");
  }
}

TEST_F(ServerChangesTest, AWorkingCopyEmptiedAwayIsMadeAgainBySave) {
  startAndOpen(ownScript());
  const QString path = test::kTui + "Emptied.txt";
  const QString copy = mirrorPathFromServerPath(defaultMirrorRoot(), path);
  open(path, "mine\n");
  QByteArray expected = "mine\n";
  for (const char* line : {"edited", "edited again"}) {
    SCOPED_TRACE(line);
    edit(line);
    expected.prepend(QByteArray(line) + "\n");
    // What another IDE's start in this program folder did: the mirror is gone.
    ASSERT_TRUE(QDir(defaultMirrorRoot()).removeRecursively());
    EXPECT_TRUE(form1().editing().saving().SaveFile());
    EXPECT_EQ(seam->messages(), QStringList{});
    EXPECT_EQ(onDisk(path), expected);
    EXPECT_EQ(tabs().caption(1), "Emptied.txt");
    // Made again as the user's alone, as every working copy is.
    EXPECT_EQ(QFile::permissions(copy) & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
              QFile::Permissions{});
    EXPECT_EQ(onDisk(copy), expected);
  }
}

// Opening a file again, after another author changed it on the server: the
// editor shows what the server holds, and a save then has nothing to ask,
// unless the working copy holds text the server has not got; that copy is
// kept, the user is told, and the save asks.
TEST_F(ServerChangesTest, ReopeningShowsWhatTheServerHoldsUnlessTheCopyHoldsUnsavedText) {
  startAndOpen(ownScript());
  enum class Before { AnotherFileOpened, EditDiscarded, OwnSave, UnsavedInCopy };
  enum class Colleague { Appends, Removes, Nothing };
  struct Case {
    const char* name;
    Before before;
    Colleague colleague;
    const char* shown;  // the editor after the reopen; nullptr: nothing opened
    const char* told;   // "changed", "gone", "missing" or nullptr
    std::optional<Answer> saveAnswer;  // the question the save then asks, if any
  } cases[] = {
      {"another file between, appended", Before::AnotherFileOpened, Colleague::Appends, "mine\ntheirs\n", nullptr,
       std::nullopt},
      {"edit discarded, appended", Before::EditDiscarded, Colleague::Appends, "mine\ntheirs\n", nullptr,
       std::nullopt},
      {"another file between, unchanged", Before::AnotherFileOpened, Colleague::Nothing, "mine\n", nullptr,
       std::nullopt},
      {"own save, unchanged", Before::OwnSave, Colleague::Nothing, "saved\nmine\n", nullptr, std::nullopt},
      {"own save, appended", Before::OwnSave, Colleague::Appends, "saved\nmine\ntheirs\n", nullptr,
       std::nullopt},
      {"unsaved in the copy, appended", Before::UnsavedInCopy, Colleague::Appends, "unsaved\nmine\n", "changed",
       Answer::No},
      {"unsaved in the copy, removed", Before::UnsavedInCopy, Colleague::Removes, "unsaved\nmine\n", "gone",
       Answer::Yes},
      {"unsaved in the copy, unchanged", Before::UnsavedInCopy, Colleague::Nothing, "unsaved\nmine\n", nullptr,
       std::nullopt},
      {"another file between, removed", Before::AnotherFileOpened, Colleague::Removes, nullptr, "missing",
       std::nullopt},
  };
  const QString other = test::kTui + "ServerChangesOther.txt";
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    seam->clear();
    const QString path = test::kTui + QStringLiteral("Reopened%1.txt").arg(++n);
    const QString copy = serverMirror().strGetLocalPathFromRemotePath(path);
    open(path, "mine\n");
    QString since = kFetched;
    switch (c.before) {
      case Before::AnotherFileOpened: break;
      case Before::EditDiscarded: edit("discarded"); break;
      case Before::OwnSave:
        edit("saved");
        ASSERT_TRUE(form1().editing().saving().SaveFile());
        since = "saved at 2026-12-16 09:30:00";
        break;
      case Before::UnsavedInCopy:
        // What a save whose upload failed leaves behind.
        putOnDisk(copy, "unsaved\r\nmine\r\n");
        break;
    }
    if (c.before != Before::EditDiscarded) open(other, "other\n");
    if (c.colleague == Colleague::Appends) putOnDisk(path, "theirs\n", QIODevice::Append);
    if (c.colleague == Colleague::Removes) QFile::remove(path);
    const ino_t inodeBefore = inodeOf(copy);
    if (c.told == QByteArray("changed")) seam->answerMessage(Answer::OK, keptChangedText(path));
    if (c.told == QByteArray("gone")) seam->answerMessage(Answer::OK, keptGoneText(path));
    if (c.told == QByteArray("missing")) seam->answerMessage(Answer::OK, "could not find remote file: " + path);

    const QString before = editor().text();
    form1().editing().opening().LoadUpFile(path);
    EXPECT_TRUE(seam->allAnswersUsed());
    if (!c.shown) {
      EXPECT_EQ(editor().text(), before);
      continue;
    }
    // A copy that was uploaded holds Unix line ends, as an upload leaves it.
    EXPECT_EQ(editor().text().replace("\r\n", "\n"), c.shown);
    // Nothing changed on the server: the kept copy is used as it stands.
    if (c.colleague == Colleague::Nothing) EXPECT_EQ(inodeOf(copy), inodeBefore);

    edit("edited");
    seam->clear();
    const QByteArray serverBefore = onDisk(path);
    if (c.saveAnswer)
      seam->answerMessage(*c.saveAnswer, c.colleague == Colleague::Removes ? goneText(path, since)
                                                                          : changedText(path, since));
    const bool saved = form1().editing().saving().SaveFile();
    EXPECT_TRUE(seam->allAnswersUsed());
    EXPECT_EQ(saved, c.saveAnswer != Answer::No);
    // Nobody's line is lost without the user's word.
    EXPECT_EQ(onDisk(path), saved ? QByteArray("edited\n") + QByteArray(c.shown) : serverBefore);
  }
  files << other;
}

// The issue's own road, with conversations: a colleague's lines appended to
// the script and its phrase server on the server while another conversation
// is open are there when the script is opened again (tab 1 and tab 2), and
// the save keeps them.
TEST_F(ServerChangesTest, AConversationOpenedAgainShowsTheColleaguesLines) {
  // A phrase server of this test's own, so the samples stay as they are.
  const QString phrase = test::kTui + "ServerChangesOwn_ENU.ps";
  files << phrase;
  putOnDisk(phrase, onDisk(test::kTui + "MainMenu_ENU.ps"));
  putOnDisk(ownScript(), QByteArray(original).replace("PhraseServer = MainMenu", "PhraseServer = ServerChangesOwn"));
  const QByteArray script = onDisk(ownScript());
  startAndOpen(ownScript());
  CodeEditor& phraseEditor = *form1().findChild<CodeEditor*>("CodeMaxPhrase");
  ASSERT_EQ(tabs().caption(2), "ServerChangesOwn_ENU.ps");
  const QString orders = test::kTui + "Orders.vxa";
  putOnDisk(ownScript(), "// a colleague's line\n", QIODevice::Append);
  putOnDisk(phrase, "// a colleague's phrase line\n", QIODevice::Append);
  form1().editing().opening().LoadUpFile(orders);
  EXPECT_EQ(tabs().caption(1), "Orders.vxa");
  seam->clear();
  form1().editing().opening().LoadUpFile(ownScript());
  const QByteArray expected = script + "// a colleague's line\n";
  EXPECT_EQ(editor().text().toUtf8(), QByteArray(expected).replace("\n", "\r\n"));
  ASSERT_EQ(tabs().caption(2), "ServerChangesOwn_ENU.ps");
  EXPECT_EQ(phraseEditor.text().toUtf8(), onDisk(phrase).replace("\n", "\r\n"));
  edit("// mine");
  seam->clear();
  EXPECT_TRUE(form1().editing().saving().SaveFile());
  EXPECT_EQ(seam->messages(), QStringList{});
  EXPECT_EQ(onDisk(ownScript()), "// mine\n" + expected);
}

// An included file opens again in its extra tab as tab 1 and tab 2 do: an
// untouched local copy shows the server's new text, and one that holds text
// the server has not got (what a save whose upload failed leaves) is kept
// and the user told.
TEST_F(ServerChangesTest, AnIncludedFilesUnsavedLocalTextSurvivesTheNextOpen) {
  const QString header = test::kTui + "ServerChangesOwn.vxh";
  files << header;
  putOnDisk(header, onDisk(test::kTui + "MainMenu.vxh"));
  putOnDisk(ownScript(), QByteArray(original).replace("#include \"MainMenu.vxh\"", "#include \"ServerChangesOwn.vxh\""));
  startAndOpen(ownScript());
  const auto headerTab = [&] {
    for (int tab = 3; tab <= tabs().tabCount(); ++tab)
      if (tabs().caption(tab) == "ServerChangesOwn.vxh" || tabs().caption(tab) == "ServerChangesOwn.vxh *")
        return tab;
    return 0;
  };
  ASSERT_NE(headerTab(), 0);
  const auto headerText = [&] { return qobject_cast<CodeEditor*>(tabs().editor(headerTab()))->text().toUtf8(); };
  // Untouched here and changed there: the tab shows the server's text.
  putOnDisk(header, "// a first colleague's line\n", QIODevice::Append);
  seam->clear();
  form1().editing().opening().LoadUpFile(ownScript());
  ASSERT_NE(headerTab(), 0);
  EXPECT_EQ(headerText(), onDisk(header).replace("\n", "\r\n"));

  const QString copy = serverMirror().strGetLocalPathFromRemotePath(header);
  const QByteArray unsaved = "// not yet on the server\r\n" + onDisk(copy);
  putOnDisk(copy, unsaved);
  putOnDisk(header, "// a colleague's line\n", QIODevice::Append);
  seam->clear();
  seam->answerMessage(Answer::OK, keptChangedText(header));
  form1().editing().opening().LoadUpFile(ownScript());
  EXPECT_TRUE(seam->allAnswersUsed());
  ASSERT_NE(headerTab(), 0);
  EXPECT_EQ(headerText(), unsaved);
  EXPECT_EQ(onDisk(copy), unsaved);
  // Text the server lacks is a changed document.
  EXPECT_EQ(tabs().caption(headerTab()), "ServerChangesOwn.vxh *");
}
