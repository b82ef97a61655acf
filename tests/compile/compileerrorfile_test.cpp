/*
 * Tests parseCompileErrorLine on single lines and readCompileErrorFile on real sample-compiler
 * output. A line carrying both "$FILE:" and "$LINE:" markers gives a counted message; a
 * "[file][number] ... [ERROR] text" line gives an uncounted one; a line with neither form gives an
 * empty optional. The file line number becomes a zero-based index, and -1 when it cannot be read.
 * The second test checks that the parsed lines of a broken conversation all name its script and
 * that the counted ones sit on the expected lines.
 */
#include "compile/CompileErrorFile.h"
#include "scriptmodel/samplecompiler.h"
#include "support/qtprinters.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vxa {
namespace {

// Each expected CompileMessage holds file name, zero-based line index, trimmed text and whether it
// is counted. For example "$LINE:16" gives index 15, "12.5" rounds to 12 and gives 11, and the
// bracket form's "12x" is read as 12 and gives 11. Markers match in either case, and a line with
// only one marker gives nothing.
TEST(CompileErrorFile, LineForms) {
  struct Case {
    const char* line;
    std::optional<CompileMessage> message;
  } cases[] = {
      // Marker form, as the compiler writes it.
      {"Error ($FILE:/opt/t/a.vxa $LINE:16) Unknown target state \"Goodby\"",
       CompileMessage{"/opt/t/a.vxa", 15, "Unknown target state \"Goodby\"", true}},
      // "!" ends the file name; ")" ends the number.
      {"Error ($FILE:/opt/t/a.vxa!inc $LINE:12) Bad thing", CompileMessage{"/opt/t/a.vxa", 11, "Bad thing", true}},
      // A "!" in the message does not cut the file name.
      {"$FILE:/opt/t/a.vxa $LINE:3 Missing ! here", CompileMessage{"/opt/t/a.vxa", 2, "Missing ! here", true}},
      // The apostrophe before the separator is kept (the jump cuts it).
      {"$file:/opt/t/a.vxa' $line:7 quoted", CompileMessage{"/opt/t/a.vxa'", 6, "quoted", true}},
      {"$FILE: $LINE:4 no file", CompileMessage{"", 3, "no file", true}},
      {"$FILE:/x.vxa $LINE:abc) text", CompileMessage{"/x.vxa", -1, "text", true}},
      {"$FILE:/x.vxa $LINE:12.5 rounded to even", CompileMessage{"/x.vxa", 11, "rounded to even", true}},
      {"$FILE:/x.vxa $LINE:9", CompileMessage{"/x.vxa", 8, "", true}},  // no blank after the number
      {"$LINE:9 before $FILE:/x.vxa", CompileMessage{"", 8, "before $FILE:/x.vxa", true}},
      // Both markers and [ERROR]: the marker form wins.
      {"[/b.ps][4] x [ERROR] $FILE:/a.vxa $LINE:2 both", CompileMessage{"/a.vxa", 1, "both", true}},
      // Bracket form.
      {"[/opt/t/a.vxa][91] warning [ERROR] State \"S\" can never be reached",
       CompileMessage{"/opt/t/a.vxa", 90, "State \"S\" can never be reached", false}},
      {"[/p.ps][12x] [error]  lower case ", CompileMessage{"/p.ps", 11, "lower case", false}},
      {"[/p.ps][7] ends with [ERROR]", CompileMessage{"/p.ps", 6, "", false}},
      {"[/p.ps] no line [ERROR] m", CompileMessage{"/p.ps", -1, "m", false}},
      // Nothing.
      {"Compile finished: 14 states, 0 error(s), 0 warning(s)", std::nullopt},
      {"$FILE:/only/one/marker.vxa", std::nullopt},
      {"[E]", std::nullopt},
      {"", std::nullopt},
  };
  // The fatal check on presence stops the loop at the first line whose presence differs, so the
  // field checks below never read an empty optional; each failure is tagged with its source line.
  for (const Case& c : cases) {
    const auto parsed = parseCompileErrorLine(QString::fromUtf8(c.line));
    ASSERT_EQ(parsed.has_value(), c.message.has_value()) << c.line;
    if (!parsed) continue;
    EXPECT_EQ(parsed->fileName, c.message->fileName) << c.line;
    EXPECT_EQ(parsed->lineIndex, c.message->lineIndex) << c.line;
    EXPECT_EQ(parsed->text, c.message->text) << c.line;
    EXPECT_EQ(parsed->counted, c.message->counted) << c.line;
  }
}

// Runs the sample compiler on BrokenMenu.vxa, writing the XML and the error file into a temporary
// folder.
TEST(CompileErrorFile, CompilerOutputOfABrokenConversation) {
  test::SampleServer server;
  QTemporaryDir out;
  const QString err = out.filePath("e.err");
  ASSERT_TRUE(test::runSampleCompiler(server.tui("BrokenMenu.vxa"), out.filePath("e.xml"), err));
  const auto lines = readCompileErrorFile(err);
  ASSERT_TRUE(lines);
  QList<int> counted;
  for (const QString& line : *lines)
    if (const auto message = parseCompileErrorLine(line)) {
      EXPECT_EQ(message->fileName, server.tui("BrokenMenu.vxa"));
      if (message->counted) counted << message->lineIndex;
    }
  std::sort(counted.begin(), counted.end());
  EXPECT_EQ(counted, (QList<int>{1, 15, 23, 30}));
  // A file that does not exist gives an empty result instead of an empty list.
  EXPECT_FALSE(readCompileErrorFile(out.filePath("none.err")));
}

}  // namespace
}  // namespace vxa
