// Where a jump lands, from the editor's lines alone.
#include "editor/CodePositioning.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace vxa;

namespace {

// Line numbers below count from 0.
const QStringList kScript = {
    "Greeting = PlayPhrase",   // 0: a state on the very first line
    "{",                       // 1
    "  goto = Menu",           // 2: the name behind "goto = " is no match
    "}",                       // 3
    "Menu = PlayPhrase",       // 4
    "{",                       // 5
    "  next = Default, MenuX", // 6
    "}",                       // 7
    "MenuExtra = Backend",     // 8: begins with "Menu" too
    "{",                       // 9
    "  script = ;",            // 10
    "  var a = 1;",            // 11
    "  <end>",                 // 12
    "}",                       // 13
};

CodeViewPlan plan(const QStringList& lines, int lLineNo, const QString& state) {
  return planCodeView([&](int line) { return lines.value(line); }, static_cast<int>(lines.size()), lLineNo, state);
}

QStringList numbered(int count) {
  QStringList lines;
  for (int i = 0; i < count; ++i) lines << QString("line %1").arg(i);
  return lines;
}

}  // namespace

TEST(CodePositioning, StateSearchRunsUpwardToTheFirstLine) {
  struct Case {
    int start;
    const char* state;
    int found;
  } cases[] = {
      {4, "Menu", 4},         // defined on the line given
      {7, "menu", 4},         // any case, upward
      {3, "Menu", 4},         // "goto = Menu" is too far in: no match; the definition below is found
      {2, "Menu", 4},
      {8, "Menu", 8},         // a longer name that begins with it matches
      {2, "Greeting", 0},     // line 0 is examined
      {1, "Greeting", 0},
      {0, "Greeting", 0},
      {13, "Nowhere", 10},    // not found: the nearest "script" line above
      {9, "Nowhere", 9},      // neither: the start line
  };
  auto text = [](int line) { return kScript.value(line); };
  for (const Case& c : cases)
    EXPECT_EQ(findStateLine(text, static_cast<int>(kScript.size()), c.start, c.state), c.found)
        << c.start << " " << c.state;
}

// Lines edited since the compile move a state's definition away from the
// line the compile gave it, up or down: the nearest definition of the state
// itself is found, not another state nor the "script" fallback.
TEST(CodePositioning, AStateMovedByEditsIsFoundAtItsNearestDefinition) {
  const QStringList script = {
      "Say = Backend",         // 0
      "{",                     // 1
      "    script = ;",        // 2
      "}",                     // 3
      "SayBalance = Backend",  // 4: begins with "Say"
      "{",                     // 5
      "}",                     // 6
      "",                      // 7
      "",                      // 8
      "//Pay = PlayPhrase",    // 9: an old definition kept in a comment
      "{",                     // 10
      "}",                     // 11
      "SayMore = Backend",     // 12
      "Pay = Backend",         // 13
      "Tail = Backend",        // 14
      "{",                     // 15
      "}",                     // 16
  };
  struct Case {
    const char* what;
    int start;
    const char* state;
    int found;
  } cases[] = {
      {"moved down by a line added above", 3, "SayBalance", 4},
      {"moved up by a line removed above", 5, "SayBalance", 4},
      {"moved far down", 0, "Tail", 14},
      {"the compile's line is past the end now", 30, "Tail", 14},
      {"the whole name beats a nearer longer one", 6, "say", 0},
      {"a tie goes to the line above", 11, "Pay", 9},
      {"only longer names: the nearest of them", 10, "Sa", 12},
      {"a longer name on the start line still wins", 12, "Say", 12},
      {"nowhere: the \"script\" line above, not a state below", 3, "Nowhere", 2},
      {"nowhere, no \"script\" line above: the start line", 1, "Nowhere", 1},
  };
  auto text = [&](int line) { return script.value(line); };
  for (const Case& c : cases)
    EXPECT_EQ(findStateLine(text, static_cast<int>(script.size()), c.start, c.state), c.found) << c.what;
}

TEST(CodePositioning, PlansFromATable) {
  const QStringList twenty = numbered(20);
  struct Case {
    const char* what;
    QStringList lines;
    int lLineNo;
    QString state;
    CodeViewPlan expected;
  } cases[] = {
      {"state on its own line, two lines of context", kScript, 8, "MenuExtra", {8, 6}},
      {"state found upward", kScript, 6, "Menu", {4, 2}},
      {"state on line 0", kScript, 3, "Greeting", {0, 0}},
      {"state with line -1 positions nothing", kScript, -1, "Menu", {-1, -1}},
      {"state with line 0 examines line 0", kScript, 0, "Greeting", {0, 0}},
      {"function-row marker is no state", twenty, 9, "<spanky>", {10, 7}},
      {"no state: the line after", twenty, 9, "", {10, 7}},
      {"no state, line -1 selects line 0", twenty, -1, "", {0, 0}},
      {"no state, far below -1 is line 0 too", twenty, -5, "", {0, 0}},
      {"no state, line 0 selects line 1", twenty, 0, "", {1, 1}},
      {"no state, the last line selects nothing", twenty, 19, "", {-1, 17}},
      {"no state, beyond the end scrolls to it", twenty, 40, "", {-1, 18}},
      {"one line, -1 selects it", QStringList{"only"}, -1, "", {0, -1}},
      {"empty editor", QStringList{}, -1, "", {-1, -1}},
  };
  for (const Case& c : cases) EXPECT_EQ(plan(c.lines, c.lLineNo, c.state), c.expected) << c.what;
}

TEST(CodePositioning, StateMatchIsWithinTheFirstThreeCharacters) {
  struct Case {
    const char* line;
    bool match;
  } cases[] = {
      {"Menu = PlayPhrase", true}, {"   Menu = PlayPhrase", true}, {"//Menu", true},
      {"// Menu", false},          {"goto = Menu", false},          {"MENU=Backend", true},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(lineStartsWithState(c.line, "Menu"), c.match) << c.line;
  EXPECT_FALSE(namesAState(""));
  EXPECT_FALSE(namesAState("<SPANKY>"));
  EXPECT_TRUE(namesAState("Menu"));
}
