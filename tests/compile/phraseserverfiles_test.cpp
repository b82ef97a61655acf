/*
 * Checks how phrase server files are recognised, chosen and found. The cases cover the name rule
 * (root, three-letter code, "." or "_" before the extension, any case), the language fallback
 * order, and the guess of likely files read from the top of a compiled script. They also cover the
 * normalising of a language setting, the discovery over a local server tree, and the order of host
 * calls when the language menu switches. Where a message box is expected, its answer is queued on
 * the scripted seam before the call that raises it.
 */
#include "compile/PhraseLanguage.h"
#include "compile/PhraseServerFiles.h"

#include "scriptmodel/CompiledXml.h"
#include "support/localserverfiles.h"
#include "support/scriptedinteraction.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vxa {
namespace {

// "Orders_DEU_ps" shows that "_" may stand for the dot. The code must be exactly three letters, so
// "ENUS" and "EN" fail. The extension must match exactly, so ".psx" and ".js" fail.
TEST(PhraseServerFiles, NameRule) {
  struct Case {
    const char* name;
    bool matches;
  } cases[] = {
      {"Orders_ENU.ps", true}, {"orders_fra.PS", true}, {"Orders_DEU_ps", true}, {"ORDERS_ENU.ps", true},
      {"Orders_ENUS.ps", false}, {"Orders_EN.ps", false}, {"Orders_ENU.js", false}, {"OrdersENU.ps", false},
      {"Other_ENU.ps", false}, {"Orders_ENU.psx", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(bIsPhraseServerFileName(QString::fromLatin1(c.name), "Orders_", "ps"), c.matches) << c.name;
  // The code is read after the root's separator and keeps the case it has in the file name.
  EXPECT_EQ(strPhraseServerLanguageCode("/opt/tui/Orders_fra.ps"), "fra");
  EXPECT_EQ(strPhraseServerLanguageCode("/opt/tui/Orders_DEU_ps"), "DEU");
}

TEST(PhraseServerFiles, SelectionByLanguage) {
  const QStringList three = {"/t/M_DEU.ps", "/t/M_ENU.ps", "/t/M_FRA.ps"};
  // The exact code wins regardless of case. Failing that, ENU is chosen, then the first file in
  // the list, and an empty list gives an empty string.
  EXPECT_EQ(strSelectPhraseServerLanguage(three, "fra"), "/t/M_FRA.ps");
  EXPECT_EQ(strSelectPhraseServerLanguage({"/t/M_DEU.ps", "/t/M_ENU.ps"}, "FRA"), "/t/M_ENU.ps");
  EXPECT_EQ(strSelectPhraseServerLanguage({"/t/M_DEU.ps", "/t/M_ITA.ps"}, "FRA"), "/t/M_DEU.ps");
  EXPECT_EQ(strSelectPhraseServerLanguage({"/t/M_DEU.ps"}, "ENU"), "/t/M_DEU.ps");
  EXPECT_EQ(strSelectPhraseServerLanguage({}, "ENU"), "");

  // "x.ps" carries no code and gives no item. Each code keeps the case it has in the file name,
  // while the tick compares without case, so "enu" is checked for "ENU".
  const QList<PhraseLanguageItem> items = phraseLanguageMenuItems({"/t/M_DEU.ps", "x.ps", "/t/M_enu.ps"}, "ENU");
  ASSERT_EQ(items.size(), 2);
  EXPECT_EQ(items[0].code, "DEU");
  EXPECT_FALSE(items[0].checked);
  EXPECT_EQ(items[1].code, "enu");
  EXPECT_TRUE(items[1].checked);
}

// The guess read ahead of the discovery names the files the discovery and
// the selection give for the usual layout, and nothing where no search runs.
TEST(PhraseServerFiles, LikelyFilesComeFromTheTopOfTheCompiledScript) {
  // Every case rewrites the same file with Truncate, so nothing left by the previous case is read.
  QTemporaryDir dir;
  const QString xml = dir.filePath("compiled.xml");
  struct Case {
    const char* top;
    const char* language;
    QStringList folders, files;
  } cases[] = {
      {"<?xml version=\"1.0\"?>\n<Script Name=\"x\" PhraseServer=\"MainMenu\"><State/></Script>", "ENU",
       {"/t/tui"}, {"/t/tui/MainMenu_ENU.ps", "/t/tui/Common_ENU.ps"}},
      {"<Script PhraseServer='Orders'/>", "deu", {"/t/tui"}, {"/t/tui/Orders_deu.ps", "/t/tui/Common_deu.ps"}},
      {"<Script PhraseServer=\"ab\"/>", "ENU", {}, {}},
      {"<Script Name=\"x\"/>", "ENU", {}, {}},
      {"<Other PhraseServer=\"MainMenu\"/>", "ENU", {}, {}},
      {"not xml", "ENU", {}, {}},
  };
  for (const Case& c : cases) {
    QFile file(xml);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(c.top);
    file.close();
    // For a usable root, the script's folder is the one folder, holding root_language.ps and
    // Common_language.ps, with the language kept as given. A root of two letters, a missing
    // attribute, another root element or text that is not XML gives nothing.
    const LikelyPhraseServerFiles likely = likelyPhraseServerFiles(xml, "/t/tui/MainMenu.vxa", c.language);
    EXPECT_EQ(likely.folders, c.folders) << c.top;
    EXPECT_EQ(likely.files, c.files) << c.top;
  }
  // A compiled file that does not exist also gives no files.
  EXPECT_TRUE(likelyPhraseServerFiles(dir.filePath("none.xml"), "/t/tui/MainMenu.vxa", "ENU").files.isEmpty());
}

// Three ASCII letters pass with their case kept. An empty, short, long, spaced, numeric, path-like
// or accented setting becomes ENU.
TEST(PhraseLanguage, OnlyThreeLetterCodesReachServerPaths) {
  struct Case {
    const char* setting;
    const char* language;
  } cases[] = {{"ENU", "ENU"}, {"deu", "deu"}, {"", "ENU"}, {"EN", "ENU"}, {"ENUS", "ENU"},
               {"../", "ENU"}, {"E U", "ENU"}, {"EN1", "ENU"}, {"ÉNU", "ENU"}};
  for (const Case& c : cases) EXPECT_EQ(strPhraseLanguage(QString::fromUtf8(c.setting)), c.language) << c.setting;
  // The common file sits in the phrase file's folder. An unusable language gives the ENU common
  // file rather than a path built from it.
  EXPECT_EQ(strCommonPhraseServerPath("/opt/tui/MainMenu_DEU.ps", "DEU"), "/opt/tui/Common_DEU.ps");
  EXPECT_EQ(strCommonPhraseServerPath("/opt/tui/MainMenu_DEU.ps", "/../../x"), "/opt/tui/Common_ENU.ps");
}

class PhraseDiscoveryTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The tree mixes matches with near misses. "Orders_XYZ.ps" is a folder holding a match,
    // "other" has a script with no phrase file beside it, and a matching file lies deep under
    // "third".
    for (const char* name : {"conv/Orders_ENU.ps", "conv/sub/orders_fra.PS", "conv/Orders_DEU_ps", "conv/Orders_ENUS.ps",
                             "conv/OrdersENU.ps", "conv/Orders_ENU.js", "conv/Orders_XYZ.ps/Orders_ITA.ps",
                             "other/Lone.vxa", "third/deep/Lone_ENU.ps"})
      test::writeTextFile(srv(name), "x\n");
  }
  // srv("") ends in "/", so a path appended to it with a leading "/" doubles the slash.
  QString srv(const QString& relative) const { return dir_.path() + "/srv/" + relative; }
  // Builds a document holding only a Script root that names the phrase server root, which is all
  // discovery reads from the script here.
  pugi::xml_document scriptNaming(const char* root) {
    pugi::xml_document document;
    document.append_child("Script").append_attribute("PhraseServer") = root;
    return document;
  }

  test::ScopedScriptedInteraction seam_;
  QTemporaryDir dir_;
  test::LocalServerFiles server_;
};

TEST_F(PhraseDiscoveryTest, TheScriptsFolderTreeIsSearched) {
  // The search covers subfolders and looks inside the folder named like a phrase file. The found
  // files are sorted because the search gives no fixed order.
  const auto found = FetchPhraseServerFiles(server_, scriptNaming("Orders"), srv("conv/Orders.vxa"), srv(""));
  EXPECT_TRUE(found.bSearched);
  QStringList files = found.arrPhraseServerFiles;
  files.sort();
  EXPECT_EQ(files, (QStringList{srv("conv/Orders_DEU_ps"), srv("conv/Orders_ENU.ps"),
                                srv("conv/Orders_XYZ.ps/Orders_ITA.ps"), srv("conv/sub/orders_fra.PS")}));
  EXPECT_TRUE(seam_->messages().isEmpty());
}

TEST_F(PhraseDiscoveryTest, TheConversationRootIsTheFallback) {
  // No phrase file lies beside the script, so the conversation root is searched instead.
  const auto found = FetchPhraseServerFiles(server_, scriptNaming("Lone"), srv("other/Lone.vxa"), srv(""));
  EXPECT_EQ(found.arrPhraseServerFiles, QStringList{srv("") + "/third/deep/Lone_ENU.ps"});  // doubled "/"

  seam_->answerMessage(Answer::OK, kNoRemoteFolderText + srv("missing"));
  // With an empty conversation root there is no fallback, so a missing script folder gives the
  // queued message and no files.
  const auto none = FetchPhraseServerFiles(server_, scriptNaming("Lone"), srv("missing/Lone.vxa"), "");
  EXPECT_TRUE(none.arrPhraseServerFiles.isEmpty());
}

TEST_F(PhraseDiscoveryTest, ShortOrMissingRootNamesSearchNothing) {
  // The two-letter root "Or" stops discovery before any search.
  EXPECT_FALSE(FetchPhraseServerFiles(server_, scriptNaming("Or"), srv("conv/Orders.vxa"), srv("")).bSearched);
  pugi::xml_document nameless;
  nameless.append_child("Script");
  // Reading the missing attribute is reported.
  seam_->answerMessage(Answer::OK, "Error 94 (Invalid use of Null) in procedure FetchPhraseServerFiles of Form Form1");
  const auto found = FetchPhraseServerFiles(server_, nameless, srv("conv/Orders.vxa"), srv(""));
  EXPECT_FALSE(found.bSearched);
}

// The language menu's command: the edits are dropped before the mirror
// goes, and the mirror goes before the recompile.
class RecordingLanguageHost : public PhraseLanguageHost, public DocumentsPort {
public:
  // Records each call's name in order. modified decides whether the discard prompt is shown, and
  // saveAll always reports success.
  bool modified = false;
  QStringList calls;
  bool anyEditorModified() override { return modified; }
  bool saveAll(bool) override { return true; }
  void discardPendingEdits() override { calls << "discard"; }
  void checkLanguageItem(int index) override { calls << QStringLiteral("check %1").arg(index); }
  void removePhraseTab() override { calls << "removeTab"; }
  void FlushLocalFiles() override { calls << "flush"; }
  void recompile() override { calls << "recompile"; }
  void enablePhraseLanguages() override { calls << "enable"; }
};

TEST(PhraseLanguageSwitchTest, SwitchingDropsEditsBeforeTheMirrorGoes) {
  test::ScopedScriptedInteraction seam;
  const QStringList files = {"/t/M_ENU.ps", "/t/M_DEU.ps"};
  RecordingLanguageHost host;
  host.modified = true;
  QString language = "ENU", phrasePath = "/t/M_ENU.ps";

  seam->answerMessage(Answer::Cancel, kDiscardForLanguageText);
  // Cancelling the discard prompt leaves the language, the path and the host untouched.
  EXPECT_EQ(mnuPhraseLanguageList_Click(1, "1031", "DEU", files, language, phrasePath, host, host),
            PhraseLanguageSwitch::Cancelled);
  EXPECT_EQ(language, "ENU");
  EXPECT_EQ(phrasePath, "/t/M_ENU.ps");
  EXPECT_TRUE(host.calls.isEmpty());

  seam->answerMessage(Answer::OK, kDiscardForLanguageText);
  EXPECT_EQ(mnuPhraseLanguageList_Click(1, "1031", "DEU", files, language, phrasePath, host, host),
            PhraseLanguageSwitch::Switched);
  EXPECT_EQ(host.calls, (QStringList{"discard", "check 1", "flush", "recompile", "enable"}));
  EXPECT_EQ(language, "DEU");
  EXPECT_EQ(phrasePath, "/t/M_DEU.ps");

  host.calls.clear();
  host.modified = false;
  // The tag is appended to the expected message. An empty language makes no host call, as the
  // later call list shows.
  seam->answerMessage(Answer::OK, kNoLanguageForTagText + "0");
  EXPECT_EQ(mnuPhraseLanguageList_Click(0, "0", "", files, language, phrasePath, host, host),
            PhraseLanguageSwitch::NoLanguage);
  seam->answerMessage(Answer::OK, kCouldNotLoadPhraseServerText);
  // With no files for FRA, the menu item is still checked and the language is stored. The phrase
  // tab is removed and the path emptied, but no flush or recompile follows.
  EXPECT_EQ(mnuPhraseLanguageList_Click(2, "1036", "FRA", {}, language, phrasePath, host, host),
            PhraseLanguageSwitch::NoPhraseServer);
  EXPECT_EQ(host.calls, (QStringList{"check 2", "removeTab"}));
  EXPECT_EQ(language, "FRA");
  EXPECT_EQ(phrasePath, "");
}

}  // namespace
}  // namespace vxa
