// The to-do list over a store that fails under it: another program holds
// the file, the store refuses a write (as on a full disk), an item or the
// whole file is deleted or replaced while the window shows it. What is
// typed is never lost without a word, the grid shows what the store holds,
// and Purge deletes only what the store marks done; also at 10,000 items.
#include "mainwindow/Form1.h"
#include "platform/forms.h"
#include "platform/grid.h"
#include "platform/recordset.h"
#include "shell/Module1.h"
#include "shell/ProgramVariables.h"
#include "worklists/ToDoItems.h"
#include "worklists/ToDoList.h"
#include "worklists/WorkLists.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "worklistsfixture.h"

using namespace vxa;
using test::kTui;
using testing::AllOf;
using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

namespace {

QString toDoPath() { return databasePathFromConnect(programVariables().strToDoConnect); }

qlonglong insertItem(Database& db, const QString& title, bool done = false, const QString& path = kGlobalFilePath) {
  db.execute("INSERT INTO ToDoItems (Title, Description, Done, GlobalItem, FilePath, LineNumber) "
             "VALUES (?, ?, ?, ?, ?, 0)",
             {title, "stored words", done, path == kGlobalFilePath, path});
  return db.lastInsertRowId();
}

QVariant storedField(qlonglong index, const QString& column) {
  Database db(programVariables().strToDoConnect);
  const SqlRows rows = db.query("SELECT * FROM ToDoItems WHERE \"Index\" = ?", {index});
  return rows.rows.isEmpty() ? QVariant() : rows.rows.first()[rows.column(column)];
}

int storedCount(const QString& where = "1") {
  Database db(programVariables().strToDoConnect);
  return db.query("SELECT count(*) FROM ToDoItems WHERE " + where).rows.first().first().toInt();
}

// Another program with a write transaction open on the file: others may
// read, and a write waits for it, then fails.
class Holder {
public:
  Holder() : db_(toDoPath()) { db_.execute("BEGIN IMMEDIATE"); }
  ~Holder() { db_.execute("ROLLBACK"); }

private:
  Database db_;
};

// What stands in the way of a write, and how it is told.
struct Obstacle {
  const char* name;
  std::function<void()> put;
  std::function<void()> lift;  // empty: the item or file is gone for good
  std::string cause;           // what the message says after "could not be saved: "
};

class ToDoStoreTest : public test::WorkListsTest {
protected:
  void SetUp() override {
    test::WorkListsTest::SetUp();
    ASSERT_TRUE(QFile::copy(QStringLiteral(VXA_BUILD_PROGRAM_DIR "/") + kToDoTemplate, appPath(kToDoTemplate)));
    Database db(programVariables().strToDoConnect);
    one = insertItem(db, "one");
    two = insertItem(db, "two");
    toDo().LoadToDoItems();
  }
  ToDoList& toDo() { return form->workLists().toDo(); }
  Grid& grid() { return *form->findChild<Grid*>("gridToDo"); }
  QPlainTextEdit& descriptionBox() { return *form->findChild<QPlainTextEdit*>("txtTodoDescription"); }
  int doneColumn() { return grid().colIndex("Done"); }

  std::vector<Obstacle> obstacles(const QString& trigger) {
    const std::string path = toDoPath().toStdString();
    auto refuse = [trigger] {
      Database(programVariables().strToDoConnect)
          .execute("CREATE TRIGGER refuse BEFORE " + trigger +
                   " ON ToDoItems BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END");
    };
    auto allow = [] { Database(programVariables().strToDoConnect).execute("DROP TRIGGER refuse"); };
    return {
        {"refused by the store", refuse, allow, "database or disk is full (" + path + ")"},
        {"held by another program", [this] { holder = std::make_unique<Holder>(); }, [this] { holder.reset(); },
         "another program holds the to-do list file (database is locked (" + path + "))"},
        {"item deleted by another program",
         [this] { Database(programVariables().strToDoConnect).execute("DELETE FROM ToDoItems WHERE \"Index\" = ?", {one}); },
         {}, "the item is no longer in the to-do list file " + path + " (another program deleted it)"},
        {"file replaced", [] {
           const QString other = toDoPath() + ".new";
           QFile::copy(appPath(kToDoTemplate), other);
           insertItem(*std::make_unique<Database>(other), "from the new file");
           ::rename(QFile::encodeName(other).constData(), QFile::encodeName(toDoPath()).constData());
         },
         {}, "the to-do list file " + path + " was replaced by another file while the program ran"},
        {"file deleted", [] { QFile::remove(toDoPath()); }, {},
         "the to-do list file " + path + " was deleted while the program ran"},
    };
  }

  qlonglong one = 0, two = 0;
  std::unique_ptr<Holder> holder;
};

// A typed description the store does not take is told; while the item is
// there it stays in the box, comes back with the item and is written once
// the store takes it; when the item or file is gone it goes to the
// clipboard. Leaving the box unchanged tells nothing.
TEST_F(ToDoStoreTest, ATypedDescriptionIsToldAndKeptUntilWritten) {
  const std::vector<Obstacle> cases = obstacles("UPDATE");
  for (const Obstacle& o : cases) {
    SCOPED_TRACE(o.name);
    if (&o != &cases.front()) {
      // A fresh program folder, file and list for each case.
      TearDown();
      SetUp();
    }
    toDo().PositionToDoAtIndex(QString::number(one));
    const QString typed = QString("typed for %1 \u2713 \U0001F600").arg(o.name);
    descriptionBox().setPlainText(typed);
    o.put();
    const std::string notSaved = "The description of the to-do item \"one\" could not be saved: " + o.cause + ".";
    if (o.lift) {
      seam->answerMessage(Answer::OK, QString::fromStdString(notSaved) +
                                          " What you typed stays in the box and is saved when you leave the box again.");
      toDo().txtTodoDescription_Validate();
      EXPECT_EQ(descriptionBox().toPlainText(), typed);
      EXPECT_EQ(storedField(one, "Description").toString(), "stored words");
      // Another item shows its own words; back on this one the typed text
      // is tried again, and shown as typed with the same word.
      toDo().PositionToDoAtIndex(QString::number(two));
      EXPECT_EQ(descriptionBox().toPlainText(), "stored words");
      seam->answerMessageThat(Answer::OK, StartsWith(notSaved));
      toDo().PositionToDoAtIndex(QString::number(one));
      EXPECT_EQ(descriptionBox().toPlainText(), typed);
      o.lift();
      toDo().txtTodoDescription_Validate();
      EXPECT_EQ(storedField(one, "Description").toString(), typed);
      // With the store writable again, the unchanged box writes quietly.
      toDo().txtTodoDescription_Validate();
    } else {
      QApplication::clipboard()->clear();
      seam->answerMessage(Answer::OK, QString::fromStdString(notSaved) + " What you typed was put on the clipboard.");
      if (QByteArray(o.name) == "file deleted")
        seam->answerMessage(Answer::OK, "The to-do list file " + toDoPath() +
                                            " was deleted while the program ran. A new, empty to-do list was made from " +
                                            appPath(kToDoTemplate) + ".");
      toDo().txtTodoDescription_Validate();
      EXPECT_EQ(QApplication::clipboard()->text(), typed);
      // The list shows the file as it is now.
      QStringList titles;
      for (int row = 1; row < grid().rows(); ++row) titles << grid().text(row, "Title");
      const QStringList expected = QByteArray(o.name) == "file replaced" ? QStringList{"from the new file"}
                                   : QByteArray(o.name) == "file deleted" ? QStringList{}
                                                                          : QStringList{"two"};
      EXPECT_EQ(titles, expected);
    }
    EXPECT_TRUE(seam->allAnswersUsed());
    seam->clear();
  }
}

// The Done tick follows the store after every click, and Purge deletes only
// what the store marks done, whatever the grid shows.
TEST_F(ToDoStoreTest, TheDoneTickShowsTheStoreAndPurgeDeletesOnlyWhatItMarksDone) {
  const int done = doneColumn();
  for (const Obstacle& o : obstacles("UPDATE")) {
    if (!o.lift || QByteArray(o.name).contains("held")) continue;  // the waits are tried above
    SCOPED_TRACE(o.name);
    o.put();
    seam->answerMessage(Answer::OK, "The to-do item \"one\" could not be marked as done: " +
                                        QString::fromStdString(o.cause) + ".");
    grid().select(1, done);
    toDo().gridToDo_Click();
    EXPECT_EQ(grid().cellChecked(1, done), GridCheck::Unchecked);
    EXPECT_EQ(storedField(one, "Done").toInt(), 0);
    o.lift();
  }
  // A tick the store does not hold (another program cleared it) purges nothing.
  grid().select(2, done);
  toDo().gridToDo_Click();
  EXPECT_EQ(grid().cellChecked(2, done), GridCheck::Checked);
  grid().setCellChecked(1, done, GridCheck::Checked);
  Database(programVariables().strToDoConnect).execute("UPDATE ToDoItems SET Done = 0 WHERE \"Index\" = ?", {two});
  seam->answerMessage(Answer::Yes, "This will delete all currently visible to-do items that are marked as "
                                   "completed.  Are you sure you want to do this?");
  form->findChild<QPushButton*>("cmdToDoPurge")->click();
  EXPECT_EQ(storedCount(), 2);
  EXPECT_EQ(grid().cellChecked(1, done), GridCheck::Unchecked);
  EXPECT_EQ(grid().cellChecked(2, done), GridCheck::Unchecked);

  // A purge the store refuses is told and deletes nothing.
  Database(programVariables().strToDoConnect).execute("UPDATE ToDoItems SET Done = 1");
  Database(programVariables().strToDoConnect)
      .execute("CREATE TRIGGER refuse BEFORE DELETE ON ToDoItems BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END");
  toDo().LoadToDoItems();
  seam->answerMessage(Answer::Yes, "This will delete all currently visible to-do items that are marked as "
                                   "completed.  Are you sure you want to do this?");
  seam->answerMessage(Answer::OK, "The completed to-do items could not be purged: disk I/O error (" + toDoPath() + ").");
  form->findChild<QPushButton*>("cmdToDoPurge")->click();
  EXPECT_EQ(storedCount(), 2);
  EXPECT_EQ(grid().rows(), 3);
  EXPECT_TRUE(seam->allAnswersUsed());
}

// 5,000 done items among 10,000 listed go in one purge; done items the list
// does not show stay, and so does every item not done.
TEST_F(ToDoStoreTest, PurgeOfFiveThousandAmongTenThousand) {
  {
    Database db(programVariables().strToDoConnect);
    db.transaction([&] {
      db.execute("DELETE FROM ToDoItems");
      for (int i = 0; i < 10000; ++i) insertItem(db, QString("item %1").arg(i), i % 2 == 1);
      for (int i = 0; i < 7; ++i) insertItem(db, QString("hidden %1").arg(i), true, kTui + "Other.vxa");
    });
  }
  toDo().LoadToDoItems();
  ASSERT_EQ(grid().rows(), 10001);
  seam->answerMessage(Answer::Yes, "This will delete all currently visible to-do items that are marked as "
                                   "completed.  Are you sure you want to do this?");
  form->findChild<QPushButton*>("cmdToDoPurge")->click();
  EXPECT_EQ(storedCount(), 5007);
  EXPECT_EQ(storedCount("Done <> 0"), 7);
  EXPECT_EQ(storedCount("Title LIKE 'hidden%'"), 7);
  EXPECT_EQ(grid().rows(), 5001);
  EXPECT_EQ(grid().text(2, "Title"), "item 2");
  EXPECT_TRUE(seam->allAnswersUsed());
}

}  // namespace
