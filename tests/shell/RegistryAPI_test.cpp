/*
 * Tests the registry-style settings API: typed reads with a caller's default, writes and their
 * refusals, key creation, listings and deletions, and how the store behaves when it is read-only,
 * cannot be opened or is held locked by another process. The RegistryApi fixture deletes and
 * recreates kBase before each test and deletes it afterwards, so each test starts from one empty
 * key. The store tests instead point the store at a temporary folder with ScopedStoreFolder,
 * expect each notice through a scripted interaction, and check that reads give defaults and that
 * refused writes return false.
 */
#include "platform/errorstep.h"
#include "platform/recordset.h"
#include "platform/registry.h"
#include "platform/settings_folder.h"
#include "shell/RegistryAPI.h"
#include "support/scriptedinteraction.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace vxa;

namespace {

// Backslashes separate key levels; every fixture test works below this key of HKEY_LOCAL_MACHINE.
const QString kBase = QStringLiteral("Software\\Quarnel Systems\\RegistryTest");

class RegistryApi : public testing::Test {
protected:
  void SetUp() override {
    // The existence check comes first because deleting a missing tree raises error 1002.
    if (bRegKeyExists(HKEY_LOCAL_MACHINE, kBase)) DeleteRegKeyTree(HKEY_LOCAL_MACHINE, kBase);
    CreateRegKey(HKEY_LOCAL_MACHINE, kBase);
  }
  void TearDown() override {
    if (bRegKeyExists(HKEY_LOCAL_MACHINE, kBase)) DeleteRegKeyTree(HKEY_LOCAL_MACHINE, kBase);
  }
  static QString key(const QString& sub) { return kBase + QLatin1Char('\\') + sub; }
};

TEST_F(RegistryApi, ReadsBackWhatWasWrittenOrTheCallersDefault) {
  // A NUL and 0xFF inside the value show that binary data comes back whole.
  QByteArray bytes("\x00\x01\xff", 3);
  QString longText(5000, QLatin1Char('x'));
  SetRegValue(HKEY_LOCAL_MACHINE, kBase, "Text", 1, "hello");
  SetRegValue(HKEY_LOCAL_MACHINE, kBase, "Empty", 1, "");
  SetRegValue(HKEY_LOCAL_MACHINE, kBase, "Long", 1, longText);
  SetRegValue(HKEY_LOCAL_MACHINE, kBase, "Bytes", 3, bytes);
  SetRegValue(HKEY_LOCAL_MACHINE, kBase, "Number", 4, -7);
  // Written as type 4, the text " 42 " is stored as the number 42.
  SetRegValue(HKEY_LOCAL_MACHINE, kBase, "NumberText", 4, " 42 ");
  SetRegValue(HKEY_LOCAL_MACHINE, kBase, "Checked", 4, true);
  // An empty name is the key's unnamed value, which reads back like any other.
  SetRegValue(HKEY_LOCAL_MACHINE, kBase, "", 1, "default value");

  struct Case {
    QString path, name;
    int type;
    // The type picks the reading: 1 text, 3 bytes, 4 a number. The fallback comes back when the
    // key or value is missing, when the type is unsupported, or when the data does not fit the
    // type.
    QVariant fallback, expected;
  } cases[] = {
      {kBase, "Text", 1, "x", "hello"},
      {kBase, "TEXT", 1, "x", "hello"},  // names compare without case
      {kBase, "Empty", 1, "x", ""},      // an empty text is a value, not a miss
      {kBase, "Long", 1, "x", longText}, // no buffer limit
      {kBase, "Bytes", 3, QByteArray(), bytes},
      {kBase, "Number", 4, 0, -7},
      {kBase, "NumberText", 4, 0, 42},
      {kBase, "Checked", 4, 0, -1},  // on is stored as -1
      {kBase, "", 1, "x", "default value"},
      {kBase, "Missing", 1, "", ""},
      {kBase, "Missing", 4, 0, 0},
      {kBase, "Missing", 1, 17, 17},            // default comes back of its own type
      {key("NoSuchKey"), "Text", 1, "d", "d"},
      {kBase, "Text", 2, "d", "d"},             // unsupported type
      {kBase, "Text", 4, 9, 9},                 // text longer than a number's 4 bytes
  };
  for (const Case& c : cases) {
    QVariant got = GetRegValue(HKEY_LOCAL_MACHINE, c.path, c.name, c.type, c.fallback);
    EXPECT_EQ(got, c.expected) << c.name.toStdString() << " type " << c.type;
    // Checked apart from equality, so a default of 17 must come back as an int and not as the text
    // "17".
    EXPECT_EQ(got.typeId(), c.expected.typeId()) << c.name.toStdString() << " type " << c.type;
  }
}

TEST_F(RegistryApi, WritesRefuseBadNumbersAndIgnoreMissingKeys) {
  // A write to a key not yet created stores nothing and raises nothing; it works once the key
  // exists.
  SetRegValue(HKEY_LOCAL_MACHINE, key("Later"), "V", 1, "x");  // silently nothing
  EXPECT_FALSE(bRegKeyExists(HKEY_LOCAL_MACHINE, key("Later")));
  CreateRegKey(HKEY_LOCAL_MACHINE, key("Later"));
  SetRegValue(HKEY_LOCAL_MACHINE, key("Later"), "V", 1, "x");
  EXPECT_EQ(GetRegValue(HKEY_LOCAL_MACHINE, key("Later"), "V", 1, ""), "x");

  SetRegValue(HKEY_LOCAL_MACHINE, kBase, "N", 4, 5);
  struct Bad { QVariant value; int number; } bad[] = {
      {"twelve", 13}, {"", 13}, {QByteArray("1"), 13}, {qlonglong(1) << 40, 6}, {"3000000000", 6}};
  for (const Bad& b : bad) {
    try {
      SetRegValue(HKEY_LOCAL_MACHINE, kBase, "N", 4, b.value);
      ADD_FAILURE() << "no error for " << b.value.toString().toStdString();
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.number(), b.number);
    }
  }
  EXPECT_EQ(GetRegValue(HKEY_LOCAL_MACHINE, kBase, "N", 4, 0), 5);  // unchanged
}

TEST_F(RegistryApi, CreateTellsWhetherTheKeyExisted) {
  // False means the key was new; the missing levels A and B are made on the way.
  EXPECT_FALSE(CreateRegKey(HKEY_LOCAL_MACHINE, key("A\\B\\C")));
  EXPECT_TRUE(bRegKeyExists(HKEY_LOCAL_MACHINE, key("a\\b")));
  // True because the key already exists under another case.
  EXPECT_TRUE(CreateRegKey(HKEY_LOCAL_MACHINE, key("a\\B\\c")));
  EXPECT_EQ(EnumRegKeys(HKEY_LOCAL_MACHINE, key("A")), QStringList{"B"});  // keeps its first case
  try {
    // The empty level between the two backslashes makes creation fail with 1001.
    CreateRegKey(HKEY_LOCAL_MACHINE, key("bad\\\\path"));
    ADD_FAILURE() << "no error";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), 1001);
    EXPECT_EQ(e.description(), "Unable to create the registry key");
  }
}

TEST_F(RegistryApi, ListingsKeepWriteOrderAndTheirShapes) {
  EXPECT_TRUE(EnumRegKeys(HKEY_LOCAL_MACHINE, key("Missing")).isEmpty());
  EXPECT_TRUE(EnumRegValues(HKEY_LOCAL_MACHINE, key("Missing")).isEmpty());
  // An existing key with no subkeys lists one empty name, and with no values one entry with an
  // empty name and an invalid value, unlike a missing key's empty lists.
  EXPECT_EQ(EnumRegKeys(HKEY_LOCAL_MACHINE, kBase), QStringList{""});
  auto none = EnumRegValues(HKEY_LOCAL_MACHINE, kBase);
  ASSERT_EQ(none.size(), 1);
  EXPECT_TRUE(none[0].first.isEmpty());
  EXPECT_FALSE(none[0].second.isValid());

  // The listing keeps creation order rather than sorted order, and a name with slashes stays one
  // key.
  for (QString name : {"zeta", "alpha", "http://a/b", "Mid"}) CreateRegKey(HKEY_LOCAL_MACHINE, key(name));
  EXPECT_EQ(EnumRegKeys(HKEY_LOCAL_MACHINE, kBase), (QStringList{"zeta", "alpha", "http://a/b", "Mid"}));

  SetRegValue(HKEY_LOCAL_MACHINE, kBase, "20240102030405", 1, "/b.vxa");
  SetRegValue(HKEY_LOCAL_MACHINE, kBase, "Count", 4, 3);
  SetRegValue(HKEY_LOCAL_MACHINE, kBase, "Blob", 3, QByteArray(6000, 'b'));
  SetRegValue(HKEY_LOCAL_MACHINE, kBase, "After", 1, "still listed");
  SetRegValue(HKEY_LOCAL_MACHINE, kBase, "count", 4, 4);  // rewrite keeps place and name
  auto values = EnumRegValues(HKEY_LOCAL_MACHINE, kBase);
  ASSERT_EQ(values.size(), 4);
  EXPECT_EQ(values[0], qMakePair(QString("20240102030405"), QVariant(QString("/b.vxa"))));
  // The rewrite under "count" changed the value to 4 but kept the name "Count".
  EXPECT_EQ(values[1], qMakePair(QString("Count"), QVariant(4)));
  EXPECT_EQ(values[2].second.toByteArray().size(), 6000);
  EXPECT_EQ(values[2].second.typeId(), QMetaType::QByteArray);
  EXPECT_EQ(values[3].second, QVariant(QString("still listed")));

  // Deleting also matches names without case: four values become three.
  DeleteRegValue(HKEY_LOCAL_MACHINE, kBase, "COUNT");
  EXPECT_EQ(EnumRegValues(HKEY_LOCAL_MACHINE, kBase).size(), 3);
}

TEST_F(RegistryApi, DeleteKeyLeavesAKeyWithSubkeysAndTreeRemovesAll) {
  CreateRegKey(HKEY_LOCAL_MACHINE, key("T\\One\\Deep"));
  CreateRegKey(HKEY_LOCAL_MACHINE, key("T\\Two"));
  SetRegValue(HKEY_LOCAL_MACHINE, key("T"), "v", 1, "x");
  SetRegValue(HKEY_LOCAL_MACHINE, key("T\\One\\Deep"), "v", 4, 1);
  SetRegValue(HKEY_LOCAL_MACHINE, key("T\\Two"), "v", 1, "y");
  CreateRegKey(HKEY_LOCAL_MACHINE, key("Sibling"));

  // T has subkeys, so DeleteRegKey leaves it; the leaf Two goes.
  DeleteRegKey(HKEY_LOCAL_MACHINE, key("T"));
  EXPECT_TRUE(bRegKeyExists(HKEY_LOCAL_MACHINE, key("T")));
  DeleteRegKey(HKEY_LOCAL_MACHINE, key("T\\Two"));
  EXPECT_FALSE(bRegKeyExists(HKEY_LOCAL_MACHINE, key("T\\Two")));

  DeleteRegKeyTree(HKEY_LOCAL_MACHINE, key("T"));
  EXPECT_FALSE(bRegKeyExists(HKEY_LOCAL_MACHINE, key("T")));
  EXPECT_FALSE(bRegKeyExists(HKEY_LOCAL_MACHINE, key("T\\One\\Deep")));
  EXPECT_TRUE(bRegKeyExists(HKEY_LOCAL_MACHINE, key("Sibling")));
  // Created again, the key is empty: nothing of the old tree comes back.
  CreateRegKey(HKEY_LOCAL_MACHINE, key("T\\One\\Deep"));
  // The fallback of 0 shows that the old value 1 did not return.
  EXPECT_EQ(GetRegValue(HKEY_LOCAL_MACHINE, key("T\\One\\Deep"), "v", 4, 0), 0);

  try {
    DeleteRegKeyTree(HKEY_LOCAL_MACHINE, key("Missing"));
    ADD_FAILURE() << "no error";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), 1002);
  }
}

// A read-only store: settings are read, a write is not reported as stored,
// and the user is told once where the store is and why.
TEST(RegistryApiStore, ReadOnlyStoreIsReadAndRefusedWritesAreToldOnce) {
  QTemporaryDir scratch;
  const QString folder = scratch.path() + "/quarnel";
  {
    test::ScopedStoreFolder use(folder);
    CreateRegKey(HKEY_LOCAL_MACHINE, kBase);
    // Written in its own scope, before the store is made read-only.
    ASSERT_TRUE(SetRegValue(HKEY_LOCAL_MACHINE, kBase, "Width", 4, 640));
  }
  ASSERT_TRUE(test::giveReadOnlyStoreToNobody(scratch.path(), folder));

  // The lambda returns an empty text on success, and otherwise names the step that failed.
  EXPECT_TRUE(test::asOrdinaryUser([&]() -> std::string {
    test::ScopedStoreFolder use(folder);
    test::ScopedScriptedInteraction seam;
    if (GetRegValue(HKEY_LOCAL_MACHINE, kBase, "Width", 4, 0).toInt() != 640) return "not read";
    // Told at the first refused write, and never again.
    seam->answerMessageThat(Answer::OK, test::storeCannotBeWrittenNotice(folder));
    // SetRegValue returns whether the value was stored.
    if (SetRegValue(HKEY_LOCAL_MACHINE, kBase, "Width", 4, 800)) return "a refused write was reported as stored";
    if (!seam->allAnswersUsed()) return "not told at the first refused write";
    if (SetRegValue(HKEY_LOCAL_MACHINE, kBase, "Height", 4, 600)) return "a refused write was reported as stored";
    if (GetRegValue(HKEY_LOCAL_MACHINE, kBase, "Width", 4, 0).toInt() != 640) return "the value changed";
    // The key that cannot be made is part of the same trouble: no error
    // for its caller to show again.
    try {
      CreateRegKey(HKEY_LOCAL_MACHINE, kBase + "\\New");
    } catch (const RuntimeError& error) {
      return "raised " + std::to_string(error.number());
    }
    if (bRegKeyExists(HKEY_LOCAL_MACHINE, kBase + "\\New")) return "a key was created";
    return "";
  }));
}

// A folder that cannot be made: the store cannot be opened, and the user
// is told which folder and why; the callers get their defaults.
TEST(RegistryApiStore, AStoreThatCannotBeOpenedIsNamed) {
  QTemporaryDir scratch;
  // Mode 0555 leaves the folder readable but not writable, so the store folder inside it cannot be
  // made.
  ASSERT_TRUE(test::giveToNobody(scratch.path(), 0555));
  EXPECT_TRUE(test::asOrdinaryUser([&]() -> std::string {
    const QString folder = scratch.path() + "/quarnel";
    test::ScopedStoreFolder use(folder);
    test::ScopedScriptedInteraction seam;
    seam->answerMessage(Answer::OK, "The settings store in " + folder +
                                        " cannot be opened: Permission denied.  The program goes on with its "
                                        "default settings, and changed settings are not kept.");
    if (GetRegValue(HKEY_LOCAL_MACHINE, kBase, "Width", 4, 7).toInt() != 7) return "no default";
    if (SetRegValue(HKEY_LOCAL_MACHINE, kBase, "Width", 4, 8)) return "a write was reported as stored";
    return "";
  }));
}

// A store another program holds locked from before the start: one wait,
// one message naming it, and every setting after that answers at once with
// its default, as a store that cannot be opened does.
TEST(RegistryApiStore, AHeldStoreIsToldOnceAndEveryLaterCallAnswersAtOnce) {
  QTemporaryDir scratch;
  const QString folder = scratch.path() + "/quarnel";
  {
    test::ScopedStoreFolder use(folder);
    CreateRegKey(HKEY_LOCAL_MACHINE, kBase);
    ASSERT_TRUE(SetRegValue(HKEY_LOCAL_MACHINE, kBase, "Width", 4, 640));
  }
  {
    // Another folder: this process's connection to the store is closed.
    test::ScopedStoreFolder other(scratch.path() + "/other");
    // Called only to open the other folder's store; its result is ignored.
    bRegKeyExists(HKEY_LOCAL_MACHINE, kBase);
  }
  // The holder opens the same database file in exclusive locking mode and keeps an exclusive
  // transaction open, so the API finds the file locked.
  auto holder = std::make_unique<Database>(folder + "/registry.db");
  holder->execute("PRAGMA locking_mode=EXCLUSIVE");
  holder->execute("BEGIN EXCLUSIVE");
  holder->query("SELECT count(*) FROM keys");

  test::ScopedStoreFolder use(folder);
  test::ScopedScriptedInteraction seam;
  seam->answerMessage(Answer::OK, "The settings store in " + folder +
                                      " cannot be opened: another process holds the file (database is locked (" +
                                      folder + "/registry.db)).  The program goes on with its default settings, "
                                      "and changed settings are not kept.");
  // All forty reads give the fallback, while only one message is queued.
  for (int i = 0; i < 40; ++i) EXPECT_EQ(GetRegValue(HKEY_LOCAL_MACHINE, kBase, "Width", 4, 7).toInt(), 7);
  EXPECT_FALSE(SetRegValue(HKEY_LOCAL_MACHINE, kBase, "Width", 4, 8));
  // Not even the single empty entry that an existing key lists: the store is not open.
  EXPECT_TRUE(EnumRegValues(HKEY_LOCAL_MACHINE, kBase).isEmpty());
  // Checked once: the run goes on with defaults after the holder is gone.
  holder->execute("ROLLBACK");
  holder.reset();
  // Still the fallback after the holder is gone, because the store is not tried again in this run.
  EXPECT_EQ(GetRegValue(HKEY_LOCAL_MACHINE, kBase, "Width", 4, 7).toInt(), 7);
  EXPECT_TRUE(seam->allAnswersUsed());
}

}  // namespace
