/*
 * Tests for StateJumps, which moves the editor to the state, function or phrase chosen in the
 * state list grid or in StateTree, and opens the scripts of other conversations. SetUp fills the
 * grid through StateList with five states and one function, and parses a small compiled script
 * that the tree reads. host_ records positions, selected tabs, beeps, status texts and opened
 * files; its tabForFile puts the phrase server file on tab 2 and everything else on tab 1.
 * strFindConversationScript is also tested on its own.
 */
#include "scriptmodel/StateJumps.h"

#include "platform/grid.h"
#include "scriptmodel/CompiledXml.h"
#include "scriptmodel/ConversationFinder.h"
#include "scriptmodel/ScriptModel.h"
#include "scriptmodel/StateList.h"
#include "scriptmodel/StateTree.h"
#include "scriptmodel/fakenavigationhost.h"
#include "support/localserverfiles.h"
#include "support/scriptedinteraction.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vxa {
namespace {

using test::PositionCall;

// The compiled line numbers here are one above the grid's; a tree node jump for Check lands on the
// grid's 20, not on 21.
const char* const kScriptXml = R"(<?xml version="1.0"?>
<Script Name="/s/t.vxa" RootState="Welcome"><States>
  <State name="Welcome" type="PlayPhrase" file="/s/t.vxa" line="13">
    <Transitions><Transition event="Default" state="Check"/></Transitions></State>
  <State name="Check" type="Backend" file="/s/t.vxa" line="21">
    <Transitions><Transition event="Known" state="Orders"/></Transitions></State>
  <State name="Orders" type="RunConversation" file="/s/t.vxa" line="30" gosub="Orders"/>
</States></Script>)";

class StateJumpsTest : public ::testing::Test {
protected:
  void SetUp() override {
    QDir(files_.mirrorRoot()).removeRecursively();
    setUpStateListColumns(gridList_);
    StateList list(gridList_);
    // Grid fields run name, type, file, line, GoTo, Gosub, phraseID, so Orders has a GoTo and
    // Handover a Gosub.
    list.appendState({"Welcome", "PlayPhrase", "/s/t.vxa", " 12", "", "", "WelcomePhrase"});
    list.appendState({"Check", "Backend", "/s/t.vxa", " 20", "", "", ""});
    list.appendState({"Orders", "RunConversation", "/s/t.vxa", " 29", "Orders", "", ""});
    list.appendState({"Handover", "RunConversation", "/s/t.vxa", " 33", "", "Billing", ""});
    // Lost names no destination, which the load-conversation test relies on.
    list.appendState({"Lost", "RunConversation", "/s/t.vxa", " 40", "", "", ""});
    list.appendFunction("helper", 5, "/s/t.vxa");
    ASSERT_TRUE(bParseCompiledXml(model_.xmlDocScript, QString::fromUtf8(kScriptXml)));
    phrasePath_ = dir_.filePath("tui/Main_ENU.ps");
    host_.tabForFile = [this](const QString& file) { return file == phrasePath_ ? 2 : 1; };
    host_.conversationRoot = dir_.path() + "/tui/";
  }
  // Parsing both documents and writing the phrase file into the mirror gives phrase jumps a local
  // copy to open.
  void phrases(const QString& xml, const QString& commonXml = "<Script><Phrases/></Script>") {
    ASSERT_TRUE(bParseCompiledXml(model_.xmlDocPhrase, xml));
    ASSERT_TRUE(bParseCompiledXml(model_.xmlDocCommonPhrase, commonXml));
    // The phrase file is written at its mirror path, which is where the phrase-line test later
    // removes it.
    test::writeTextFile(files_.strGetLocalPathFromRemotePath(phrasePath_), "phrases\r\n");
  }
  QString phrase(const QString& name, const QString& line) {
    return "<Phrase name=\"" + name + "\" file=\"" + phrasePath_ + "\" line=\"" + line + "\"/>";
  }
  QString phraseDoc(const QString& phrases) { return "<Script><Phrases>" + phrases + "</Phrases></Script>"; }
  void server(const QStringList& files) {
    // The files are created under tui, the folder that conversationRoot points at.
    for (const QString& f : files) test::writeTextFile(dir_.filePath("tui/" + f), "x\n");
  }

  test::ScopedScriptedInteraction seam_;
  QTemporaryDir dir_;
  QString phrasePath_;
  Grid gridList_;
  ScriptModel model_;
  // Declared after model_, whose xmlDocScript it reads.
  StateTree tree_{model_.xmlDocScript};
  test::LocalServerFiles files_;
  test::FakeNavigationHost host_;
  // Declared last, since it refers to every member before it.
  StateJumps jumps_{host_, host_, gridList_, tree_, model_, files_};
};

TEST_F(StateJumpsTest, AListRowShowsItsStateAndAFunctionRowItsLine) {
  // Selecting the title row moves nothing.
  gridList_.select(0, 1);
  EXPECT_TRUE(host_.positions.isEmpty());
  gridList_.select(2, 1);
  gridList_.select(6, 1);
  // Check keeps its grid line of 20, and the function row's 5 becomes 4.
  EXPECT_EQ(host_.positions, (QList<PositionCall>{{"/s/t.vxa", 20, "Check", false, true},
                                                  {"/s/t.vxa", 4, "<spanky>", false, true}}));
  // Both jumps select tab 1, the script's tab.
  EXPECT_EQ(host_.selected, (QList<int>{1, 1}));

  // By name, any case; a name the list lacks moves nothing.
  EXPECT_TRUE(jumps_.MoveCodeToSelectedState("check"));
  EXPECT_EQ(host_.positions.last(), (PositionCall{"/s/t.vxa", 20, "check", false, true}));
  EXPECT_FALSE(jumps_.MoveCodeToSelectedState("Nowhere"));
  // The failed name added no position.
  EXPECT_EQ(host_.positions.size(), 3);
}

TEST_F(StateJumpsTest, APlayPhraseRowAlsoShowsItsPhraseWhereverItIsDefined) {
  // Defined only in upper case, in the phrase server.
  phrases(phraseDoc(phrase("WELCOMEPHRASE", "10")));
  gridList_.select(1, 1);
  EXPECT_EQ(host_.positions, (QList<PositionCall>{{"/s/t.vxa", 12, "Welcome", false, true},
                                                  {phrasePath_, 8, "", false, true}}));
  EXPECT_EQ(host_.selected, QList<int>{1});  // the option is off: the state's tab

  host_.showPhraseCode = true;
  // ChangeGridList reruns the current row's jump, and with showPhraseCode on it selects the phrase
  // tab, 2.
  jumps_.ChangeGridList();
  EXPECT_EQ(host_.selected.last(), 2);

  // Only in the common phrase server.
  phrases(phraseDoc(""), phraseDoc(phrase("WelcomePhrase", "2")));
  jumps_.ChangeGridList();
  EXPECT_EQ(host_.positions.last(), (PositionCall{phrasePath_, 0, "", false, true}));
  EXPECT_TRUE(seam_->messages().isEmpty());

  // Nowhere: a message, two beeps, the status text and the state's tab.
  phrases(phraseDoc(""));
  seam_->answerMessage(Answer::OK, kPhraseLineMissingText);
  jumps_.ChangeGridList();
  EXPECT_EQ(host_.beeps, 2);
  // The status text joins the tab number, the state type and the missing phraseID.
  EXPECT_EQ(host_.status, QStringList{"2:PlayPhrase could not be found:WelcomePhrase"});
  EXPECT_EQ(host_.selected.last(), 1);

  // With a single tab a PlayPhrase row is like any other.
  host_.tabs = 1;
  const qsizetype positions = host_.positions.size();
  jumps_.ChangeGridList();
  EXPECT_EQ(host_.positions.size(), positions + 1);
}

TEST_F(StateJumpsTest, APhrasesDefinitionLineIsSelectedFromItsCompiledLine) {
  phrases(phraseDoc(phrase("One", "1") + phrase("Two", "2") + phrase("Ten", "10.7") + phrase("Bad", "x")));
  struct Case { const char* name; int line; };
  for (const Case& c : {Case{"One", -1}, Case{"Two", 0}, Case{"Ten", 8}}) {
    EXPECT_EQ(jumps_.MoveCodeToSelectedPhrase(c.name), 2) << c.name;
    EXPECT_EQ(host_.positions.last().line, c.line) << c.name;
  }
  // An empty name returns 0 and shows no message.
  EXPECT_EQ(jumps_.MoveCodeToSelectedPhrase(""), 0);
  seam_->answerMessage(Answer::OK, kPhraseLineMissingText);
  // A non-numeric line "x" is reported and returns 0.
  EXPECT_EQ(jumps_.MoveCodeToSelectedPhrase("Bad"), 0);

  // The phrase server's working copy is found through the mirror mapping.
  QFile::remove(files_.strGetLocalPathFromRemotePath(phrasePath_));
  // Without the mirror copy the jump reports kPhraseFileMissingText with the server path.
  seam_->answerMessage(Answer::OK, kPhraseFileMissingText + phrasePath_);
  EXPECT_EQ(jumps_.MoveCodeToSelectedPhrase("One"), 0);
}

TEST(ConversationFinder, TheConversationFolderComesFirstAndVxaBeforeOtherScripts) {
  QTemporaryDir dir;
  const QString root = dir.path() + "/tui/";
  for (const char* f : {"Orders.vxa", "a/Orders.vxa", "a/OrdersOld.vxa", "Billing.cs", "b/c/Billing.VXA",
                        "a/Legacy.csx", "b/Legacy.cs", "Orders.vxa.bak"})
    test::writeTextFile(root + f, "x\n");
  test::LocalServerFiles files;
  struct Case { const char* destination; QString found; };
  // Worked through: Orders is found in the root before a/Orders.vxa, and matched in any case.
  // Billing is found only as .VXA in b/c, and Legacy as b/Legacy.cs rather than a/Legacy.csx.
  // Orders.vxa.bak is never taken.
  const Case cases[] = {{"Orders", root + "Orders.vxa"},  {"orders", root + "Orders.vxa"},
                        {"Billing", root + "b/c/Billing.VXA"}, {"Legacy", root + "b/Legacy.cs"},
                        {"OrdersOld", root + "a/OrdersOld.vxa"}, {"Missing", ""}, {"", ""}};
  for (const Case& c : cases)
    EXPECT_EQ(strFindConversationScript(files, root, c.destination), c.found) << c.destination;
  // A root folder that does not exist gives an empty result.
  EXPECT_EQ(strFindConversationScript(files, dir.path() + "/none/", "Orders"), "");
}

TEST_F(StateJumpsTest, LoadThisConversationOpensTheGosubOrGotoScript) {
  server({"Orders.vxa", "sub/Billing.vxa"});
  gridList_.select(3, 1);
  EXPECT_TRUE(jumps_.bSelectedStateRunsConversation());
  jumps_.mnuLoadConversation_Click();
  gridList_.select(4, 1);
  jumps_.mnuLoadConversation_Click();
  // Orders' GoTo opens Orders.vxa, and Handover's Gosub Billing is found in the sub folder.
  EXPECT_EQ(host_.opened, (QStringList{host_.conversationRoot + "Orders.vxa", host_.conversationRoot + "sub/Billing.vxa"}));

  gridList_.select(5, 1);
  // Lost has neither GoTo nor Gosub, so kNoDestinationText is shown and nothing opens.
  seam_->answerMessage(Answer::OK, kNoDestinationText);
  jumps_.mnuLoadConversation_Click();
  seam_->answerMessage(Answer::OK, kDestinationMissingText + "Absent");
  jumps_.LoadConversation(QString(), "Absent");
  EXPECT_EQ(host_.opened.size(), 2);

  // From the tree: its selected node's state, found in the list.
  host_.listShowing = false;
  tree_.ConstructNewTree("Check");
  tree_.setCurrentItem(tree_.topLevelItem(0)->child(0));
  EXPECT_TRUE(jumps_.bSelectedStateRunsConversation());
  jumps_.mnuLoadConversation_Click();
  // The tree node's state, Orders, is also selected in the list, at row 3.
  EXPECT_EQ(gridList_.row(), 3);
  EXPECT_EQ(host_.opened.last(), host_.conversationRoot + "Orders.vxa");
}

TEST_F(StateJumpsTest, TheUserMayCancelAJumpThatWouldDropUnsavedEdits) {
  server({"Orders.vxa"});
  const QString orders = host_.conversationRoot + "Orders.vxa";
  gridList_.select(3, 1);
  // Unsaved edits make every jump ask kJumpLosesEditsQuestion first.
  host_.modified = true;

  // Both ways into another conversation ask the same question; Yes keeps
  // the edits and ends the jump.
  seam_->answerMessage(Answer::Yes, kJumpLosesEditsQuestion);
  jumps_.mnuLoadConversation_Click();
  seam_->answerMessage(Answer::Yes, kJumpLosesEditsQuestion);
  jumps_.JumpToNewconversationFile(orders, orders, 7);
  // Answering Yes twice opened nothing and kept the edits.
  EXPECT_TRUE(host_.opened.isEmpty());
  EXPECT_TRUE(host_.modified);

  // A load that did not take leaves the view where it was.
  host_.loadSucceeds = false;
  const qsizetype positions = host_.positions.size();
  seam_->answerMessage(Answer::No, kJumpLosesEditsQuestion);
  jumps_.JumpToNewconversationFile(orders, orders, 7);
  EXPECT_EQ(host_.opened, QStringList{orders});
  // When the load fails nothing is positioned, and the view stays where it was.
  EXPECT_EQ(host_.positions.size(), positions);

  // No gives the edits up: the conversation loads and the jump lands.
  host_.loadSucceeds = true;
  host_.modified = true;
  seam_->answerMessage(Answer::No, kJumpLosesEditsQuestion);
  jumps_.JumpToNewconversationFile(orders, orders, 7);
  EXPECT_EQ(host_.currentScript, orders);
  EXPECT_EQ(host_.positions.last(), (PositionCall{orders, 7, "", true, false}));
  // Every registered answer was consumed, so each jump asked exactly once.
  EXPECT_TRUE(seam_->allAnswersUsed());
}

TEST_F(StateJumpsTest, TreeNodesAndEditorWordsJumpAndAnyStateStartsANewTree) {
  tree_.ConstructNewTree("Welcome");
  QTreeWidgetItem* check = tree_.topLevelItem(0)->child(0);
  // A node click jumps to its state's grid line, 20 for Check.
  jumps_.gridTree_NodeClick(check);
  EXPECT_EQ(host_.positions.last(), (PositionCall{"/s/t.vxa", 20, "Check", false, true}));

  // "Start new tree" from the list's current row switches to the tree.
  gridList_.select(2, 1);
  jumps_.mnuStartNewTreeWithThisState_Click();
  EXPECT_EQ(tree_.topLevelItem(0)->text(0), "Check");
  // Starting a new tree from the list's current row shows tree page 1.
  EXPECT_EQ(host_.treePageShown, 1);
  EXPECT_EQ(jumps_.strSelectedStateName(), "");  // no node selected in the new tree

  // A word naming a state selects its row; any other names a conversation.
  // Welcome plays a phrase that no phrase server of this test holds.
  host_.listShowing = true;
  server({"Orders.vxa"});
  seam_->answerMessage(Answer::OK, kPhraseLineMissingText);
  // A state name in any case selects its row; Welcome also tries its phrase, hence the expected
  // message.
  jumps_.mnuPopupJumpToThisState_Click("WELCOME");
  EXPECT_EQ(gridList_.row(), 1);
  EXPECT_EQ(host_.positions.last().state, "Welcome");
  seam_->answerMessage(Answer::OK, kPhraseLineMissingText);
  jumps_.mnuPopupJumpToThisState_Click("welcome");  // the current row: jumps again
  EXPECT_EQ(host_.positions.last().state, "Welcome");
  // "Ord" names no state, so a conversation script is opened instead: Orders.vxa, with the list
  // row unchanged.
  jumps_.mnuPopupJumpToThisState_Click("Ord");
  EXPECT_EQ(gridList_.row(), 1);
  EXPECT_EQ(host_.opened, QStringList{host_.conversationRoot + "Orders.vxa"});
}

}  // namespace
}  // namespace vxa
