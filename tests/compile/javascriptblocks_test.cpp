// Where the JavaScript of a tab is and at which editor line its problems
// are listed: the checker here rejects any code holding "BAD" at the line
// that holds it, and records what it was handed.
#include "compile/JavaScriptBlocks.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace vxa {
namespace {

// One entry passed to the listing callback. The defaulted == lets a whole list of entries be
// compared in a single EXPECT_EQ.
struct Listed {
  QString description;
  int line;
  bool operator==(const Listed&) const = default;
};

// Everything one scan collects: the checker's verdict, each code string handed to the checker in
// call order, and each listed problem in order.
struct Scanned {
  bool result = false;
  QStringList handed;
  QList<Listed> listed;
};

Scanned scan(const QString& path, const QStringList& lines) {
  Scanned run;
  const JavaScriptTab tab{path, lines, lines.join("\r\n")};
  run.result = bJavaScriptOK(
      tab,
      [&](QString& code, QString& description, int& line) {
        // Records the code before checking it, so a test sees what was handed even when that code
        // is then rejected.
        run.handed << code;
        const QStringList codeLines = code.split("\r\n");
        for (int i = 0; i < codeLines.size(); ++i) {
          if (codeLines[i].contains("BAD")) {
            description = "rejected";
            line = i + 1;
            return false;
          }
        }
        return true;
      },
      [&](const QString& d, int l) { run.listed.append({d, l}); });
  return run;
}

struct ScanCase {
  const char* name;
  QStringList lines;
  bool result;
  QList<Listed> listed;
};

// Makes gtest print only the case name when a case fails, instead of the raw bytes of the struct.
void PrintTo(const ScanCase& c, std::ostream* os) { *os << c.name; }

class JavaScriptBlocksTest : public ::testing::TestWithParam<ScanCase> {};

TEST_P(JavaScriptBlocksTest, ListsEachProblemAtItsEditorLine) {
  const ScanCase& c = GetParam();
  const Scanned run = scan("/opt/tui/Menu.vxa", c.lines);
  EXPECT_EQ(run.result, c.result);
  EXPECT_EQ(run.listed, c.listed);
}

// Ten filler lines push a block's opening to index 10. This makes the listed editor line differ
// from the line number inside the block.
const QStringList kPadding = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"};

// Each case's name becomes its test name, so names must be unique and valid identifiers.
INSTANTIATE_TEST_SUITE_P(
    Cases, JavaScriptBlocksTest,
    ::testing::Values(
        ScanCase{"NoJavaScript", {"State = Menu", "{", "}"}, true, {}},
        // "script = ;" at index 10: the second code line is index 12.
        ScanCase{"ErrorOnSecondLineOfScriptBlock", kPadding + QStringList{"script = ;", "var a;", "BAD", "<end>"},
                 false, {{"JavaScript: rejected", 12}}},
        ScanCase{"MissingSemicolon", {"script =", "x;", "<end>"}, false, {{kMissingSemicolonText, 0}}},
        ScanCase{"CaseAndBlanksDoNotCount", {"S C R I P T = ;", "x;", "< E N D >", "Hello = javascript", "y;", "<end>"},
                 true, {}},
        ScanCase{"IncludeKeepsTheNumbering", {"Ph = JavaScript", "#include \"x\"", "file = y", "BAD", "<end>"}, false,
                 {{"JavaScript: rejected", 3}}},
        ScanCase{"UnclosedBlockAtItsOpening", {"x", "Ph = JavaScript", "y;"}, false, {{kEndNotFoundText, 1}}},
        ScanCase{"EndOutsideAnyBlock", {"x", "<end>"}, false, {{kEndWithoutScriptText, 1}}},
        ScanCase{"SecondGrammarTagGoesOn", {"[grammars]", "[grammars]", "<end>", "<end>"}, false,
                 {{kScriptTagWhileOpenText, 1}, {kEndWithoutScriptText, 3}}},
        ScanCase{"ScriptTagInGrammarStops", {"[grammars]", "script = ;", "BAD"}, false,
                 {{kScriptTagWhileOpenText, 1}}},
        ScanCase{"EmptyBlockIsAccepted", {"Ph = JavaScript", "<end>"}, true, {}}),
    [](const ::testing::TestParamInfo<ScanCase>& info) { return std::string(info.param.name); });

// Lines outside the block, the block's own "<end>" and the braces are absent from the handed code.
// Only one string is handed because the tab holds a single block.
TEST(JavaScriptBlocks, HandsOnlyBlockCodeWithCommentsAndTheTagsOwnStatement) {
  const Scanned run = scan("/opt/tui/Menu.vxa", {"// outside", "Go = JavaState", "{", "    script = var a = 1;",
                                             "    // inside", "    #include \"h\"", "    a++;", "    <end>", "}"});
  EXPECT_TRUE(run.result);
  // The tag's statement is joined by the next line; include lines are blanks.
  ASSERT_EQ(run.handed.size(), 1);
  EXPECT_EQ(run.handed[0], "var a = 1;    // inside\r\n \r\n    a++;\r\n");
}

TEST(JavaScriptBlocks, AJavaScriptFileGoesWholeAndIsListedAtTheEngineLineLessOne) {
  const Scanned run = scan("/opt/tui/lib/helpers.JS", {"var a;", "", "", "", "BAD", "<end>"});
  EXPECT_FALSE(run.result);
  ASSERT_EQ(run.handed.size(), 1);
  EXPECT_EQ(run.listed, (QList<Listed>{{"JavaScript: rejected", 4}}));
}

}  // namespace
}  // namespace vxa
