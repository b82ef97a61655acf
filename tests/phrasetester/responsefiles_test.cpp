// Response files: their format (kept so files of earlier installations
// load), the names that may become folders, the comparison with a run's
// output, and saving, loading and choosing them in the tester window.
#include "../platform/settings_folder.h"
#include "phrasetester/PropertyBag.h"
#include "phrasetester/ResponseFiles.h"
#include "phrasetester/frmLoadResponseFile.h"
#include "phrasetester/frmPlayPhrase.h"
#include "platform/grid.h"
#include "support/scriptedinteraction.h"
#include "testerparts.h"

#include <QComboBox>
#include <QTextEdit>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vxa {
namespace {

using namespace phrasetester;

QByteArray fileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

void writeBytes(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// Every control character is refused alike, C0, DEL and C1 (NEL among
// them), at both ends of each range; the characters just past them stand.
TEST(ResponseNames, OnlyPlainNamesBecomeFolders) {
  for (const char* good : {"MainMenu", "Play Balance", "x.y", "Ünïcode"}) EXPECT_TRUE(isPlainResponseName(good)) << good;
  for (const char* bad : {"", "a/b", "a\\b", "..", "a..b", "tab\there", "line\nbreak", "del\x7f"})
    EXPECT_FALSE(isPlainResponseName(bad)) << bad;
  for (char16_t c : {0x01, 0x1F, 0x7F, 0x80, 0x85, 0x9F}) {
    const QString name = "a" + QString(QChar(c)) + "b.txt";
    EXPECT_FALSE(isPlainResponseName(name)) << int(c);
    EXPECT_FALSE(isPlainResponseName(QString(QChar(c)))) << int(c);
  }
  for (char16_t c : {0x20, 0x7E, 0xA0, 0xA1}) EXPECT_TRUE(isPlainResponseName("a" + QString(QChar(c)) + "b.txt")) << int(c);
  EXPECT_EQ(responsePhraseFolder("/r/", "Conv", "Phrase"), "/r/Conv/Phrase");
  EXPECT_FALSE(responsePhraseFolder("/r/", "", "Phrase"));
  EXPECT_FALSE(responsePhraseFolder("/r/", "Conv", "../../etc"));
}

TEST(ResponseFormat, UnicodeLinesOfNameValueType) {
  EXPECT_EQ(encodeResponseRows({{"Count", "2", "LONG"}}), QByteArray("\xFF\xFE" "C\0o\0u\0n\0t\0,\0" "2\0,\0L\0O\0N\0G\0\r\0\n\0", 30));
  EXPECT_EQ(encodeResponseRows({}), QByteArray("\xFF\xFE", 2));
  EXPECT_EQ(unsavableProperty({{"A", "1", "LONG"}, {"B", "x,y", "STRING"}}), "B");
  EXPECT_EQ(unsavableProperty({{"A", "line\r\nbreak", "STRING"}}), "A");
  EXPECT_FALSE(unsavableProperty({{"A", "fine", "STRING"}}));
}

TEST(ResponseFormat, ReadsUnicodeAndEightBitFiles) {
  QTemporaryDir dir;
  writeBytes(dir.filePath("u.txt"), encodeUtf16Text("Name,Ann,STRING\r\n"));
  writeBytes(dir.filePath("a.txt"), "Name,Bob,STRING\r\nCount,3,LONG\n");
  EXPECT_EQ(readDefaultText(dir.filePath("u.txt")), "Name,Ann,STRING\r\n");
  EXPECT_EQ(responseLines(*readDefaultText(dir.filePath("a.txt"))), QStringList({"Name,Bob,STRING", "Count,3,LONG"}));
  EXPECT_FALSE(readDefaultText(dir.filePath("missing.txt")));
}

TEST(ResponseFormat, ListsTextFilesByName) {
  QTemporaryDir dir;
  for (const char* name : {"b.txt", "Default.TXT", "a.txt", "a.txt.OUT", "notes.dat"}) writeBytes(dir.filePath(name), "");
  EXPECT_EQ(responseFileNames(dir.path()), QStringList({"a.txt", "b.txt", "Default.TXT"}));
  EXPECT_TRUE(responseFileNames(dir.filePath("none")).isEmpty());
}

TEST(ExpectedOutput, MatchesIgnoringCaseAndLineEndsAndNeverPassesUnread) {
  QTemporaryDir dir;
  const QString out = dir.filePath("d.txt.OUT");
  writeBytes(out, encodeUtf16Text("Your Balance Is\r\n42\r\n"));
  EXPECT_TRUE(compareExpectedOutput(out, "your balance is\n42\n").matches);
  const OutputComparison changed = compareExpectedOutput(out, "Your balance is\r\n43\r\n");
  EXPECT_FALSE(changed.matches);
  EXPECT_EQ(changed.firstDifferentLine, 2);
  EXPECT_EQ(compareExpectedOutput(out, "Your balance is\r\n").firstDifferentLine, 2);
  // A folder in the file's place cannot be read: a failure, not a pass.
  QDir().mkpath(dir.filePath("e.txt.OUT"));
  const OutputComparison unread = compareExpectedOutput(dir.filePath("e.txt.OUT"), "");
  EXPECT_FALSE(unread.matches);
  EXPECT_FALSE(unread.readable);
}

TEST(ResponseWrite, ReplacesTheFileWhole) {
  QTemporaryDir dir;
  const QString path = dir.filePath("d.txt");
  writeBytes(path, "old");
  QFile::setPermissions(path, QFile::ReadOwner);
  EXPECT_FALSE(writeFileReplacing(path, "new"));
  EXPECT_EQ(fileBytes(path), "new");
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"d.txt"});
  // A target that cannot be replaced is left as it was.
  QDir().mkpath(dir.filePath("folder.txt"));
  EXPECT_TRUE(writeFileReplacing(dir.filePath("folder.txt"), "x"));
  EXPECT_TRUE(QFileInfo(dir.filePath("folder.txt")).isDir());
}

QStringList entries(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// Files that belong together are replaced all or none: when the second
// cannot be placed (its name is longer than a file name may be, or a folder
// stands where it goes), the first is as it was, and no temporary is left.
TEST(ResponseWrite, APairIsReplacedWholeOrNotAtAll) {
  struct Case {
    const char* name;
    bool firstExisted;
    QString second;
    bool secondIsFolder;
  };
  const QString tooLong = QString(256, u'o');
  for (const Case& c : {Case{"old first, second too long", true, tooLong, false},
                        Case{"no first, second too long", false, tooLong, false},
                        Case{"old first, second a folder", true, "d.txt.OUT", true}}) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    const QString first = dir.filePath("d.txt");
    if (c.firstExisted) writeBytes(first, "old");
    if (c.secondIsFolder) QDir().mkpath(dir.filePath(c.second));
    const QStringList before = entries(dir.path());
    EXPECT_TRUE(writeFilesReplacing({{first, "new"}, {dir.filePath(c.second), "new partner"}}));
    EXPECT_EQ(entries(dir.path()), before);
    if (c.firstExisted) EXPECT_EQ(fileBytes(first), "old");
  }
  // Both placed: the new bytes under both names, the old file's mode kept.
  QTemporaryDir dir;
  writeBytes(dir.filePath("d.txt"), "old");
  QFile::setPermissions(dir.filePath("d.txt"), QFile::ReadOwner | QFile::ReadGroup);
  EXPECT_FALSE(writeFilesReplacing({{dir.filePath("d.txt"), "new"}, {dir.filePath("d.txt.OUT"), "out"}}));
  EXPECT_EQ(entries(dir.path()), QStringList({"d.txt", "d.txt.OUT"}));
  EXPECT_EQ(fileBytes(dir.filePath("d.txt")), "new");
  EXPECT_EQ(fileBytes(dir.filePath("d.txt.OUT")), "out");
  const QFileDevice::Permissions ownerGroupOther(0x7077);
  EXPECT_EQ(QFileInfo(dir.filePath("d.txt")).permissions() & ownerGroupOther, QFile::ReadOwner | QFile::ReadGroup);
}

// The tester window over a phrase of its own that greets a name property.
class ResponseFileWindow : public ::testing::Test {
protected:
  void SetUp() override {
    qputenv("VXA_PROGRAM_FOLDER", QFile::encodeName(program_.path()));
    doc_.load_string("<Script><Phrases><Phrase name=\"Greet\" file=\"/p.ps\" line=\"2\"/></Phrases></Script>");
    PlayPhraseContext context;
    context.conversation = [] { return PlayPhraseConversation{"/opt/tui/Dayplan.vxa"}; };
    context.programInputs = [this] {
      ProgramInputs in;
      in.phraseXml = &doc_;
      in.states = {{"PlayPhrase", "Greet", "Greet", {}, {}}};
      in.editorLines = [](const QString&) -> std::optional<QStringList> {
        return QStringList{"[Phrases]", "Greet = JavaScript", "  myLog('Hello ' + GetPropString('Name'));", "<end>"};
      };
      return in;
    };
    w_ = std::make_unique<frmPlayPhrase>(context);
    test::menuItem(*w_, "mnuPlaybackNone").setChecked(true);
    w_->Form_Load();
  }
  void TearDown() override { qunsetenv("VXA_PROGRAM_FOLDER"); }
  QString folder() const { return w_->strResponseScriptRoot + "Dayplan/Greet"; }
  QStringList bag() const {
    QStringList rows;
    Grid& g = test::gridProps(*w_);
    for (int row = 1; row < g.rows(); ++row)
      rows << g.text(row, kPropCol) + "|" + g.text(row, kValueCol) + "|" + g.text(row, kTypeCol);
    return rows;
  }

  QTemporaryDir program_, settings_;
  test::ScopedStoreFolder store_{settings_.path()};
  test::ScopedScriptedInteraction seam_;
  pugi::xml_document doc_;
  std::unique_ptr<frmPlayPhrase> w_;
};

TEST_F(ResponseFileWindow, SavesTheBagAndTheOutputAndAsksBeforeOverwriting) {
  seam_->answerInput(QString("Ann"));
  w_->mnuRunFunction_Click();
  seam_->answerInput(QString("default.txt"));
  w_->cmdSavePropBag_Click();
  const QString path = folder() + "/default.txt";
  EXPECT_EQ(fileBytes(path), encodeResponseRows({{"Name", "Ann", "STRING"}}));
  EXPECT_EQ(readDefaultText(expectedOutputPath(path)), "Hello Ann\r\n");
  EXPECT_EQ(w_->strCurrentResponseFilePath, path);

  // No leaves the file and its output as they are.
  w_->tester().bag().AddProp("Name", "Bob", "STRING");
  seam_->answerInput(QString("default.txt"));
  seam_->answerMessage(Answer::No, path + " exists, overwrite?");
  w_->cmdSavePropBag_Click();
  EXPECT_EQ(fileBytes(path), encodeResponseRows({{"Name", "Ann", "STRING"}}));
  EXPECT_TRUE(seam_->allAnswersUsed());
}

TEST_F(ResponseFileWindow, RefusesWhatTheFormatCannotCarryAndFoldersOutsideTheRoot) {
  w_->tester().bag().AddProp("Name", "Smith, Ann", "STRING");
  seam_->answerInput(QString("default.txt"));
  seam_->answerMessage(Answer::OK, kUnsavablePropertyText + "Name");
  w_->cmdSavePropBag_Click();
  EXPECT_FALSE(QFileInfo::exists(folder()));

  w_->strCurrentConversationName = "../../elsewhere";
  w_->tester().bag().ClearProps();
  seam_->answerInput(QString("default.txt"));
  seam_->answerMessage(Answer::OK, kUnsafeResponseNameText + "\"../../elsewhere\"");
  w_->cmdSavePropBag_Click();
  EXPECT_EQ(QDir(program_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

// A name typed for a response file names a file of the phrase's folder:
// one that would lead elsewhere is refused with a message, and nothing is
// written, no folder made, there or anywhere.
TEST_F(ResponseFileWindow, SaveRefusesANameThatIsAPath) {
  QTemporaryDir outside;
  const QString escape = QDir(folder()).relativeFilePath(outside.filePath("x"));
  ASSERT_TRUE(escape.startsWith("../"));
  w_->tester().bag().AddProp("Name", "Ann", "STRING");
  for (const QString& name : {escape, QString("sub/x.txt"), QString("a\\b.txt"), QString("..")}) {
    SCOPED_TRACE(name.toStdString());
    seam_->answerInput(name);
    seam_->answerMessage(Answer::OK, kUnsafeResponseFileNameText + '"' + name + '"');
    w_->cmdSavePropBag_Click();
    EXPECT_TRUE(seam_->allAnswersUsed());
  }
  EXPECT_EQ(QDir(outside.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
  EXPECT_EQ(QDir(program_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
  EXPECT_EQ(w_->strCurrentResponseFilePath, "");
}

// A name is refused before anything is written when the file or its
// ".OUT" partner could not be written under it: ".", a folder's name, a
// name whose partner's name is longer than the 255 bytes a file's name may
// be (counted in bytes, not characters), and a name whose partner is a
// folder. The longest name whose partner fits is saved, partner and all.
TEST_F(ResponseFileWindow, SaveRefusesANameWhoseFileOrPartnerCannotBeWritten) {
  QDir().mkpath(folder() + "/sub");
  QDir().mkpath(folder() + "/held.txt.OUT");
  const QStringList before = QDir(folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
  w_->tester().bag().AddProp("Name", "Ann", "STRING");
  const QString longest = QString(247, u'x') + ".txt";  // 251 bytes, its partner's 255
  for (const QString& name : {QString("."), QString("sub"), "y" + longest, QString("held.txt"),
                              QString(124, QChar(0xE9)) + ".txt"}) {  // 128 characters, 252 bytes
    SCOPED_TRACE(name.toStdString());
    seam_->answerInput(name);
    seam_->answerMessage(Answer::OK, unsafeResponseFileNameText(name));
    w_->cmdSavePropBag_Click();
    EXPECT_TRUE(seam_->allAnswersUsed());
    EXPECT_EQ(QDir(folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    EXPECT_TRUE(w_->strCurrentResponseFilePath.isEmpty());
  }
  seam_->answerInput(longest);
  w_->cmdSavePropBag_Click();
  EXPECT_EQ(fileBytes(folder() + "/" + longest), encodeResponseRows({{"Name", "Ann", "STRING"}}));
  EXPECT_TRUE(QFileInfo(expectedOutputPath(folder() + "/" + longest)).isFile());
}

// Every name whose pair fits the file system is saved and overwritten
// whole, at and around the lengths where a temporary named after the
// target would no longer fit (a name of 245 bytes and more); the names
// whose partner would not fit are refused before anything is written, one
// counted in bytes of two-byte characters too.
TEST_F(ResponseFileWindow, EveryNameThatFitsIsSavedAndOverwrittenWithItsPartner) {
  struct Case {
    QString name;
    bool fits;
  };
  const auto ofBytes = [](int bytes) { return QString(bytes - 4, u'x') + ".txt"; };
  const QString e(QChar(0xE9));
  for (const Case& c : {Case{ofBytes(244), true}, Case{ofBytes(245), true}, Case{ofBytes(248), true},
                        Case{ofBytes(251), true}, Case{ofBytes(252), false}, Case{e.repeated(123) + ".txt", true},
                        Case{e.repeated(124) + ".txt", false}}) {
    const QString path = folder() + "/" + c.name;
    SCOPED_TRACE(QString("%1 bytes").arg(QFile::encodeName(c.name).size()).toStdString());
    w_->tester().bag().ClearProps();
    w_->tester().bag().AddProp("Name", "Ann", "STRING");
    seam_->answerInput(c.name);
    if (!c.fits) seam_->answerMessage(Answer::OK, unsafeResponseFileNameText(c.name));
    w_->cmdSavePropBag_Click();
    EXPECT_TRUE(seam_->allAnswersUsed());
    if (!c.fits) {
      EXPECT_FALSE(QFileInfo::exists(path));
      continue;
    }
    w_->tester().bag().AddProp("Name", "Bob", "STRING");
    w_->tester().bag().AddProp("Count", "2", "LONG");
    test::txtOutput(*w_).setPlainText("Hello Bob");
    seam_->answerInput(c.name);
    seam_->answerMessage(Answer::Yes, path + " exists, overwrite?");
    w_->cmdSavePropBag_Click();
    EXPECT_TRUE(seam_->allAnswersUsed());
    EXPECT_EQ(fileBytes(path), encodeResponseRows({{"Name", "Bob", "STRING"}, {"Count", "2", "LONG"}}));
    EXPECT_EQ(readDefaultText(expectedOutputPath(path)), "Hello Bob");
    EXPECT_EQ(entries(folder()), QStringList({c.name, c.name + ".OUT"}));
    QFile::remove(path);
    QFile::remove(expectedOutputPath(path));
  }
}

// A ".OUT" file is a response file of its own too: saving a name whose
// partner alone exists asks about that file, No leaves it and writes
// nothing, Yes replaces it with the pair.
TEST_F(ResponseFileWindow, SavingOverAPartnerAloneAsksFirst) {
  const QString path = folder() + "/x.txt";
  writeBytes(expectedOutputPath(path), encodeResponseRows({{"Name", "Own", "STRING"}}));
  w_->tester().bag().AddProp("Name", "Ann", "STRING");
  seam_->answerInput(QString("x.txt"));
  seam_->answerMessage(Answer::No, expectedOutputPath(path) + " exists, overwrite?");
  w_->cmdSavePropBag_Click();
  EXPECT_TRUE(seam_->allAnswersUsed());
  EXPECT_EQ(entries(folder()), QStringList{"x.txt.OUT"});
  EXPECT_EQ(fileBytes(expectedOutputPath(path)), encodeResponseRows({{"Name", "Own", "STRING"}}));

  seam_->answerInput(QString("x.txt"));
  seam_->answerMessage(Answer::Yes, expectedOutputPath(path) + " exists, overwrite?");
  w_->cmdSavePropBag_Click();
  EXPECT_TRUE(seam_->allAnswersUsed());
  EXPECT_EQ(fileBytes(path), encodeResponseRows({{"Name", "Ann", "STRING"}}));
  EXPECT_EQ(readDefaultText(expectedOutputPath(path)), "");
}

// A control character of any range in a typed name is refused, at Save and
// in the chooser, and nothing is written.
TEST_F(ResponseFileWindow, AControlCharacterInATypedNameIsRefused) {
  writeBytes(folder() + "/a.txt", encodeResponseRows({{"Name", "Al", "STRING"}}));
  w_->tester().bag().AddProp("Name", "Ann", "STRING");
  for (char16_t c : {0x09, 0x7F, 0x80, 0x85, 0x9F}) {
    const QString name = "x" + QString(QChar(c)) + ".txt";
    SCOPED_TRACE(int(c));
    seam_->answerInput(name);
    seam_->answerMessage(Answer::OK, unsafeResponseFileNameText(name));
    w_->cmdSavePropBag_Click();
    seam_->answerForm([&](QWidget* form) {
      auto* chooser = static_cast<frmLoadResponseFile*>(form);
      chooser->cmbScripts().setEditText(name);
      chooser->cmdSelect_Click();
      chooser->cmdCancel_Click();
    });
    seam_->answerMessage(Answer::OK, unsafeResponseFileNameText(name));
    w_->cmdLoadPropBag_Click();
    EXPECT_TRUE(seam_->allAnswersUsed());
    EXPECT_EQ(entries(folder()), QStringList{"a.txt"});
  }
}

// The chooser's box takes typing too: a typed path is refused and the
// chooser stays open; a listed name then loads.
TEST_F(ResponseFileWindow, TheChooserRefusesATypedPath) {
  writeBytes(folder() + "/a.txt", encodeResponseRows({{"Name", "Al", "STRING"}}));
  writeBytes(w_->strResponseScriptRoot + "Dayplan/elsewhere.txt", encodeResponseRows({{"Name", "Eve", "STRING"}}));
  bool stayedOpen = false;
  seam_->answerForm([&](QWidget* form) {
    auto* chooser = static_cast<frmLoadResponseFile*>(form);
    chooser->cmbScripts().setEditText("../elsewhere.txt");
    chooser->cmdSelect_Click();
    stayedOpen = chooser->result() == 0;
    chooser->cmbScripts().setCurrentIndex(0);
    chooser->cmdSelect_Click();
  });
  seam_->answerMessage(Answer::OK, unsafeResponseFileNameText("../elsewhere.txt"));
  w_->cmdLoadPropBag_Click();
  EXPECT_TRUE(stayedOpen);
  EXPECT_TRUE(seam_->allAnswersUsed());
  EXPECT_EQ(bag(), QStringList{"Name|Al|STRING"});
}

TEST_F(ResponseFileWindow, LoadsRowForRowAndReportsShortLines) {
  const QString path = folder() + "/default.txt";
  writeBytes(path, encodeUtf16Text("Name,Ann,STRING\r\nName,Bob,STRING\r\nCount,2\r\n\r\n"));
  // One box for the short line's missing type, three for the empty line.
  for (int missing = 0; missing < 4; ++missing)
    seam_->answerMessage(Answer::OK,
                         "Error 9 (Subscript out of range) in procedure LoadResponsesFromFile of Form frmPlayPhrase");
  w_->LoadResponsesFromFile(path);
  EXPECT_EQ(bag(), QStringList({"Name|Ann|STRING", "Name|Bob|STRING", "Count|2|", "||"}));
  EXPECT_EQ(w_->tester().bag().strGetPropString("name"), "Ann");

  w_->LoadResponsesFromFile(folder() + "/missing.txt");
  EXPECT_TRUE(bag().isEmpty());
  EXPECT_EQ(w_->strCurrentResponseFilePath, path);
}

// What a file brings is held to the bag's bounds: a row whose name or value
// is longer than a property holds is refused, naming it, and the rows
// around it load.
TEST_F(ResponseFileWindow, LoadRefusesRowsPastTheBagsBounds) {
  const QString hugeName(900000, u'N');
  const QString path = folder() + "/default.txt";
  writeBytes(path, encodeResponseRows({{"Name", "Ann", "STRING"},
                                       {hugeName, "1", "STRING"},
                                       {"Big", QString(5000000, u'v'), "STRING"},
                                       {"Count", "2", "LONG"}}));
  const std::string where = " in procedure LoadResponsesFromFile of Form frmPlayPhrase";
  seam_->answerMessage(Answer::OK, "Error 380 (" + propNameTooLongText(hugeName) + ")" + QString::fromStdString(where));
  seam_->answerMessage(Answer::OK, "Error 380 (" + propValueTooLongText("Big") + ")" + QString::fromStdString(where));
  w_->LoadResponsesFromFile(path);
  EXPECT_TRUE(seam_->allAnswersUsed());
  EXPECT_EQ(bag(), QStringList({"Name|Ann|STRING", "Count|2|LONG"}));
}

TEST_F(ResponseFileWindow, TheChooserPreselectsTheDefaultFileAndSaysWhenThereIsNone) {
  // No files: the chooser is not shown (an unscripted form fails the test).
  seam_->answerMessage(Answer::OK, kNoResponseFilesText);
  w_->cmdLoadPropBag_Click();
  EXPECT_TRUE(seam_->formsShown().isEmpty());
  seam_->clear();

  writeBytes(folder() + "/a.txt", encodeResponseRows({{"Name", "Al", "STRING"}}));
  writeBytes(folder() + "/DEFAULT.TXT", encodeResponseRows({{"Name", "Dee", "STRING"}}));
  QStringList listed;
  seam_->answerForm([&](QWidget* form) {
    auto* chooser = static_cast<frmLoadResponseFile*>(form);
    for (int i = 0; i < chooser->cmbScripts().count(); ++i) listed << chooser->cmbScripts().itemText(i);
    EXPECT_EQ(chooser->cmbScripts().currentText(), "DEFAULT.TXT");
    chooser->cmdSelect_Click();
  });
  w_->cmdLoadPropBag_Click();
  EXPECT_EQ(listed, QStringList({"a.txt", "DEFAULT.TXT"}));
  EXPECT_EQ(bag(), QStringList{"Name|Dee|STRING"});
}

}  // namespace
}  // namespace vxa
