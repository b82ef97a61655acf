// Every local store (the to-do list, the file history, the settings store)
// under the four troubles a user's disk may give it: another program holding
// a write transaction on it, a read-only file system (root is refused too),
// the file overwritten in place (same inode) while the IDE runs, and a
// folder in its place. Each row says what the IDE says (once), what it
// keeps, and that a held store is not waited on for long (the wait each
// connection allows, not a clock).
#include "apps/quindlefixture.h"
#include "editor/Editing.h"
#include "filehistory/frmFileChangeHistory.h"
#include "mainwindow/Form1.h"
#include "platform/codeeditor.h"
#include "platform/forms.h"
#include "platform/grid.h"
#include "platform/recordset.h"
#include "platform/registry.h"
#include "platform/settings_folder.h"
#include "remote/testserver_env.h"
#include "shell/Module1.h"
#include "shell/ProgramVariables.h"
#include "shell/RegistryAPI.h"
#include "worklists/ToDoList.h"
#include "worklists/WorkLists.h"
#include "worklists/frmToDoAdd.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace vxa;
using testing::AllOf;
using testing::HasSubstr;
using testing::StartsWith;

namespace {

const QString kScript = test::kTui + "LocalStores.vxa";

enum class Trouble { Held, ReadOnly, DamagedInPlace, Folder };

const char* troubleName(Trouble t) {
  switch (t) {
    case Trouble::Held: return "held";
    case Trouble::ReadOnly: return "read-only";
    case Trouble::DamagedInPlace: return "damaged in place";
    case Trouble::Folder: return "a folder";
  }
  return "";
}

bool run(const QString& program, const QStringList& arguments) {
  QProcess p;
  p.start(program, arguments);
  return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The file seen through a read-only bind mount of itself: root's writes are
// refused with "Read-only file system". The test runs in the test server's
// private mount namespace, so nothing outside it sees the mount.
bool mountReadOnly(const QString& path) {
  return run("mount", {"--bind", path, path}) && run("mount", {"-o", "remount,bind,ro", path});
}
void unmount(const QString& path) { run("umount", {"-l", path}); }

// Text written over the file's bytes in place: the same inode, no database.
void overwriteInPlace(const QString& path) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  const qint64 size = file.size();
  const QByteArray text = QByteArray("this is no database, only text\n").repeated(int(size / 31 + 1)).left(size);
  ASSERT_EQ(file.write(text), size);
}

QByteArray bytesOf(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Another program with a write transaction open on the file: it has
// written, not committed.
class Holder {
public:
  Holder(const QString& path, const QString& change) : db_(path) {
    db_.execute("BEGIN IMMEDIATE");
    db_.execute(change);
  }
  ~Holder() { db_.execute("ROLLBACK"); }

private:
  Database db_;
};

QStringList setAsideBeside(const QString& path) {
  const QFileInfo info(path);
  return QDir(info.path()).entryList({info.completeBaseName() + " (damaged *)." + info.suffix()});
}

class LocalStoresTest : public test::OwnScriptAppTest {
protected:
  LocalStoresTest() : OwnScriptAppTest(kScript) {}

  void TearDown() override {
    for (const QString& path : mounted_) unmount(path);
    mounted_.clear();
    holder_.reset();
    OwnScriptAppTest::TearDown();
  }

  // Puts the trouble in place before the start (held, read-only, folder).
  void before(Trouble t, const QString& path, const QString& change) {
    if (t == Trouble::Folder) ASSERT_TRUE(QDir().mkpath(path));
    if (t != Trouble::Held && t != Trouble::ReadOnly) return;
    ASSERT_TRUE(QFile::copy(QStringLiteral(VXA_BUILD_PROGRAM_DIR "/") + templateOf(path), path));
    // A stored row the IDE shows whatever happens after.
    Database(path).execute(change);
    if (t == Trouble::Held) holder_ = std::make_unique<Holder>(path, change);
    if (t == Trouble::ReadOnly) {
      ASSERT_TRUE(mountReadOnly(path));
      mounted_ << path;
    }
  }
  static QString templateOf(const QString& path) {
    return path.endsWith(kToDoDatabase) ? kToDoTemplate : kFileHistoryTemplate;
  }

  // Starts and opens the script; what the start says about the store comes
  // before the connection, and is answered once.
  void start(const QString& said) {
    // The compile helper is on the server already, so the only upload whose
    // history row is at stake is the test's own save.
    const QString stub = "/opt/quarnel/sombreline/lib/VXAStudioStub";
    if (test::readServerFile(stub).isEmpty())
      ASSERT_TRUE(test::writeServerFile(stub, bytesOf(QStringLiteral(VXA_BUILD_PROGRAM_DIR "/VXAStudioStub")), 0755));
    // The server's key is trusted at the test's first start.
    const bool firstContact = !startedBefore_;
    startedBefore_ = true;
    if (said.isEmpty()) {
      startAndOpen(kScript, firstContact);
      return;
    }
    seam->answerMessage(Answer::OK, said);
    answerConnection(firstContact);
    answerPicker(kScript, test::kTui);
    Main(QString());
    ASSERT_TRUE(seam->allAnswersUsed());
    ASSERT_EQ(programVariables().strCurrentScriptPath, kScript);
    seam->clear();
  }

  // Add To-Do with a title typed and Save pressed; a refused save leaves
  // the window open with what was typed, and the test then cancels it.
  struct AddOutcome {
    bool shown = false, stayedOpen = false;
    QString keptTitle, keptDescription;
  };
  AddOutcome addToDo(const QString& title, const std::function<void()>& answersToSave = {}) {
    AddOutcome outcome;
    seam->answerForm([&](QWidget* w) {
      auto& dialog = *static_cast<frmToDoAdd*>(w);
      outcome.shown = true;
      dialog.txtTitle()->setText(title);
      dialog.txtDescription()->setPlainText("typed words \u2713");
      dialog.cmdSave()->click();
      if (dialog.result() == QDialog::Accepted) return;
      outcome.stayedOpen = true;
      outcome.keptTitle = dialog.txtTitle()->text();
      outcome.keptDescription = dialog.txtDescription()->toPlainText();
      dialog.reject();
    });
    if (answersToSave) answersToSave();
    form1().workLists().toDo().cmdToDoAdd_Click();
    return outcome;
  }
  QStringList listedToDos() {
    QStringList titles;
    Grid& grid = *form1().findChild<Grid*>("gridToDo");
    for (int row = 1; row < grid.rows(); ++row) titles << grid.text(row, "Title");
    return titles;
  }

  bool save(const QString& line) {
    form1().findChild<CodeEditor*>("CodeMaxVXA")->insertAt(line + "\r\n", 0, 0);
    return form1().editing().saving().SaveFile();
  }
  // What F12 lists; the window says nothing of its own.
  QStringList historyListed() {
    frmFileChangeHistory window;
    QStringList paths;
    for (int row = 1; row < window.gridFileChanges()->rows(); ++row)
      paths << window.gridFileChanges()->text(row, "RemotePath");
    return paths;
  }

  std::unique_ptr<Holder> holder_;
  QStringList mounted_;
  bool startedBefore_ = false;
};

// The to-do list: Add To-Do > Save under each trouble.
TEST_F(LocalStoresTest, ToDoListUnderEachTroubleSaysItOnceAndKeepsWhatWasTyped) {
  for (const Trouble t : {Trouble::Held, Trouble::ReadOnly, Trouble::DamagedInPlace, Trouble::Folder}) {
    SCOPED_TRACE(troubleName(t));
    if (t != Trouble::Held) {
      TearDown();
      SetUp();
    }
    const QString path = appPath(kToDoDatabase);
    before(t, path, "INSERT INTO ToDoItems (Title, Done, GlobalItem, FilePath) VALUES ('stored', 0, 1, '(global)')");
    const QString readOnly = "The to-do list file " + path +
                             " can only be read (Read-only file system). The program works on without writing it: "
                             "nothing is added to or changed in the to-do list until this is mended and the program "
                             "started again.";
    const QString unusable = "The to-do list file " + path +
                             " cannot be used: it is not a regular file. The to-do list is not available until this "
                             "is mended.";
    start(t == Trouble::ReadOnly ? readOnly : t == Trouble::Folder ? unusable : QString());
    if (t == Trouble::DamagedInPlace) overwriteInPlace(path);
    const QByteArray bytesBefore = bytesOf(path);

    switch (t) {
      case Trouble::Held: {
        EXPECT_EQ(listedToDos(), QStringList{"stored"});
        const AddOutcome added = addToDo("first", [&] {
          seam->answerMessage(Answer::OK, "The to-do item \"first\" could not be saved: another program holds the "
                                          "to-do list file (database is locked (" + path +
                                              ")). What you typed stays in this window.");
        });
        EXPECT_TRUE(added.stayedOpen);
        EXPECT_EQ(added.keptTitle, "first");
        EXPECT_EQ(added.keptDescription, "typed words \u2713");
        // The held file is waited on for a moment only, never long.
        EXPECT_EQ(Database(path).busyTimeout(), kLocalStoreBusyWaitMs);
        EXPECT_LE(kLocalStoreBusyWaitMs, 250);
        // Let go, the same typing is stored.
        holder_.reset();
        EXPECT_FALSE(addToDo("first").stayedOpen);
        EXPECT_EQ(listedToDos(), (QStringList{"stored", "first"}));
        break;
      }
      case Trouble::ReadOnly: {
        const QString refusal = "the to-do list file " + path + " can only be read (Read-only file system)";
        EXPECT_EQ(listedToDos(), QStringList{"stored"});
        // Each refused save is said once, and the window keeps the typing.
        for (int attempt = 0; attempt < 2; ++attempt) {
          const AddOutcome added = addToDo("first", [&] {
            seam->answerMessage(Answer::OK, "The to-do item \"first\" could not be saved: " + refusal +
                                                ". What you typed stays in this window.");
          });
          EXPECT_TRUE(added.stayedOpen);
          EXPECT_EQ(added.keptTitle, "first");
        }
        EXPECT_EQ(bytesOf(path), bytesBefore);
        break;
      }
      case Trouble::DamagedInPlace: {
        const AddOutcome added = addToDo("first", [&] {
          seam->answerMessageThat(
              Answer::OK, AllOf(StartsWith(("The to-do list file " + path + " is damaged (file is not a database (" +
                                            path + ")). It was set aside as ")
                                               .toStdString()),
                                HasSubstr("a new, empty to-do list was made from")));
        });
        EXPECT_FALSE(added.stayedOpen) << "the new item goes into the fresh list";
        EXPECT_EQ(listedToDos(), QStringList{"first"});
        const QStringList aside = setAsideBeside(path);
        ASSERT_EQ(aside.size(), 1);
        EXPECT_EQ(bytesOf(QFileInfo(path).path() + "/" + aside.first()), bytesBefore);
        break;
      }
      case Trouble::Folder: {
        EXPECT_EQ(listedToDos(), QStringList{});
        // Add says why no item can be added, before anything is typed (no
        // window is shown), and a rebuild of the list says nothing.
        seam->answerMessage(Answer::OK, unusable);
        form1().workLists().toDo().cmdToDoAdd_Click();
        form1().workLists().toDo().LoadToDoItems();
        EXPECT_EQ(seam->formsShown(), QStringList{});
        EXPECT_TRUE(QFileInfo(path).isDir());
        break;
      }
    }
    // The seam fails on any message not answered above: nothing more is said.
    EXPECT_TRUE(seam->allAnswersUsed());
    seam->clear();
  }
}

// The file history: two saves and F12 under each trouble. The saves reach
// the server whatever the history does.
TEST_F(LocalStoresTest, FileHistoryUnderEachTroubleSaysItOnceAndNeverStopsASave) {
  for (const Trouble t : {Trouble::Held, Trouble::ReadOnly, Trouble::DamagedInPlace, Trouble::Folder}) {
    SCOPED_TRACE(troubleName(t));
    if (t != Trouble::Held) {
      TearDown();
      SetUp();
    }
    const QString path = appPath(kFileHistoryDatabase);
    const QString stored = "/opt/elsewhere/Stored.vxa";
    before(t, path, "INSERT INTO FileHistory (RemotePath, TimeChanged) VALUES ('" + stored + "', '2020-01-01T00:00:00')");
    const QString readOnly = "The file history file " + path +
                             " can only be read (Read-only file system). The program works on without writing it: "
                             "nothing is added to or changed in the file history until this is mended and the program "
                             "started again.";
    const QString unusable = "The file history file " + path +
                             " cannot be used: it is not a regular file. The file history is not available until this "
                             "is mended.";
    start(t == Trouble::ReadOnly ? readOnly : t == Trouble::Folder ? unusable : QString());
    if (t == Trouble::DamagedInPlace) overwriteInPlace(path);
    const QByteArray bytesBefore = bytesOf(path);

    switch (t) {
      case Trouble::Held:
        seam->answerMessage(Answer::OK, "The upload of " + kScript +
                                            " was not recorded in the file history: another program holds the file "
                                            "history file (database is locked (" + path +
                                            ")). The file itself was saved; later uploads are not recorded either "
                                            "while this lasts, and this is not said again.");
        EXPECT_TRUE(save("// one"));
        EXPECT_TRUE(save("// two"));
        EXPECT_EQ(Database(path).busyTimeout(), kLocalStoreBusyWaitMs);
        EXPECT_EQ(historyListed(), QStringList{stored});
        holder_.reset();
        EXPECT_TRUE(save("// three"));
        EXPECT_EQ(historyListed(), (QStringList{kScript, stored}));
        break;
      case Trouble::ReadOnly:
        EXPECT_TRUE(save("// one"));
        EXPECT_TRUE(save("// two"));
        EXPECT_EQ(historyListed(), QStringList{stored});
        EXPECT_EQ(bytesOf(path), bytesBefore);
        break;
      case Trouble::DamagedInPlace:
        seam->answerMessageThat(
            Answer::OK,
            AllOf(StartsWith(("The file history file " + path + " is damaged (file is not a database (" + path +
                              ")). It was set aside as ")
                                 .toStdString()),
                  HasSubstr("a new, empty file history was made from")));
        EXPECT_TRUE(save("// one"));
        EXPECT_TRUE(save("// two"));
        EXPECT_EQ(historyListed(), QStringList{kScript});
        ASSERT_EQ(setAsideBeside(path).size(), 1);
        EXPECT_EQ(bytesOf(QFileInfo(path).path() + "/" + setAsideBeside(path).first()), bytesBefore);
        break;
      case Trouble::Folder:
        EXPECT_TRUE(save("// one"));
        EXPECT_TRUE(save("// two"));
        EXPECT_EQ(historyListed(), QStringList{});
        EXPECT_TRUE(QFileInfo(path).isDir());
        break;
    }
    EXPECT_TRUE(test::readServerFile(kScript).startsWith(t == Trouble::Held ? "// three" : "// two"));
    EXPECT_TRUE(seam->allAnswersUsed());
    seam->clear();
  }
}

// The settings store: a setting read and two written under each trouble,
// as every window does with its place. The README's rule for a held store
// stays: the IDE runs on what it can read and keeps no changed setting.
TEST(LocalStores, SettingsStoreUnderEachTroubleSaysItOnce) {
  if (!test::testServerEnv()) GTEST_SKIP() << "needs the test server's private mount namespace";
  const QString key = "SOFTWARE\\LocalStores";
  for (const Trouble t : {Trouble::Held, Trouble::ReadOnly, Trouble::DamagedInPlace, Trouble::Folder}) {
    SCOPED_TRACE(troubleName(t));
    QTemporaryDir scratch;
    const QString folder = scratch.path() + "/quarnel", path = folder + "/registry.db";
    test::ScopedScriptedInteraction seam;
    std::unique_ptr<Holder> holder;
    QStringList mounted;
    const auto unmountAll = qScopeGuard([&] {
      for (const QString& m : mounted) unmount(m);
    });
    if (t == Trouble::Folder) {
      ASSERT_TRUE(QDir().mkpath(path));
    } else {
      test::ScopedStoreFolder use(folder);
      ASSERT_FALSE(CreateRegKey(HKEY_LOCAL_MACHINE, key));
      ASSERT_TRUE(SetRegValue(HKEY_LOCAL_MACHINE, key, "Kept", 1, "stored"));
    }
    {
      // Another folder's store in between closes this one's connection.
      test::ScopedStoreFolder other(scratch.path() + "/other");
      bRegKeyExists(HKEY_LOCAL_MACHINE, key);
    }
    if (t == Trouble::Held) holder = std::make_unique<Holder>(path, "DELETE FROM regvalues WHERE 0");
    if (t == Trouble::ReadOnly) {
      ASSERT_TRUE(mountReadOnly(path));
      mounted << path;
    }
    switch (t) {
      case Trouble::Held:
        seam->answerMessage(Answer::OK, "The settings store in " + folder +
                                            " cannot be written: another process holds the file (database is locked "
                                            "(" + path + ")).  The changed settings are not kept.");
        break;
      case Trouble::ReadOnly:
        seam->answerMessageThat(Answer::OK, AllOf(StartsWith(("The settings store in " + folder + " cannot be written: ").toStdString()),
                                                  HasSubstr("readonly database")));
        break;
      case Trouble::DamagedInPlace:
        seam->answerMessageThat(
            Answer::OK,
            AllOf(StartsWith(("The settings store file " + path + " is damaged (").toStdString()),
                  HasSubstr((").  It was set aside as " + folder + "/registry (damaged ").toStdString())));
        break;
      case Trouble::Folder:
        seam->answerMessageThat(Answer::OK, AllOf(StartsWith(("The settings store in " + folder + " cannot be opened: ").toStdString()),
                                                  HasSubstr("default settings")));
        break;
    }
    test::ScopedStoreFolder use(folder);
    const QString read = GetRegValue(HKEY_LOCAL_MACHINE, key, "Kept", 1, "default").toString();
    if (t == Trouble::DamagedInPlace) {
      // The log is written into the file first, so the text meets the reader.
      Database(path).query("PRAGMA wal_checkpoint(TRUNCATE)");
      overwriteInPlace(path);
    }
    const QByteArray bytesBefore = bytesOf(path);
    const bool firstWritten = SetRegValue(HKEY_LOCAL_MACHINE, key, "Changed", 4, 1);
    const bool secondWritten = SetRegValue(HKEY_LOCAL_MACHINE, key, "Changed", 4, 2);
    EXPECT_TRUE(seam->allAnswersUsed());
    switch (t) {
      case Trouble::Held:
      case Trouble::ReadOnly:
        EXPECT_EQ(read, "stored");
        EXPECT_FALSE(firstWritten || secondWritten);
        EXPECT_EQ(bytesOf(path), bytesBefore);
        break;
      case Trouble::DamagedInPlace: {
        // The fresh store holds no key until the program makes it again.
        EXPECT_EQ(read, "stored");
        const QStringList aside = setAsideBeside(path);
        ASSERT_EQ(aside.size(), 1);
        EXPECT_EQ(bytesOf(folder + "/" + aside.first()), bytesBefore);
        EXPECT_FALSE(CreateRegKey(HKEY_LOCAL_MACHINE, key));
        EXPECT_TRUE(SetRegValue(HKEY_LOCAL_MACHINE, key, "Changed", 4, 3));
        EXPECT_EQ(GetRegValue(HKEY_LOCAL_MACHINE, key, "Changed", 4, 0).toInt(), 3);
        break;
      }
      case Trouble::Folder:
        EXPECT_EQ(read, "default");
        EXPECT_FALSE(firstWritten || secondWritten);
        EXPECT_TRUE(QFileInfo(path).isDir());
        break;
    }
    // A held store is waited for once, never at every read.
    if (t == Trouble::Held) EXPECT_EQ(GetRegValue(HKEY_LOCAL_MACHINE, key, "Kept", 1, "default").toString(), "stored");
    holder.reset();
    {
      test::ScopedStoreFolder other(scratch.path() + "/other");
      bRegKeyExists(HKEY_LOCAL_MACHINE, key);
    }
  }
}

}  // namespace
