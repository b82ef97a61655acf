// Saving a document that someone else changed or removed on the server
// since it was opened, and one whose working copy was emptied away, in the
// running IDE against the test server. The colleague's changes are made
// through the server's own disk (the test runs in its namespace).
#include "apps/quindlefixture.h"
#include "editor/Editing.h"
#include "editor/EditorTabStrip.h"
#include "mainwindow/Form1.h"
#include "platform/codeeditor.h"
#include "platform/forms.h"
#include "remote/LocalMirror.h"
#include "shell/ProgramVariables.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <gtest/gtest.h>
#include <optional>

using namespace vxa;

namespace {

// A conversation of each test's own, so no test removes another's script.
QString ownScript() {
  return test::kTui + "ServerChanges." + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".vxa";
}

QByteArray onDisk(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void putOnDisk(const QString& path, const QByteArray& bytes, QIODevice::OpenMode mode = QIODevice::Truncate) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | mode));
  ASSERT_EQ(file.write(bytes), bytes.size());
}

QString changedText(const QString& path) {
  return path + " has changed on the server since it was opened or last saved here.  Overwrite the server's "
                "version with the text in the editor?";
}

QString goneText(const QString& path) {
  return path + " is no longer on the server since it was opened or last saved here.  Save the text in the "
                "editor there again?";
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

  void TearDown() override {
    for (const QString& path : files) QFile::remove(path);
    OwnScriptAppTest::TearDown();
  }

  QStringList files;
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
