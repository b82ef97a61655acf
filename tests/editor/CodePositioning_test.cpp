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
      {8, "MenuExtra", 8},    // defined on the line given
      {8, "Menu", 4},         // a longer name on the line given is another state: its own definition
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
      {"a definition kept in a comment is no definition", 11, "Pay", 13},
      {"only longer names: the nearest of them", 10, "Sa", 12},
      {"only longer names, one on the start line: that one", 4, "Sa", 4},
      {"a longer name on the start line is another state", 12, "Say", 0},
      {"nowhere: the \"script\" line above, not a state below", 3, "Nowhere", 2},
      {"nowhere, no \"script\" line above: the start line", 1, "Nowhere", 1},
  };
  auto text = [&](int line) { return script.value(line); };
  for (const Case& c : cases)
    EXPECT_EQ(findStateLine(text, static_cast<int>(script.size()), c.start, c.state), c.found) << c.what;
}

// After an edit, lines that mention a state near their start may stand
// nearer the compiled line than its definition: comments, quoted text and
// states whose names hold its name. While the file holds a definition
// (the whole name, then blanks or tabs, if any, and "="), that is where the
// jump lands.
TEST(CodePositioning, AfterAnEditTheDefinitionWinsOverNearerMentions) {
  const QStringList script = {
      "[Conversation]",                             // 0
      "RootState = SayBalance",                     // 1
      "//SayBalance fetches the balance",           // 2
      "; SayBalance comes next",                    // 3
      "\"SayBalance\" is said below",               // 4
      "SayBalance = Backend",                       // 5
      "{",                                          // 6
      "    next = Success, AskAccount",             // 7
      "    //SayBalance needs the account number",  // 8
      "}",                                          // 9
      "AskAccount = PlayPhrase",                    // 10
      "{",                                          // 11
      "}",                                          // 12
      "Ask\t= Backend",                             // 13: a tab before "="
      "{",                                          // 14
      "}",                                          // 15
      "ReOrder = PlayPhrase",                       // 16
      "{",                                          // 17
      "}",                                          // 18
      "//Order comes last",                         // 19
      "\t  ORDER   =Backend",                       // 20: indented, any case, blanks
      "{",                                          // 21
      "    next = Default, Order",                  // 22
      "}",                                          // 23
      "Pay =Backend\r",                             // 24: a CR left of a CR LF
      "Payment = Backend",                          // 25
      "Say Balance = Backend",                      // 26: another name
      "Order2 = Backend",                           // 27
  };
  struct Case {
    const char* what;
    int start;
    const char* state;
    int found;
  } cases[] = {
      {"no edit", 5, "SayBalance", 5},
      {"//Name just above the definition", 2, "SayBalance", 5},
      {"; Name just above the definition", 3, "SayBalance", 5},
      {"\"Name\" just above the definition", 4, "SayBalance", 5},
      {"a comment in the body nearer than the definition", 9, "SayBalance", 5},
      {"the comment in the body itself", 8, "SayBalance", 5},
      {"a longer name on the compiled line", 10, "Ask", 13},
      {"a longer name nearer than the definition", 11, "ask", 13},
      {"the longer name's own definition", 13, "AskAccount", 10},
      {"a name ending in the state's on the compiled line", 16, "Order", 20},
      {"a comment and a longer name on both sides", 18, "order", 20},
      {"a name that begins with the state's, below it", 27, "Order", 20},
      {"defined in other case, indented, blanks before \"=\"", 20, "Order", 20},
      {"a CR left at the line's end", 25, "Pay", 24},
      {"the compiled line past the end", 40, "Pay", 24},
      {"lines added at the top: the compiled line is far above", 0, "Payment", 25},
      {"no definition at all: the loose rule, the compiled line's longer name", 5, "Say", 5},
      {"the whole of a name with a blank", 2, "Say Balance", 26},
  };
  auto text = [&](int line) { return script.value(line); };
  for (const Case& c : cases)
    EXPECT_EQ(findStateLine(text, static_cast<int>(script.size()), c.start, c.state), c.found) << c.what;
}

TEST(CodePositioning, ADefinitionIsTheWholeNameThenEquals) {
  struct Case {
    const char* line;
    bool defines;
  } cases[] = {
      {"Ask = Backend", true},     {"Ask=Backend", true},        {"  Ask = Backend", true},
      {"\tAsk\t=\tBackend", true}, {"ASK = Backend", true},      {"Ask =", true},
      {"Ask = Backend\r", true},   {"AskAccount = Backend", false}, {"Ask_2 = Backend", false},
      {"ReAsk = Backend", false},  {"//Ask = Backend", false},   {"; Ask = Backend", false},
      {"\"Ask\" = Backend", false}, {"goto = Ask", false},       {"Ask", false},
      {"Ask Backend", false},      {"Ask: = Backend", false},    {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(lineDefinesState(c.line, "Ask"), c.defines) << c.line;
  EXPECT_FALSE(lineDefinesState("= Backend", ""));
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
