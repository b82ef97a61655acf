// A database file made from a template: missing or empty files are made
// afresh, damaged ones set aside under a new name, and nothing that is not
// a regular file is opened, moved or replaced.
#include "platform/recordset.h"
#include "platform/storefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vxa;

namespace {

using Kind = StoreFileOutcome::Kind;

void writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

QByteArray readFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool holdsTable(const QString& path) {
  Database db(path);
  return db.query("SELECT count(*) FROM sqlite_master WHERE name = 'Items'").rows.first().first().toInt() == 1;
}

TEST(StoreFile, MissingEmptyAndDamagedFilesAreMadeAfreshAndNothingIsLost) {
  QTemporaryDir scratch;
  const QString dir = scratch.path(), path = dir + "/List.mdb", templ = dir + "/List_Clean.mdb";
  Database(templ, Database::OpenMode::CreateIfMissing).execute("CREATE TABLE Items (x)");
  const QByteArray text = QByteArray("no database here\n").repeated(300);

  struct Case {
    const char* name;
    std::function<void()> make;
    Kind kind;
    bool madeAfresh;  // the path then holds the template's table
  } cases[] = {
      {"missing", [] {}, Kind::MadeFromTemplate, true},
      {"empty", [&] { writeFile(path, ""); }, Kind::EmptyReplaced, true},
      {"text", [&] { writeFile(path, text); }, Kind::DamagedSetAside, true},
      {"other database", [&] { Database(path, Database::OpenMode::CreateIfMissing).execute("CREATE TABLE T (y)"); },
       Kind::DamagedSetAside, true},
      {"whole", [&] { QFile::copy(templ, path); }, Kind::Ready, true},
      {"folder", [&] { QDir().mkpath(path); }, Kind::Unusable, false},
      // A pipe is never opened: that would hold the program for good.
      {"pipe", [&] { ::mkfifo(QFile::encodeName(path).constData(), 0600); }, Kind::Unusable, false},
      {"link to text", [&] {
         writeFile(dir + "/elsewhere", text);
         QFile::link(dir + "/elsewhere", path);
       }, Kind::Unusable, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QDir(path).removeRecursively();
    QFile::remove(path);
    for (const QString& aside : QDir(dir).entryList({"List (damaged *"})) QFile::remove(dir + "/" + aside);
    c.make();
    const QByteArray before = QFileInfo(path).isFile() ? readFile(path) : QByteArray();
    const StoreFileOutcome outcome = prepareStoreFile(path, templ, "Items");
    EXPECT_EQ(outcome.kind, c.kind) << outcome.cause.toStdString();
    if (c.madeAfresh) EXPECT_TRUE(holdsTable(path));
    const QStringList aside = QDir(dir).entryList({"List (damaged *).mdb"});
    ASSERT_EQ(aside.size(), c.kind == Kind::DamagedSetAside ? 1 : 0);
    if (!aside.isEmpty()) {
      EXPECT_EQ(dir + "/" + aside.first(), outcome.setAsidePath);
      EXPECT_EQ(readFile(outcome.setAsidePath), before);
      const QString told = storeFileOutcomeText(outcome, "list", path, templ);
      EXPECT_TRUE(told.contains(path) && told.contains(outcome.setAsidePath) && told.contains(templ))
          << told.toStdString();
    }
    if (c.kind == Kind::Unusable) {
      EXPECT_FALSE(outcome.cause.isEmpty());
      EXPECT_TRUE(storeFileOutcomeText(outcome, "list", path, templ).contains(path));
    }
    // Nothing temporary stays beside it.
    EXPECT_TRUE(QDir(dir).entryList({".List.mdb.*"}, QDir::Hidden | QDir::Files).isEmpty());
  }
  // A second damaged file the same second gets a name of its own.
  QFile::remove(path);
  writeFile(path, text);
  const StoreFileOutcome first = prepareStoreFile(path, templ, "Items");
  QFile::remove(path);
  writeFile(path, text + "2");
  const StoreFileOutcome second = prepareStoreFile(path, templ, "Items");
  EXPECT_NE(first.setAsidePath, second.setAsidePath);
  EXPECT_TRUE(QFileInfo::exists(first.setAsidePath) && QFileInfo::exists(second.setAsidePath));

  // Without a template nothing is made, and the file is named as unusable.
  QFile::remove(path);
  QFile::remove(templ);
  const StoreFileOutcome none = prepareStoreFile(path, templ, "Items");
  EXPECT_EQ(none.kind, Kind::Unusable);
  EXPECT_FALSE(QFileInfo::exists(path));
  EXPECT_TRUE(none.cause.contains(templ));
}

}  // namespace
