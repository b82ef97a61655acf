/*
 * Tests the Recordset cursor against databases built from the schema scripts the program ships.
 * Each test makes a fresh database in a temporary folder with makeDatabase and opens a Recordset
 * through a Jet-style connect string or a bare path. It then checks field values, cursor position,
 * or the error number that errorNumberOf catches. The cases cover parsing the connect string,
 * failed opens, row editing and cursor moves, byte-exact find, read-only query results, and
 * updates to rows deleted through another connection.
 */
#include "platform/errorstep.h"
#include "platform/recordset.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vxa;

namespace {

// A database made from the schema the program ships its empty templates from.
QString makeDatabase(const QTemporaryDir& dir, const QString& schema) {
  QString path = dir.path() + "/" + schema + ".mdb";
  // The schema file is split on every ';', so a schema statement must not hold a semicolon inside
  // its own text.
  QFile file(QStringLiteral(VXA_SOURCE_DIR "/resources/schemas/") + schema + ".sql");
  // A missing schema file is recorded as a failure, but the test goes on: readAll on an unopened
  // file returns nothing, so the database is created empty.
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  Database db(path, Database::OpenMode::CreateIfMissing);
  for (const QString& statement : QString::fromUtf8(file.readAll()).split(';'))
    if (!statement.trimmed().isEmpty()) db.execute(statement);
  return path;
}

QString connectString(const QString& path) { return "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + path; }

// Returns 0 when the action throws nothing, otherwise the RuntimeError's number. The description
// is copied only when a pointer is given. Other exception types are not caught.
int errorNumberOf(const std::function<void()>& action, QString* description = nullptr) {
  try {
    action();
  } catch (const RuntimeError& e) {
    if (description) *description = e.description();
    return e.number();
  }
  return 0;
}

TEST(Recordset, ConnectStringNamesTheFile) {
  // Keys match in any case, spaces around '=' and after the value are trimmed, and quotes are
  // stripped. A string with no key=value pairs is taken whole as the path.
  struct Case { QString connect, path; } cases[] = {
      {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/p/ToDo2.mdb", "/p/ToDo2.mdb"},
      {"data source = /p/a b.mdb ;Provider=x", "/p/a b.mdb"},
      {"Data Source=\"/p/q.mdb\"", "/p/q.mdb"},
      {"/plain/path.mdb", "/plain/path.mdb"},
  };
  for (const Case& c : cases) EXPECT_EQ(databasePathFromConnect(c.connect), c.path) << c.connect.toStdString();
}

TEST(Recordset, OpenFailuresAreClearAndLeaveItClosed) {
  QTemporaryDir dir;
  QString notDb = dir.path() + "/text.mdb";
  QFile f(notDb);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // 2048 bytes of 'x' under an .mdb name give a file that exists but is not a database.
  f.write(QByteArray(2048, 'x'));
  f.close();
  QString todo = makeDatabase(dir, "ToDo");
  struct Case { QString connect, sql, mentions; } cases[] = {
      {connectString(dir.path() + "/missing.mdb"), "Select * from ToDoItems", "missing.mdb"},
      {connectString(notDb), "Select * from ToDoItems", "not a database"},
      {connectString(todo), "Select * from NoSuchTable", "NoSuchTable"},
  };
  for (const Case& c : cases) {
    Recordset rs;
    QString description;
    EXPECT_EQ(errorNumberOf([&] { rs.open(c.connect, c.sql); }, &description), kDatabaseError);
    EXPECT_TRUE(description.contains(c.mentions)) << description.toStdString();
    EXPECT_FALSE(rs.isOpen());
    // A failed open must leave nothing half-open, so eof reports the closed recordset rather than
    // stale state.
    EXPECT_EQ(errorNumberOf([&] { rs.eof(); }), kRecordsetClosed);
  }
}

TEST(Recordset, ToDoItemsAddFindEditDelete) {
  QTemporaryDir dir;
  QString connect = connectString(makeDatabase(dir, "ToDo"));
  Recordset rs;
  rs.open(connect, "Select * from ToDoItems");
  EXPECT_TRUE(rs.eof());
  EXPECT_TRUE(rs.bof());
  EXPECT_EQ(rs.recordCount(), 0);

  QDateTime entered(QDate(2024, 3, 5), QTime(14, 7, 9));
  // Each update leaves the cursor on the added row, so after the loop it sits on "third", which
  // was numbered 3 after 1 and 2.
  for (QString title : {"first", "second", "third"}) {
    rs.addNew();
    rs.setField("Title", title);
    rs.setField("Entered", entered);
    rs.setField("GlobalItem", true);
    rs.update();
  }
  EXPECT_EQ(rs.field("title").toString(), "third");  // on the row just added
  EXPECT_EQ(rs.field("Index").toInt(), 3);           // the number the database gave it
  EXPECT_EQ(rs.field("Done").toInt(), 0);            // column default
  EXPECT_FALSE(rs.field("StateName").isValid());     // NULL reads as absent
  EXPECT_EQ(rs.field("Entered").toDateTime(), entered);
  EXPECT_TRUE(rs.field("GlobalItem").toBool());
  EXPECT_EQ(errorNumberOf([&] { rs.field("NoSuchField"); }), kFieldNotFound);

  rs.moveFirst();
  // find searches forward from the current row, so the cursor is first moved off the last added
  // row.
  ASSERT_TRUE(rs.find("Index", 2));
  // Quotes and SQL text in the value show it is stored as data; it is read back verbatim after the
  // requery.
  rs.setField("Description", "it's \"quoted\"; DROP TABLE ToDoItems; --");
  rs.moveNext();  // moving on saves the change
  EXPECT_EQ(rs.field("Title").toString(), "third");
  // A failed find leaves the cursor past the end, so there is no current record to read.
  EXPECT_FALSE(rs.find("Index", 99));
  EXPECT_TRUE(rs.eof());
  EXPECT_EQ(errorNumberOf([&] { rs.field("Title"); }), kNoCurrentRecord);

  // requery reloads the rows and starts on the first, so one moveNext reaches Index 2.
  rs.requery();
  ASSERT_EQ(rs.recordCount(), 3);
  rs.moveNext();
  EXPECT_EQ(rs.field("Description").toString(), "it's \"quoted\"; DROP TABLE ToDoItems; --");

  rs.moveFirst();
  // A deleted row stops being current, but moveNext still steps from its place.
  rs.deleteCurrent();
  EXPECT_EQ(errorNumberOf([&] { rs.field("Title"); }), kNoCurrentRecord);
  rs.moveNext();  // the row that followed the deleted one
  EXPECT_EQ(rs.field("Title").toString(), "second");
  rs.close();

  // Reopening shows that the deletion was saved: 3 rows minus 1 leaves 2.
  rs.open(connect, "SELECT * FROM ToDoItems");
  EXPECT_EQ(rs.recordCount(), 2);
  rs.moveLast();
  EXPECT_EQ(rs.field("Title").toString(), "third");
  rs.movePrevious();
  // From the last of two rows, two steps back go before the first row, and a third step has
  // nowhere to go.
  rs.movePrevious();
  EXPECT_TRUE(rs.bof());
  EXPECT_EQ(errorNumberOf([&] { rs.movePrevious(); }), kNoCurrentRecord);
}

TEST(Recordset, FileHistoryKeepsOneRowPerPath) {
  QTemporaryDir dir;
  QString connect = connectString(makeDatabase(dir, "FileHistory"));
  Recordset rs;
  rs.open(connect, "SELECT * FROM FileHistory");
  // Updates the row for the path or adds one. find runs only when rows exist, and only after
  // moveFirst, because it searches forward.
  auto stamp = [&](const QString& path, const QDateTime& when) {
    if (rs.recordCount() > 0) rs.moveFirst();
    if (rs.recordCount() == 0 || !rs.find("RemotePath", path)) {
      rs.addNew();
      rs.setField("RemotePath", path);
    }
    rs.setField("TimeChanged", when);
    rs.update();
  };
  QDateTime t0(QDate(2024, 1, 2), QTime(9, 0, 0));
  stamp("/opt/a'b.vxa", t0);
  stamp("/opt/c.vxa", t0.addDays(1));
  stamp("/opt/a'b.vxa", t0.addDays(2));
  // The expected list has three rows: "A'B" at t0+5s, c at +1 day and a'b at +2 days. So case
  // counts in find, and the second stamp of a'b updated its row in place.
  stamp("/opt/A'B.vxa", t0.addSecs(5));  // server paths differ in case

  Recordset sorted;
  sorted.open(connect, "SELECT * FROM FileHistory ORDER BY TimeChanged");
  QStringList order;
  for (; !sorted.eof(); sorted.moveNext()) order << sorted.field("RemotePath").toString();
  EXPECT_EQ(order, (QStringList{"/opt/A'B.vxa", "/opt/c.vxa", "/opt/a'b.vxa"}));

  Recordset one;
  // The apostrophe path is bound to '?' as a parameter, not spliced into the SQL.
  one.open(connect, "SELECT * FROM FileHistory WHERE RemotePath = ?", {"/opt/a'b.vxa"});
  ASSERT_EQ(one.recordCount(), 1);
  EXPECT_EQ(one.field("TimeChanged").toDateTime(), t0.addDays(2));
}

// Bytes are found as bytes: a value that is no UTF-8 is not the text that
// reads like it (U+FFFD in place of its bad byte), nor the other way round.
TEST(Recordset, FindComparesBytesAsBytes) {
  QTemporaryDir dir;
  const QString connect = connectString(makeDatabase(dir, "FileHistory"));
  Recordset rs;
  rs.open(connect, "SELECT * FROM FileHistory");
  const QVariant bytes = QByteArray("/opt/sel\xFF.vxa");
  const QVariant twin = QString::fromUtf8("/opt/sel\xEF\xBF\xBD.vxa");
  rs.addNew();
  rs.setField("RemotePath", twin);
  rs.update();
  rs.moveFirst();
  EXPECT_FALSE(rs.find("RemotePath", bytes));
  rs.addNew();
  rs.setField("RemotePath", bytes);
  rs.update();
  // Once both rows exist, each value finds its own row, checked byte for byte.
  for (const QVariant& value : {bytes, twin}) {
    rs.moveFirst();
    ASSERT_TRUE(rs.find("RemotePath", value));
    EXPECT_EQ(rs.field("RemotePath").toByteArray(), value.toByteArray());
  }
}

TEST(Recordset, QueryOverNoSingleTableIsReadOnly) {
  QTemporaryDir dir;
  QString path = makeDatabase(dir, "ToDo");
  Database db(path);
  db.execute("INSERT INTO ToDoItems (Title) VALUES (?)", {"x"});
  // The body throws, so the transaction rolls back and rethrows, leaving only "x" and making n
  // equal 1.
  EXPECT_THROW(db.transaction([&] {
    db.execute("INSERT INTO ToDoItems (Title) VALUES (?)", {"rolled back"});
    throw RuntimeError(5, "stop");
  }), RuntimeError);
  Recordset rs;
  rs.open(path, "SELECT count(*) AS n FROM ToDoItems");
  // The alias is written "n" but read as "N": field names match in any case.
  EXPECT_EQ(rs.field("N").toInt(), 1);
  EXPECT_EQ(errorNumberOf([&] { rs.setField("n", 5); }), kRecordsetReadOnly);
  EXPECT_EQ(errorNumberOf([&] { rs.addNew(); }), kRecordsetReadOnly);
}

TEST(Recordset, ChangeToARowDeletedElsewhereIsAnError) {
  QTemporaryDir dir;
  QString path = makeDatabase(dir, "ToDo");
  Database(path).execute("INSERT INTO ToDoItems (Title) VALUES ('a')");
  Recordset rs;
  rs.open(path, "SELECT * FROM ToDoItems");
  // The row is deleted through another connection after rs loaded it. Editing the loaded copy
  // still works, but saving it fails.
  Database(path).execute("DELETE FROM ToDoItems");
  rs.setField("Title", "b");
  EXPECT_EQ(errorNumberOf([&] { rs.update(); }), kDatabaseError);
}

}  // namespace
