/*
 * Tests the error-grid functions on an offscreen Grid. setUpErrorGridColumns leaves one heading
 * row. ParseScriptForErrors reads an error file, replaces every row with one per parsed line, adds
 * counted lines to the caller's count and returns how many rows it listed. AddErrorToGrid appends
 * a row unless the same text, line and file, ignoring case, is already listed. errorJumpOfRow
 * turns a row into the file and line that the editor jump uses, and refuses rows it cannot place.
 */
#include "compile/ErrorGrid.h"

#include "platform/grid.h"
#include "support/localserverfiles.h"
#include "support/qtprinters.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vxa {
namespace {

using namespace errorgrid;

// Reads the five named columns by key, in the order script, line, file, severity, description.
QStringList rowTexts(const Grid& grid, int row) {
  return {grid.text(row, kScript), grid.text(row, kLineNumber), grid.text(row, kFileName), grid.text(row, kSeverity),
          grid.text(row, kDescription)};
}

class ErrorGridTest : public ::testing::Test {
protected:
  // Each test gets a fresh grid with the design columns and the heading row.
  void SetUp() override { setUpErrorGridColumns(grid_); }
  // Writes the text to XMLConvCompile.Err in the temporary folder and returns its path.
  QString errorFile(const QString& text) {
    const QString path = dir_.filePath("XMLConvCompile.Err");
    test::writeTextFile(path, text);
    return path;
  }
  QTemporaryDir dir_;
  Grid grid_;
};

TEST_F(ErrorGridTest, DesignHasAHeadingRow) {
  EXPECT_EQ(grid_.rows(), 1);
  // Column 3 of the heading row holds "[grammar error]"; the file-name column is hidden while the
  // description column stays visible.
  EXPECT_EQ(grid_.textMatrix(0, 3), "[grammar error]");
  EXPECT_TRUE(grid_.isColumnHidden(grid_.colIndex(kFileName)));
  EXPECT_FALSE(grid_.isColumnHidden(grid_.colIndex(kDescription)));
}

TEST_F(ErrorGridTest, ListingReplacesRowsAndCountsMarkerMessages) {
  int iErrorCount = 1;
  // The count starts at 1. The two identical marker lines and the no-file marker line are counted,
  // giving 1 + 3; the bracket line is listed but not counted. "ok" and the summary line give no
  // rows, so 4 rows are listed and the duplicate is kept.
  const auto listed = ParseScriptForErrors(
      grid_,
      errorFile("Error ($FILE:/t/a.vxa $LINE:16) Unknown target\r\n"
                "Error ($FILE:/t/a.vxa $LINE:16) Unknown target\r\n"
                "[/t/a.vxa][91] warning [ERROR] Unreachable\r\n"
                "Error ($FILE: $LINE:3) No file named\r\n"
                "ok\r\n"
                "Compile finished: 2 error(s)\r\n"),
      true, "/t/Main.vxa", iErrorCount);
  ASSERT_EQ(listed, 4);
  EXPECT_EQ(iErrorCount, 1 + 3);
  ASSERT_EQ(grid_.rows(), 4);  // the heading row went too
  EXPECT_EQ(rowTexts(grid_, 0), (QStringList{"1", "15", "/t/a.vxa", "[error]", "Unknown target"}));
  EXPECT_EQ(rowTexts(grid_, 1), rowTexts(grid_, 0));
  EXPECT_EQ(rowTexts(grid_, 2), (QStringList{"1", "90", "/t/a.vxa", "[error]", "Unreachable"}));
  // An empty file name is replaced by the script path passed in.
  EXPECT_EQ(rowTexts(grid_, 3), (QStringList{"1", "2", "/t/Main.vxa", "[error]", "No file named"}));
  EXPECT_TRUE(grid_.redraw());

  // The phrase server's file replaces the listing; a missing file changes nothing.
  iErrorCount = 0;
  // With the flag false the script column shows "0", and the count stays 0 because the only line
  // is in bracket form.
  EXPECT_EQ(ParseScriptForErrors(grid_, errorFile("[/p.ps][3] w [ERROR] only a warning\n"), false, "/t/P_ENU.ps",
                                 iErrorCount),
            1);
  EXPECT_EQ(iErrorCount, 0);
  EXPECT_EQ(rowTexts(grid_, 0), (QStringList{"0", "2", "/p.ps", "[error]", "only a warning"}));
  // The return value is tested as false for a missing file, and the one row from the previous
  // listing stays.
  EXPECT_FALSE(ParseScriptForErrors(grid_, dir_.filePath("none"), true, "", iErrorCount));
  EXPECT_EQ(grid_.rows(), 1);
}

TEST_F(ErrorGridTest, AddedMessagesAreNotRepeated) {
  // Starts from no rows at all, so the heading row plays no part in the duplicate check.
  grid_.setRows(0);
  EXPECT_TRUE(AddErrorToGrid(grid_, "Syntax error", 4, "/t/a.ps", true, 2));
  // Same text, line and file in other letter case count as a repeat and are refused; a different
  // line number is accepted.
  EXPECT_FALSE(AddErrorToGrid(grid_, "SYNTAX ERROR", 4, "/T/A.PS", false, 0));
  EXPECT_TRUE(AddErrorToGrid(grid_, "Syntax error", 5, "/t/a.ps", false, 0));
  ASSERT_EQ(grid_.rows(), 2);
  EXPECT_EQ(rowTexts(grid_, 0), (QStringList{"0", "4", "/t/a.ps", "[error]", "Syntax error"}));
  // The line number is stored as given here, not reduced by one, and the false flag shows as
  // "[warning]".
  EXPECT_EQ(rowTexts(grid_, 1), (QStringList{"1", "5", "/t/a.ps", "[warning]", "Syntax error"}));
}

TEST_F(ErrorGridTest, JumpTargets) {
  test::LocalServerFiles files;
  int count = 0;
  // The apostrophe after the file name, the unreadable line number and the path that climbs above
  // the root give the rows that are checked below.
  ParseScriptForErrors(grid_,
                       errorFile("$FILE:/t/a.vxa' $LINE:12 quoted\n"
                                 "$FILE:/t/a.vxa $LINE:1 first line\n"
                                 "$FILE:/t/a.vxa $LINE:x not numeric\n"
                                 "$FILE:/../../etc/passwd $LINE:3 outside\n"),
                       true, "", count);
  const auto first = errorJumpOfRow(grid_, 0, files);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->strFileName, "/t/a.vxa");
  EXPECT_EQ(first->lLine, 10);
  // File line 1 (index 0): the positioning selects the line after -1, line 0.
  EXPECT_EQ(errorJumpOfRow(grid_, 1, files)->lLine, -1);
  // The unreadable number is index -1, so the jump line is -2.
  EXPECT_EQ(errorJumpOfRow(grid_, 2, files)->lLine, -2);
  // The path that climbs above the root with ".." gives no jump, and neither does a row past the
  // end or row -1.
  EXPECT_FALSE(errorJumpOfRow(grid_, 3, files));
  EXPECT_FALSE(errorJumpOfRow(grid_, 4, files));
  EXPECT_FALSE(errorJumpOfRow(grid_, -1, files));
}

}  // namespace
}  // namespace vxa
