/*
 * Drives StateTree, a tree widget over a CompiledScript that unfolds states only when a node is
 * expanded. Each node reads "event: target". A node that is not yet unfolded holds the single
 * placeholder child kDummy. Its image key comes from the target state's type, or marks NULL, a
 * missing state, or a loop back to an ancestor. Lookups that fail report through the scripted
 * interaction seam, so each test queues the expected message and its answer before the call that
 * shows it. Loops are detected by comparing names without case, while finding a state needs the
 * exact name.
 */
#include "scriptmodel/StateTree.h"

#include "scriptmodel/CompiledScript.h"
#include "support/localserverfiles.h"
#include "scriptmodel/samplecompiler.h"
#include "support/scriptedinteraction.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vxa {
namespace {

using namespace statetree;

// Start leads to a Backend, back to itself, to NULL and to a state the
// script lacks; Menu leads twice to Work, which loops back to Start.
const char* const kLoops = R"(<?xml version="1.0"?>
<Script Name="/s/t.vxa" RootState="Start">
  <States>
    <State name="Start" type="PlayPhrase" file="/s/t.vxa" line="3">
      <Transitions>
        <Transition event="Default" state="Menu"/>
        <Transition event="Again" state="Start"/>
        <Transition event="Hang" state="NULL"/>
        <Transition event="Lost" state="Nowhere"/>
      </Transitions>
    </State>
    <State name="Menu" type="Backend" file="/s/t.vxa" line="9">
      <Transitions>
        <Transition event="1" state="Work"/>
        <Transition event="2" state="Work"/>
        <Transition event="3" state="Leaf"/>
        <Transition event="4" state="Sub"/>
      </Transitions>
    </State>
    <State name="Work" type="JavaState" file="/s/t.vxa" line="15">
      <Transitions><Transition event="Back" state="Start"/></Transitions>
    </State>
    <State name="Leaf" type="Transfer" file="/s/t.vxa" line="20"/>
    <State name="Sub" type="RunConversation" file="/s/t.vxa" line="22"><Transitions/></State>
  </States>
</Script>)";

// Collects the column-0 texts of the direct children, in order.
QStringList childTexts(const QTreeWidgetItem* node) {
  QStringList texts;
  for (int i = 0; i < node->childCount(); ++i) texts << node->child(i)->text(0);
  return texts;
}
QStringList childImages(const QTreeWidgetItem* node) {
  QStringList keys;
  // Collects the image key of each direct child, in child order.
  for (int i = 0; i < node->childCount(); ++i) keys << StateTree::imageKey(node->child(i));
  return keys;
}
// True only when the single child is the placeholder, so a leaf with no children counts as
// unfolded too.
bool unexpanded(const QTreeWidgetItem* node) { return childTexts(node) == QStringList{kDummy}; }

// Members are built in declaration order: tree_ is built from doc_, so doc_ must come before it,
// and tree_ is destroyed first.
class StateTreeTest : public ::testing::Test {
protected:
  // Parses into the doc_ that tree_ already holds, so the tree sees a script loaded after the tree
  // was built.
  void load(const char* xml) { ASSERT_TRUE(bParseCompiledXml(doc_, QString::fromUtf8(xml))); }
  QTreeWidgetItem* root() const { return tree_.topLevelItem(0); }

  test::ScopedScriptedInteraction seam_;
  CompiledScript doc_;
  StateTree tree_{doc_};
};

TEST_F(StateTreeTest, TheRootShowsItsTransitionsInOrderWithTheirTargetsImages) {
  load(kLoops);
  // "Nowhere" is looked up while the root is built. The missing-state message is queued with its
  // OK answer so the test expects it.
  seam_->answerMessage(Answer::OK, kStateMissingText + "Nowhere");
  tree_.ConstructNewTree("Start");
  ASSERT_EQ(tree_.topLevelItemCount(), 1);
  EXPECT_EQ(root()->text(0), "Start");
  EXPECT_EQ(StateTree::imageKey(root()), kPlayPhrase);
  EXPECT_TRUE(root()->isExpanded());
  EXPECT_EQ(childTexts(root()), (QStringList{"Default: Menu", "Again: Start", "Hang: NULL", "Lost: Nowhere"}));
  // Menu is a Backend, Start a PlayPhrase. NULL takes the return image and the missing target
  // takes the error image.
  EXPECT_EQ(childImages(root()), (QStringList{kBackend, kPlayPhrase, kReturn, kError}));
  // Targets that exist wait with a placeholder; NULL and a missing state are leaves.
  EXPECT_TRUE(unexpanded(root()->child(0)));
  EXPECT_TRUE(unexpanded(root()->child(1)));
  // Neither NULL nor a missing target gets a placeholder, so neither can be expanded.
  EXPECT_EQ(root()->child(2)->childCount(), 0);
  EXPECT_EQ(root()->child(3)->childCount(), 0);
}

TEST_F(StateTreeTest, ALoopIsShownOnceAndNotUnfoldedAgain) {
  load(kLoops);
  seam_->answerMessage(Answer::OK, kStateMissingText + "Nowhere");
  tree_.ConstructNewTree("Start");
  // A transition back to the state itself stops at once.
  QTreeWidgetItem* again = root()->child(1);
  // Expanding a node whose target is its own ancestor switches its image to stop and drops the
  // placeholder, with no children added.
  again->setExpanded(true);
  EXPECT_EQ(StateTree::imageKey(again), kStop);
  EXPECT_EQ(again->childCount(), 0);

  // Two transitions to one state are two nodes, each unfolded on its own;
  // the loop over several states stops where Start repeats.
  QTreeWidgetItem* menu = root()->child(0);
  menu->setExpanded(true);
  EXPECT_EQ(childTexts(menu), (QStringList{"1: Work", "2: Work", "3: Leaf", "4: Sub"}));
  // JavaState maps to the JavaScript image, Transfer to the utility image and RunConversation to
  // its own image.
  EXPECT_EQ(childImages(menu), (QStringList{kJavaScript, kJavaScript, kUtility, kRunConversation}));
  QTreeWidgetItem* work = menu->child(0);
  work->setExpanded(true);
  ASSERT_EQ(childTexts(work), QStringList{"Back: Start"});
  // Expanding the first Work node leaves the second still holding its placeholder.
  EXPECT_TRUE(unexpanded(menu->child(1)));
  QTreeWidgetItem* back = work->child(0);
  back->setExpanded(true);
  // Start is found two levels up, so this node stops.
  EXPECT_EQ(StateTree::imageKey(back), kStop);
  EXPECT_EQ(back->childCount(), 0);

  // States without transitions, with or without a Transitions element.
  for (QTreeWidgetItem* leaf : {menu->child(2), menu->child(3)}) {
    leaf->setExpanded(true);
    // Leaf has no Transitions element and Sub has an empty one. Both unfold to one kDefaultNull
    // child with the return image.
    EXPECT_EQ(childTexts(leaf), QStringList{kDefaultNull});
    EXPECT_EQ(childImages(leaf), QStringList{kReturn});
  }

  // Collapsed and expanded again: the same children, nothing looked up again.
  const QTreeWidgetItem* firstChild = menu->child(0);
  // If re-expanding looked anything up again, the seam's message count would grow.
  const qsizetype messages = seam_->messages().size();
  menu->setExpanded(false);
  menu->setExpanded(true);
  // The same child pointer shows that the children were kept, not rebuilt.
  EXPECT_EQ(menu->child(0), firstChild);
  EXPECT_EQ(menu->childCount(), 4);
  EXPECT_EQ(seam_->messages().size(), messages);
}

TEST_F(StateTreeTest, AMissingRootIsReportedAndStaysASingleNode) {
  load(kLoops);
  // The two messages are queued in the order they are expected: the missing state first, then the
  // missing root.
  seam_->answerMessage(Answer::OK, kStateMissingText + "Gone");
  seam_->answerMessage(Answer::OK, kRootMissingText + "Gone");
  tree_.ConstructNewTree("Gone");
  ASSERT_EQ(tree_.topLevelItemCount(), 1);
  EXPECT_EQ(root()->text(0), "Gone");
  EXPECT_EQ(root()->childCount(), 0);
  // A missing root gets no image key at all.
  EXPECT_TRUE(StateTree::imageKey(root()).isEmpty());

  // Names are exact: another case of a state's name is not that state.
  seam_->answerMessage(Answer::OK, kStateMissingText + "start");
  // "start" differs from "Start" only by case, yet it is reported missing, because finding a state
  // needs the exact name.
  seam_->answerMessage(Answer::OK, kRootMissingText + "start");
  tree_.ConstructNewTree("start");
}

TEST_F(StateTreeTest, ANodeStandsForTheStateAfterItsEventAndLoopsCompareWithoutCase) {
  struct Case { const char* text; const char* state; };
  // The state is the text after the first ": ", trimmed: "a: b: c" gives "b: c". Text with no ": "
  // is kept whole after trimming, so "x:y" stays "x:y" and "  Start " becomes "Start".
  const Case cases[] = {{"Default: Menu", "Menu"}, {"  Start ", "Start"}, {"a: b: c", "b: c"},
                        {"Default: NULL", "NULL"}, {"x:y", "x:y"}, {"", ""}};
  for (const Case& c : cases) {
    QTreeWidgetItem node(QStringList{QString::fromUtf8(c.text)});
    EXPECT_EQ(strGetStateNameFromNode(&node), QString::fromUtf8(c.state)) << c.text;
  }
  // The top node has no event, so its whole text is its name.
  QTreeWidgetItem top(QStringList{"MAIN"});
  auto* child = new QTreeWidgetItem(&top, QStringList{"1: Other"});
  auto* grandChild = new QTreeWidgetItem(child, QStringList{"2: main"});
  // Names of the nodes above compare without case: "main" matches "MAIN" and "other" matches "1:
  // Other".
  EXPECT_TRUE(bIsAncestor("main", grandChild));
  EXPECT_TRUE(bIsAncestor("other", grandChild));
  // A node with no parent has no ancestors, even when its own name matches.
  EXPECT_FALSE(bIsAncestor("main", &top));
  EXPECT_FALSE(bIsAncestor("Third", grandChild));
}

TEST_F(StateTreeTest, TheSampleConversationUnfoldsFromItsRootState) {
  test::SampleServer sample;
  QTemporaryDir out;
  const QString xml = out.filePath("c.xml");
  ASSERT_TRUE(test::runSampleCompiler(sample.tui("MainMenu.vxa"), xml, out.filePath("c.err")));
  ASSERT_TRUE(bLoadCompiledXml(doc_, xml));
  // The root is the state named by the script's RootState attribute.
  tree_.ConstructNewTree(QString::fromUtf8(doc_.child("Script").attribute("RootState").value()));

  EXPECT_EQ(root()->text(0), "Welcome");
  ASSERT_EQ(childTexts(root()), QStringList{"Default: CheckCaller"});
  QTreeWidgetItem* check = root()->child(0);
  check->setExpanded(true);
  EXPECT_EQ(childTexts(check), (QStringList{"Known: MainMenu", "Unknown: AskAccount", "Error: SystemError"}));
  QTreeWidgetItem* ask = check->child(1);
  ask->setExpanded(true);
  QTreeWidgetItem* validate = ask->child(0);
  ASSERT_EQ(validate->text(0), "Collected: ValidateAccount");
  validate->setExpanded(true);
  // ValidateAccount's second transition leads back to AskAccount, which is its grandparent in the
  // tree.
  QTreeWidgetItem* askAgain = validate->child(1);
  ASSERT_EQ(askAgain->text(0), "Invalid: AskAccount");
  askAgain->setExpanded(true);
  EXPECT_EQ(StateTree::imageKey(askAgain), kStop);
  EXPECT_EQ(askAgain->childCount(), 0);
  // No message at all means every state named along this path exists in the sample. On failure the
  // messages are printed.
  EXPECT_TRUE(seam_->messages().isEmpty()) << seam_->messages().join("\n").toStdString();
}

}  // namespace
}  // namespace vxa
