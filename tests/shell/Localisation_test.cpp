// The user-interface language: the whole code table in both directions and
// by name, the language libraries found beside the executable, the fonts of
// a language, and the About window that offers the languages.
#include "platform/forms.h"
#include "shell/LanguageCodes.h"
#include "shell/ProgramVersion.h"
#include "shell/frmAbout.h"
#include "shell/modLocalize.h"
#include "support/scriptedinteraction.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QWidget>
#include <gtest/gtest.h>

using namespace vxa;

namespace {

// One row of the server's code table: the code and the locale id it stands for.
struct CodeRow {
  const char* code;
  int lcid;
};

// Every code the server knows, with the locale id it stands for.
const CodeRow kCodeTable[] = {
    {"ARA", 0x0401}, {"CAT", 0x0403}, {"ENX", 0x8409}, {"ENU", 0x0409}, {"ENG", 0x0809}, {"ENA", 0x0C09},
    {"ENC", 0x1009}, {"ENZ", 0x1409}, {"ENI", 0x1809}, {"DEU", 0x0407}, {"DES", 0x0807}, {"DEA", 0x0C07},
    {"DEL", 0x1007}, {"DEC", 0x1407}, {"ESP", 0x040A}, {"ESM", 0x080A}, {"ESN", 0x0C0A}, {"ESG", 0x100A},
    {"ESC", 0x140A}, {"ESA", 0x180A}, {"ESD", 0x1C0A}, {"ESV", 0x200A}, {"ESO", 0x240A}, {"ESR", 0x280A},
    {"ESS", 0x2C0A}, {"ESH", 0x480A}, {"ESI", 0x4C0A}, {"ESU", 0x500A}, {"FRA", 0x040C}, {"FRB", 0x080C},
    {"FRC", 0x0C0C}, {"FRS", 0x100C}, {"FRL", 0x140C}, {"HEB", 0x040D}, {"ITA", 0x0410}, {"ITS", 0x0810},
    {"JPN", 0x0411}, {"NLD", 0x0413}, {"NLB", 0x0813}, {"NOR", 0x0414}, {"NON", 0x0814}, {"PTB", 0x0416},
    {"PTG", 0x0816}, {"CHT", 0x0404}, {"CHS", 0x0804}, {"ZHI", 0x1004}, {"CSY", 0x0405}, {"DAN", 0x0406},
    {"HUN", 0x040E}, {"KOR", 0x0412}, {"RUS", 0x0419}, {"SVE", 0x041D}, {"ZHH", 0x0C04}, {"ELL", 0x0408},
    {"PLK", 0x0415}, {"TRK", 0x041F}, {"FIN", 0x040B},
};

TEST(LanguageTable, EveryCodeTurnsIntoItsLocaleIdAndBackAndHasAName) {
  // Pins the row count, so a dropped or added row fails here rather than passing unnoticed.
  ASSERT_EQ(std::size(kCodeTable), 57u);
  for (const CodeRow& row : kCodeTable) {
    const QString code = QString::fromLatin1(row.code);
    EXPECT_EQ(lLCIDFromLanguageCode(code), row.lcid) << row.code;
    EXPECT_EQ(lLCIDFromLanguageCode(code.toLower()), row.lcid) << row.code << " in lower case";
    EXPECT_EQ(strLanguageCode(row.lcid), code);
    const QString name = strLanguageName(row.lcid);
    EXPECT_FALSE(name.isEmpty()) << row.code;
    EXPECT_NE(name, "(error)") << row.code;
    // Looking up a name by code must give the same name as looking it up by locale id.
    EXPECT_EQ(strLanguageNameFromCode(code), name) << row.code;
  }
}

TEST(LanguageTable, TheServersOwnEnglishAndUnknownCodes) {
  // The TDD/TTY English is no locale; it is answered before any lookup.
  EXPECT_EQ(strLanguageCode(33801), "ENX");
  EXPECT_EQ(strLanguageName(33801), "English (TDD/TTY)");
  EXPECT_EQ(strLanguageNameFromCode("enx"), "English (TDD/TTY)");
  struct Case { QString code; } unknown[] = {{"ZHT"}, {" ENU"}, {"ENU "}, {"EN"}, {""}};
  for (const Case& c : unknown) {
    EXPECT_EQ(lLCIDFromLanguageCode(c.code), 0) << c.code.toStdString();
    // An unknown code is named "Language Neutral", while an unknown locale id below gives
    // "(error)".
    EXPECT_EQ(strLanguageNameFromCode(c.code), "Language Neutral") << c.code.toStdString();
  }
  EXPECT_EQ(strLanguageCode(4711), "ERR");
  EXPECT_EQ(strLanguageName(4711), "(error)");
  EXPECT_EQ(strLanguageNameFromCode("DEU"), "German (Germany)");
}

TEST(LanguageTable, ALocaleFindsItsRowOrItsLanguageOrEnglish) {
  // de_AT, fr_CA and en_GB have rows of their own (0x0C07, 0x0C0C, 0x0809); de_BE has none and
  // falls back to its language's row, DEU 1031; sw_KE and the C locale have no row for their
  // language and get English, 1033.
  struct Case { const char* locale; int lcid; } cases[] = {
      {"de_AT", 3079}, {"fr_CA", 3084}, {"en_GB", 2057}, {"de_BE", 1031}, {"sw_KE", 1033}, {"C", 1033},
  };
  for (const Case& c : cases) EXPECT_EQ(lcidOfLocale(QLocale(c.locale)), c.lcid) << c.locale;
}

TEST(LanguageLibraries, TheCodesOfTheLibraryFilesInTheirOrder) {
  // The suffix is taken from languageLibraryName, so the cases use the platform's own library
  // extension.
  const QString so = QFileInfo(languageLibraryName("Q", "DEU")).suffix();
  struct Case {
    QStringList files;
    QStringList codes;
  } cases[] = {
      {{"Q_DEU." + so, "Q.ini", "Q_FRA." + so, "Other_ITA." + so, "Q_ESP.txt"}, {"DEU", "FRA"}},
      {{"q_jpn." + so.toUpper()}, {"jpn"}},  // names compare without regard to case
      {{"Q_DE." + so}, {"_DE"}},             // the three characters before the extension
      {{"Q.ini", "QX_DEU." + so}, {""}},     // none: a single empty element
      {{}, {""}},
  };
  // A file counts only when it starts with the prefix and an underscore and has the library
  // extension, ignoring case; its code is the three characters before the extension, so "Q_DE"
  // gives "_DE". With no match the result is one empty string, not an empty list.
  for (const Case& c : cases) EXPECT_EQ(languageCodesOfLibraries(c.files, "Q"), c.codes) << c.files.join(',').toStdString();
}

// A program folder with language libraries named after this executable.
class LanguageFolder : public testing::Test {
protected:
  void SetUp() override {
    // No chosen language and an empty program folder at the start of every test.
    setCurrentLanguageLcid(0);
    for (const QString& name : QDir(programFolder()).entryList(QDir::Files)) QFile::remove(appPath(name));
  }
  void TearDown() override {
    // TearDown reuses SetUp to clear the folder again and also drops the cached About window.
    SetUp();
    unloadAboutWindow();
  }
  static void addLibrary(const QString& code) {
    // Libraries are named after the running executable's base name, which is the name the language
    // scan looks for.
    const QString exe = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    QFile file(appPath(languageLibraryName(exe, code)));
    // An empty file is enough for the scan; opening for writing creates it.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  test::ScopedScriptedInteraction seam_;
};

TEST_F(LanguageFolder, InitialisationListsTheLibrariesAndLoadsTheCurrentOnesOnly) {
  InitalizeLanguages();
  EXPECT_EQ(availableLanguages(), QStringList{""});
  EXPECT_EQ(loadedLanguageLibrary(), "");
  // A current language of 0 is replaced by the user's default language.
  EXPECT_NE(currentLanguageLcid(), 0) << "the user's default language";

  addLibrary("DEU");
  addLibrary("FRA");
  // 1031 is DEU's id, so initialising again loads the DEU library.
  setCurrentLanguageLcid(1031);
  InitalizeLanguages();
  QStringList found = availableLanguages();
  found.sort();
  EXPECT_EQ(found, (QStringList{"DEU", "FRA"}));
  EXPECT_TRUE(loadedLanguageLibrary().endsWith(languageLibraryName("", "DEU")));
  setCurrentLanguageLcid(1036);
  InitalizeLanguages();
  EXPECT_TRUE(loadedLanguageLibrary().endsWith(languageLibraryName("", "FRA")));
  setCurrentLanguageLcid(1041);  // no library: none is held
  InitalizeLanguages();
  EXPECT_EQ(loadedLanguageLibrary(), "");
}

TEST_F(LanguageFolder, AControlTakesTheFontOfTheLanguageAndGivesItBack) {
  // Each language has a charset and a face; 1033 and 0 share the last row, charset 1 with no face.
  struct Case { int lcid; LanguageFont font; } fonts[] = {
      {1041, {128, QString::fromUtf16(u"\uFF2D\uFF33 \uFF30\u30B4\u30B7\u30C3\u30AF")}},
      {1042, {129, QString::fromUtf16(u"\uAD74\uB9BC")}},
      {1028, {136, QString::fromUtf16(u"\u65B0\u7D30\u660E\u9AD4")}},
      {2052, {134, QString::fromUtf16(u"\u5B8B\u4F53")}},
      {1033, {1, ""}},
      {0, {1, ""}},
  };
  for (const Case& c : fonts) EXPECT_EQ(languageFontOf(c.lcid), c.font) << c.lcid;

  QWidget window;
  auto* label = new QLabel("text", &window);
  QFont fixed = label->font();
  fixed.setFamily("Monospace");
  label->setFont(fixed);
  SetProperFont(label, 0);  // no language yet: the last row
  // The charset is kept as a property on the control itself.
  EXPECT_EQ(label->property(kFontCharsetProperty).toInt(), 1);
  EXPECT_EQ(label->font().family(), "Monospace") << "no face of its own leaves the control's face";

  setCurrentLanguageLcid(1041);
  // SetProperFonts reaches the child label through its window and uses the current language, 1041.
  SetProperFonts(&window);
  EXPECT_EQ(label->property(kFontCharsetProperty).toInt(), 128);
  EXPECT_EQ(label->font().family(), languageFontOf(1041).face);
  // Going back to a language without a face of its own restores the control's earlier face,
  // Monospace.
  SetProperFont(label, 1033);
  EXPECT_EQ(label->property(kFontCharsetProperty).toInt(), 1);
  EXPECT_EQ(label->font().family(), "Monospace");
}

TEST(AboutVersion, MajorMinorAndBuild) {
  // Major and minor are printed as numbers and the build follows "Build", so "3.00.0005" gives "
  // 3.0 Build 5" and "4" fills in 0 for both missing parts.
  struct Case { QString version; QString text; } cases[] = {
      {"3.00.0005", " 3.0 Build 5"}, {"2.0.0", " 2.0 Build 0"}, {"10.12.345", " 10.12 Build 345"}, {"4", " 4.0 Build 0"},
  };
  for (const Case& c : cases) EXPECT_EQ(aboutVersionText(c.version), c.text) << c.version.toStdString();

  // The running program shows the version its build stamped in.
  QCoreApplication::setApplicationVersion(QString());
  EXPECT_TRUE(QRegularExpression("^\\d+\\.\\d+\\.\\d+$").match(programVersion()).hasMatch()) << programVersion().toStdString();
}

TEST_F(LanguageFolder, AboutShowsTheVersionAndTheLanguagesFoundAndChoosesOne) {
  QCoreApplication::setApplicationVersion("3.00.0005");
  addLibrary("DEU");
  addLibrary("FRA");
  addLibrary("JPN");
  QWidget other;  // an open window of the program
  auto* label = new QLabel("text", &other);
  seam_->answerForm([](QWidget* form) { EXPECT_TRUE(form->findChild<QWidget*>("cmdOK")); });
  // The code-to-id lookup is passed in as a function, which the window uses for the library codes
  // it finds.
  showAboutWindow("VXA Studio Quindle", lLCIDFromLanguageCode);
  frmAbout* about = aboutWindow();
  ASSERT_TRUE(about);
  EXPECT_EQ(about->windowTitle(), "VXA Studio Quindle");
  EXPECT_EQ(about->lblVersion()->text(), " 3.0 Build 5");

  QStringList names;
  for (QAction* item : about->mnuLanguageList()) names << item->text();
  names.sort();
  // The menu shows each library's language name; the list is sorted before comparing.
  EXPECT_EQ(names, (QStringList{"French (France)", "German (Germany)", "Japanese (Japan)"}));

  const auto indexOf = [&](const QString& name) {
    for (int i = 0; i < about->mnuLanguageList().size(); ++i)
      if (about->mnuLanguageList()[i]->text() == name) return i;
    return -1;
  };
  // Triggering an item has the same effect as calling mnuLanguageList_Click with its index.
  about->mnuLanguageList()[indexOf("French (France)")]->trigger();
  EXPECT_EQ(currentLanguageLcid(), 1036);
  EXPECT_TRUE(loadedLanguageLibrary().endsWith(languageLibraryName("", "FRA")));
  about->mnuLanguageList_Click(indexOf("Japanese (Japan)"));
  // The label belongs to another open window, so a language change reaches every open window, not
  // only the About window.
  EXPECT_EQ(label->property(kFontCharsetProperty).toInt(), 128) << "every open window takes the new fonts";
  EXPECT_EQ(label->font().family(), languageFontOf(1041).face);

  // A second show reuses the window and its menu.
  addLibrary("ITA");
  // A null handler answers the form without checking it.
  seam_->answerForm(nullptr);
  showAboutWindow("VXA Studio Quindle", lLCIDFromLanguageCode);
  EXPECT_EQ(aboutWindow(), about);
  // ITA was added after the first show, yet the menu still holds three items because the existing
  // window keeps its list.
  EXPECT_EQ(about->mnuLanguageList().size(), 3);
  EXPECT_EQ(seam_->formsShown(), (QStringList{"frmAbout", "frmAbout"}));
}

TEST_F(LanguageFolder, AboutWithoutLibrariesOffersNoLanguageAndChoosingItGivesEnglish) {
  seam_->answerForm(nullptr);
  showAboutWindow("Tailwick", lLCIDFromLanguageCode);
  frmAbout* about = aboutWindow();
  // With no libraries the menu holds a single placeholder item whose Tag is 1033, so choosing it
  // selects English.
  ASSERT_EQ(about->mnuLanguageList().size(), 1);
  EXPECT_EQ(about->mnuLanguageList()[0]->text(), "no languages loaded");
  EXPECT_EQ(about->mnuLanguageList()[0]->property("Tag").toString(), "1033");
  about->mnuLanguageList_Click(0);
  EXPECT_EQ(currentLanguageLcid(), 1033);
  EXPECT_EQ(about->findChild<QWidget*>("cmdOK")->accessibleName(), "OK");
  EXPECT_EQ(about->lblChangeLanguage()->accessibleName(), "Change Language");
}

}  // namespace
