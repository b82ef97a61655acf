/*
 * Checks the state-reference queries against a small parsed script and against the sample
 * conversation compiled by the sample compiler. bCheckReferencingStates answers whether one named
 * state's transitions lead to another. StateReferenceIndex is built once from a document and
 * lists, for a target name, the states that lead there. unusedStatesReport turns a list of names
 * into report pieces that mark with red "{none}" the names nothing leads to. Each fixture test
 * reparses kRules in SetUp, so tests share no document.
 */
#include "scriptmodel/StateReferences.h"

#include "scriptmodel/CompiledScript.h"
#include "scriptmodel/samplecompiler.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vxa {
namespace {

// A refers to B by another case and to itself; its second Transitions
// element does not count; C's transition has no target; D has none.
const char* const kRules = R"(<?xml version="1.0"?>
<Script Name="/s/r.vxa" RootState="A"><States>
  <State name="A" file="/s/r.vxa" line="1">
    <Transitions><Transition event="x" state="b"/><Transition event="y" state="A"/></Transitions>
    <Transitions><Transition event="z" state="C"/></Transitions>
  </State>
  <State name="B" file="/s/r.vxa" line="12"><Transitions><Transition event="x" state="A"/></Transitions></State>
  <State name="C" file="/s/other.vxh"><Transitions><Transition event="x"/></Transitions></State>
  <State name="D" file="/s/r.vxa" line="30"/>
</States></Script>)";

class StateReferencesTest : public ::testing::Test {
protected:
  // An ASSERT in SetUp ends the test before its body runs if the rules fail to parse.
  void SetUp() override { ASSERT_TRUE(bParseCompiledXml(doc_, QString::fromUtf8(kRules))); }
  CompiledScript doc_;
};

TEST_F(StateReferencesTest, TheRuleReadsOnlyTheFirstTransitionsTargetsWithoutCase) {
  struct Case { const char* a; const char* b; bool refers; };
  // "A" to "a" holds because targets compare without case, while "a" to "B" fails because the
  // referring name must match exactly. "A" to "C" fails because C is named only in A's second
  // Transitions element. "Z" is no state, and D has no transitions.
  const Case cases[] = {{"A", "B", true},  {"A", "a", true},  {"A", "C", false}, {"B", "A", true},
                        {"C", "", false},  {"D", "A", false}, {"Z", "A", false}, {"a", "B", false}};
  for (const Case& c : cases)
    EXPECT_EQ(bCheckReferencingStates(doc_, c.a, c.b), c.refers) << c.a << " -> " << c.b;

  const StateReferenceIndex index(doc_);
  EXPECT_EQ(index.referrersOf("a"), (QList<ReferringState>{{"A", "/s/r.vxa", "0"}, {"B", "/s/r.vxa", "11"}}));
  EXPECT_EQ(index.referrersOf("B"), (QList<ReferringState>{{"A", "/s/r.vxa", "0"}}));
  // The empty name matches nothing, even though C's transition has no target.
  EXPECT_TRUE(index.referrersOf("C").isEmpty());
  EXPECT_TRUE(index.referrersOf("").isEmpty());
}

TEST_F(StateReferencesTest, TheReportMarksStatesNothingLeadsTo) {
  CompiledScript doc;
  ASSERT_TRUE(bParseCompiledXml(doc, R"(<Script><States>
      <State name="S1" line="1"><Transitions><Transition event="e" state="S2"/></Transitions></State>
      <State name="S2" line="5"><Transitions><Transition event="e" state="S2"/></Transitions></State>
    </States></Script>)"));
  const StateReferenceIndex index(doc);
  // S1 has no referrer, so it gets a red "{none}" and a line break. The empty name yields no
  // pieces. S2, reached from S1 and from itself, gets one piece listing each referrer on a
  // tab-indented line, followed by a blank line.
  EXPECT_EQ(unusedStatesReport({"S1", "", "S2"}, index),
            (QList<ReportPiece>{{"S1: "}, {"{none}", true}, {"\r\n"}, {"S2: "}, {"\r\n\tS1\r\n\tS2\r\n\r\n"}}));
  EXPECT_TRUE(unusedStatesReport({}, index).isEmpty());
  // A name that is no state at all is reported the same way as an unreached state.
  EXPECT_EQ(unusedStatesReport({"myFunction"}, index),
            (QList<ReportPiece>{{"myFunction: "}, {"{none}", true}, {"\r\n"}}));
}

TEST(StateReferencesSample, TheSampleConversationsReferrersAndUnusedStates) {
  test::SampleServer sample;
  QTemporaryDir out;
  CompiledScript doc;
  ASSERT_TRUE(test::runSampleCompiler(sample.tui("MainMenu.vxa"), out.filePath("c.xml"), out.filePath("c.err")));
  ASSERT_TRUE(bLoadCompiledXml(doc, out.filePath("c.xml")));
  const StateReferenceIndex index(doc);

  QStringList names;
  for (const ReferringState& r : index.referrersOf("MainMenu")) names << r.name;
  EXPECT_EQ(names, (QStringList{"CheckCaller", "ValidateAccount", "AnythingElse", "SpringPromotion"}));

  QStringList all, unused;
  // A state's name is a handle that the states collection turns into text.
  for (qsizetype i = 0; i < doc.states().size(); ++i) all << doc.states().text(doc.states()[i].name);
  ASSERT_EQ(all.size(), 14);
  const QList<ReportPiece> report = unusedStatesReport(all, index);
  // Each red piece follows its "Name: " piece, so the name is the previous piece's text with the
  // ": " chopped off. The loop starts at 1 because a red piece always has a piece before it.
  for (qsizetype i = 1; i < report.size(); ++i)
    if (report[i].red) unused << report[i - 1].text.chopped(2);
  // SpringPromotion leads to MainMenu, but nothing leads to it.
  EXPECT_EQ(unused, (QStringList{"Welcome", "SpringPromotion"}));
}

}  // namespace
}  // namespace vxa
