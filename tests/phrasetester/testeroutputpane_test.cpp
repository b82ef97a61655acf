// What the tester's output pane shows of a piece of output, and how the pane
// keeps to its bound: a table of the cutting rule, and a pane filled past
// its bound.
#include "phrasetester/TesterOutputPane.h"
#include "platform/panebound.h"

#include <QColor>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <gtest/gtest.h>

using namespace vxa;
using namespace vxa::phrasetester;

namespace {

QString xs(qsizetype n) { return QString(n, u'x'); }

// A cut line: as much of it as fits with the note of the rest.
QString cutLine(const QString& line) {
  for (qsizetype notShown = line.size() - kLongestShownLine;; ++notShown) {
    const QString note = notShownNote(notShown);
    if (line.size() - notShown + note.size() == kLongestShownLine) return line.left(line.size() - notShown) + note;
  }
}
QString cutLine(qsizetype length) { return cutLine(xs(length)); }

struct CutCase {
  const char* name;
  QString text;
  QString shown;
};

TEST(TesterOutputCut, ShowsLongLinesAndLongPiecesCutWithANoteOfWhatWasLeftOut) {
  const QString shortLines = (QString(99, u'y') + "\n").repeated(999);  // 99,900 characters
  const QString tooManyLines = (QString(99, u'y') + "\n").repeated(2000);
  const CutCase cases[] = {
      {"empty", "", ""},
      {"short", "hello", "hello"},
      {"line at the bound", xs(kLongestShownLine), xs(kLongestShownLine)},
      {"one over", xs(kLongestShownLine + 1), cutLine(kLongestShownLine + 1)},
      {"the 50 MiB line", xs(52428800), xs(9963) + " [52418837 more characters not shown]"},
      {"only the long line is cut", "a\n" + xs(30000) + "\r\nb", "a\n" + cutLine(30000) + "\r\nb"},
      {"CR and U+2029 end lines too", xs(20000) + "\r" + xs(20000) + QChar(0x2029) + "c",
       cutLine(20000) + "\r" + cutLine(20000) + QChar(0x2029) + "c"},
      {"U+2028 does not", xs(6000) + QChar(0x2028) + xs(6000), cutLine(xs(6000) + QChar(0x2028) + xs(6000))},
      {"lines within the piece bound", shortLines, shortLines},
      // 999 lines fit before the room for the note; the rest is counted.
      {"too many lines", tooManyLines,
       tooManyLines.left(99900) + notShownNote(tooManyLines.size() - 99900).trimmed()},
  };
  for (const CutCase& c : cases) {
    SCOPED_TRACE(c.name);
    const QString shown = shownOutput(c.text);
    EXPECT_EQ(shown.size(), c.shown.size());
    EXPECT_TRUE(shown == c.shown) << shown.right(80).toStdString();
    EXPECT_LE(shown.size(), kLongestShownOutput);
    // What the runner sends the pane cuts no further.
    EXPECT_TRUE(shownOutput(shown) == shown);
  }
  EXPECT_EQ(notShownNote(52418800), " [52418800 more characters not shown]");
}

// Filled far past its bound, the pane keeps what a log pane keeps, drops
// its oldest lines whole, and ends at the newest line, in its colour.
TEST(TesterOutputPaneBound, DropsTheOldestLinesWholeAndKeepsTheNewest) {
  QTextEdit edit;
  TesterOutputPane pane(edit);
  const int lines = 3 * kPaneLimit / 1000;
  for (int i = 0; i < lines; ++i) pane.append(QString::number(i).rightJustified(998, u'.'), QColor(255, 0, 0));
  EXPECT_LE(pane.length(), kPaneLimit + 1000);
  EXPECT_GT(pane.length(), kPaneLimit - kPaneCutLength - 1000);
  const QTextDocument& doc = *edit.document();
  // Every line kept is whole, and the newest is last.
  for (QTextBlock block = doc.begin(); block.isValid() && block.next().isValid(); block = block.next())
    ASSERT_EQ(block.text().size(), 998) << block.blockNumber();
  EXPECT_EQ(doc.lastBlock().previous().text(), QString::number(lines - 1).rightJustified(998, u'.'));
  EXPECT_EQ(edit.textCursor().position(), pane.length());
  EXPECT_EQ(edit.textCursor().charFormat().foreground().color(), QColor(255, 0, 0));
  // Nothing of what was dropped is kept for an undo.
  EXPECT_FALSE(doc.isUndoAvailable());
}

}  // namespace
