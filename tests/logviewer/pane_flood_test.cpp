// A flood's text reaches the pane in slices, with the window's events
// answered between them: the pane ends as one append would leave it, and
// no edit of a flood, followed from the test server, inserts more than a
// slice.
#include "logviewer/hangbound.h"
#include "logviewer/OutputBound.h"
#include "logviewer/OutputPane.h"
#include "logviewer/frmSSHDebug.h"
#include "logviewer/storedconnection.h"
#include "platform/sshclient.h"
#include "remote/ConnectionSettings.h"
#include "remote/ServerLayout.h"
#include "remote/testserver_env.h"
#include "shell/RegistryAPI.h"
#include "support/scriptedinteraction.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

using namespace vxa;
using namespace vxa::tailwick;

namespace {

// `count` lines of 100 characters, numbered, ended as `end` says.
QString numberedLines(int count, const QString& end = "\n") {
  QString text;
  // Each line is the number padded with dots to 99 characters, plus `end`. So numberedLines(3)
  // gives 300 characters, and with "\r\n" each line is 101, which is exactly what is reserved.
  text.reserve(count * (99 + end.size()));
  for (int i = 0; i < count; ++i) text += QString("line %1").arg(i, 6, 10, QChar('0')).leftJustified(99, '.') + end;
  return text;
}

// Runs of one colour in the pane: where each starts, how long, which colour.
struct ColourRun {
  int position, length;
  QRgb colour;
  bool operator==(const ColourRun&) const = default;
};
// Lists each character's foreground colour as runs, so two panes compare equal only if every
// position has the same colour, however their fragments happen to be split.
QList<ColourRun> colourRuns(const OutputPane& pane) {
  QList<ColourRun> runs;
  for (QTextBlock block = pane.document()->begin(); block.isValid(); block = block.next()) {
    for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
      const QTextFragment piece = fragment.fragment();
      const QRgb colour = piece.charFormat().foreground().color().rgb();
      // A fragment joins the previous run only when its colour matches and it starts exactly where
      // that run ends. Otherwise it opens a new run.
      if (!runs.isEmpty() && runs.back().colour == colour && runs.back().position + runs.back().length == piece.position())
        runs.back().length += piece.length();
      else
        runs.append({piece.position(), piece.length(), colour});
    }
  }
  return runs;
}

struct SlicedCase {
  const char* name;
  QString before;  // appended first, in black
  std::function<void(OutputPane&)> reader;  // what the reader does then (paused)
  QString text;    // the append made in slices, in blue
  PassedOver passedOver;
  qsizetype slice;
  bool paused;
  QString then;    // appended after it, in red
};

std::ostream& operator<<(std::ostream& out, const SlicedCase& c) { return out << c.name; }

class SlicedAppend : public testing::TestWithParam<SlicedCase> {
protected:
  void SetUp() override {
    // Both panes get the same earlier text and the same reader action. Only `whole` then takes the
    // text in a single append; `sliced` gets it from each test.
    for (OutputPane* pane : {&whole, &sliced}) {
      pane->resize(800, 600);
      pane->show();
      pane->appendLog(GetParam().before, Qt::black, Qt::white, false);
      if (GetParam().reader) GetParam().reader(*pane);
    }
    whole.appendLog(GetParam().text, Qt::blue, Qt::white, GetParam().paused, GetParam().passedOver);
  }
  // Checks every state a reader could notice: whether an append is still running, length, text,
  // line count, view and colours.
  void expectSame(const char* when) {
    SCOPED_TRACE(when);
    EXPECT_FALSE(sliced.appending());
    EXPECT_EQ(sliced.length(), whole.length());
    // A plain true check, so a failure does not print both pane texts, which may run to hundreds
    // of thousands of characters.
    EXPECT_TRUE(sliced.toPlainText() == whole.toPlainText()) << "the pane's text";
    EXPECT_EQ(sliced.linesReceived(), whole.linesReceived());
    EXPECT_EQ(sliced.view(), whole.view());
    EXPECT_TRUE(colourRuns(sliced) == colourRuns(whole)) << "each character's colour";
  }
  void appendThen(OutputPane& pane) { pane.appendLog(GetParam().then, Qt::red, Qt::white, GetParam().paused); }

  OutputPane whole, sliced;
};

TEST_P(SlicedAppend, LeavesThePaneAsOneAppendDoesAndTheNextAppendComesAfterIt) {
  const SlicedCase& c = GetParam();
  // appendSlice returns true while text is still left, so the loop counts the calls that left some
  // behind.
  sliced.beginAppend(c.text, Qt::blue, Qt::white, c.passedOver);
  int slicesLeft = 0;
  while (sliced.appendSlice(c.slice, c.paused)) ++slicesLeft;
  // Only a text longer than one slice must have needed more than one call. A shorter text may
  // finish on the first call.
  if (c.text.size() > c.slice) EXPECT_GT(slicesLeft, 0) << "it went in slices";
  expectSame("after the last slice");
  appendThen(whole);
  appendThen(sliced);
  expectSame("after the next append");
}

TEST_P(SlicedAppend, AnAppendBeforeTheLastSliceMakesTheRestFirst) {
  const SlicedCase& c = GetParam();
  // Just one slice goes in. The append that follows must put the rest of the text in first, so the
  // pane still matches `whole`.
  sliced.beginAppend(c.text, Qt::blue, Qt::white, c.passedOver);
  sliced.appendSlice(c.slice, c.paused);
  appendThen(whole);
  appendThen(sliced);
  expectSame("after the next append");
}

// A character outside the Basic Multilingual Plane takes two UTF-16 units, so slices of 2 can end
// between its halves.
const QString kEmoji = QString::fromUtf8("\xF0\x9F\x98\x80");

INSTANTIATE_TEST_SUITE_P(
    Cases, SlicedAppend,
    testing::Values(
        SlicedCase{"a few characters a slice at a time", "abc\n", nullptr, "line one\r\nline two\r\n", {}, 1, false,
                   "next\n"},
        SlicedCase{"a CR LF whose halves fall in two slices and a CR held for the next append", "", nullptr,
                   "ab\r\ncd\r\nef\r", {}, 3, false, "\ngh\r\n"},
        SlicedCase{"a surrogate pair across a slice's end", "x", nullptr, "a" + kEmoji + kEmoji + "b" + kEmoji, {}, 2,
                   false, kEmoji},
        SlicedCase{"the bound cuts the pane in the first slice", numberedLines(9000), nullptr, numberedLines(3000, "\r\n"),
                   {}, kSliceCharacters, false, "after\n"},
        SlicedCase{"a backlog larger than the pane, with output passed over before it", "older\n", nullptr,
                   numberedLines(25000, "\r\n"), {true, 500}, kSliceCharacters, false, "after\n"},
        SlicedCase{"paused, a selection lying partly in the cut", numberedLines(9001),
                   [](OutputPane& pane) {
                     // Picks a selection from character 150000 to 250000 inside the 900100
                     // characters already in the pane.
                     QTextCursor selection(pane.document());
                     selection.setPosition(150000);
                     selection.setPosition(250000, QTextCursor::KeepAnchor);
                     pane.setTextCursor(selection);
                   },
                   numberedLines(500), {}, 10000, true, "after\n"},
        SlicedCase{"paused, the reader scrolled up", numberedLines(9001),
                   [](OutputPane& pane) { pane.verticalScrollBar()->setValue(5000); }, numberedLines(2500), {},
                   kSliceCharacters, true, "after\n"},
        SlicedCase{"a text the joiner leaves empty", "abc", nullptr, "\r", {}, 1, false, "\n"}),
    [](const testing::TestParamInfo<SlicedCase>& info) {
      // Turns the case's description into a valid gtest name by replacing each run of other
      // characters with one underscore, e.g. "a CR LF" becomes "a_CR_LF".
      QString name = QString::fromLatin1(info.param.name);
      name.replace(QRegularExpression("[^A-Za-z0-9]+"), "_");
      return name.toStdString();
    });

TEST(SlicedAppendCleared, AClearedPaneDropsTheSlicesLeftAndTakesTheNextAppendAfresh) {
  OutputPane pane;
  // The flood ends in a lone CR, which the pane may hold back in case the next append starts with
  // LF.
  pane.beginAppend(numberedLines(2000, "\r\n") + "\r", Qt::blue, Qt::white);
  // After the first 1000 characters more text must remain, so the clear happens mid-append.
  ASSERT_TRUE(pane.appendSlice(1000, false));
  pane.clearPane();
  EXPECT_FALSE(pane.appending());
  EXPECT_EQ(pane.length(), 0);
  EXPECT_FALSE(pane.appendSlice(1000, false));
  pane.appendLog("\nnext", Qt::black, Qt::white, false);
  // If the dropped CR were still held, it would pair with this LF and change the text.
  EXPECT_EQ(pane.toPlainText(), "\nnext") << "no CR held from the dropped text";
}

// Tailwick following a log on the test server that floods.
class PaneFloodTest : public test::RemoteTest {
protected:
  void SetUp() override {
    RemoteTest::SetUp();
    // Without a test server the test is skipped, and nothing is stored.
    if (IsSkipped()) return;
    test::storeConnectionTo(endpoint());
  }
  void TearDown() override {
    // The window, and the client it owns, is destroyed before the base class tears down the remote
    // test.
    window.reset();
    RemoteTest::TearDown();
  }
  void follow(const QString& log) {
    window = std::make_unique<frmSSHDebug>(log.toUtf8());
    // The form must hide itself within kHangMs once shown. The check fails if it needs input from
    // the test.
    seam->answerForm([](QWidget* form) {
      form->show();
      EXPECT_TRUE(test::waitFor([form] { return !form->isVisible(); }, test::kHangMs)) << "the dialog must confirm itself";
    });
    seam->answerMessage(Answer::Yes);
    window->Form_Load();
    // Following starts only if Form_Load left the window's client active.
    ASSERT_TRUE(window->Client().isActive());
  }
  OutputPane& pane() { return *window->txtOutput(); }

  test::ScopedScriptedInteraction seam;
  std::unique_ptr<frmSSHDebug> window;
};

TEST_F(PaneFloodTest, AFloodGoesIntoThePaneASliceAnEditAndEndsWithItsLastLine) {
  const QString log = kServerLogFolder + "tailwick_pane_flood.log";
  {
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("ready\n");
  }
  follow(log);
  ASSERT_TRUE(test::waitFor([&] { return pane().toPlainText().contains("ready\n"); }, test::kHangMs));
  // Lines from before the flood are counted here, so that later counts cover only the flood.
  const qint64 before = pane().linesReceived();

  // The most characters one edit of the pane inserted, and the edits that
  // inserted anything.
  qsizetype mostInserted = 0;
  int insertions = 0;
  // Every change to the document is seen, so the largest insertion covers all edits, whether made
  // in slices or not.
  QObject::connect(pane().document(), &QTextDocument::contentsChange, [&](int, int, int added) {
    mostInserted = std::max<qsizetype>(mostInserted, added);
    insertions += added > 0;
  });
  // Lines of 100 characters, twenty times what the pane holds, as fast as
  // the server writes them.
  constexpr int kLines = 200000;
  QProcess writer;
  // `sh -c` takes the log as $0 and the count as $1. Each awk line is "line", a 7-digit number and
  // 87 zeros: 100 characters plus the newline.
  writer.start("sh", {"-c", "awk -v n=\"$1\" 'BEGIN { for (i = 1; i <= n; i++) printf \"line %07d %087d\\n\", i, 0 }' >> \"$0\"",
                      log, QString::number(kLines)});
  // The whole flood is on the server before the test starts waiting for the pane to receive it.
  ASSERT_TRUE(writer.waitForFinished(60000));
  ASSERT_TRUE(test::waitFor([&] { return pane().linesReceived() - before >= kLines; }, 60000))
      << pane().linesReceived() - before;

  // The extra character allows for a slice that ends after the first half of a surrogate pair.
  EXPECT_LE(mostInserted, kSliceCharacters + 1) << "no edit inserts more than a slice (a surrogate pair's half more)";
  EXPECT_GT(insertions, 1);
  EXPECT_EQ(pane().linesReceived() - before, kLines);
  EXPECT_FALSE(pane().appending());
  EXPECT_TRUE(pane().toPlainText().endsWith(QString("line %1 %2\n").arg(kLines, 7, 10, QChar('0')).arg(0, 87, 10, QChar('0'))));
  // The selection ends at the pane's last character.
  EXPECT_EQ(pane().textCursor().selectionEnd(), pane().length()) << "the last character selected and in view";
}

}  // namespace
