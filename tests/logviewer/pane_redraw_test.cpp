// What an append has the pane draw again: a few lines that come after a
// rest cost the drawing of the lines they touched, not of the whole pane;
// an append that moves the pane's lines has it drawn whole. Either way the
// window then shows what a fresh drawing of it shows.
#include "logviewer/OutputBound.h"
#include "logviewer/OutputPane.h"
#include "remote/testserver_env.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPixmap>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

using namespace vxa;
using namespace vxa::tailwick;

namespace {

QString lines(int count, const QString& end = "\n") {
  QString text;
  for (int i = 0; i < count; ++i) text += QString("line %1 of the log").arg(i).leftJustified(60, '.') + end;
  return text;
}

// Where a widget was drawn since it was last asked.
class DrawnArea : public QObject {
public:
  explicit DrawnArea(QWidget* widget) { widget->installEventFilter(this); }
  QRegion take() { return std::exchange(drawn_, QRegion()); }

protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) drawn_ += static_cast<QPaintEvent*>(event)->region();
    return false;
  }

private:
  QRegion drawn_;
};

struct RedrawCase {
  const char* name;
  QString before;
  bool paused;
  QString text;
  bool wholePane;  // otherwise at most a few lines
};

std::ostream& operator<<(std::ostream& out, const RedrawCase& c) { return out << c.name; }

class PaneRedraw : public testing::TestWithParam<RedrawCase> {
protected:
  void SetUp() override {
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(pane);
    window.resize(700, 500);
    window.show();
    ASSERT_TRUE(test::waitFor([&] { return window.windowHandle()->isExposed(); }, 10000));
    pane->appendLog(GetParam().before, Qt::black, Qt::white, false);
    if (GetParam().paused) pane->verticalScrollBar()->setValue(0);
    // The scroll bars coming have the pane drawn whole once more, a turn
    // later: what the append draws is counted from a pane at rest.
    DrawnArea settling(pane->viewport());
    for (int quietTurns = 0, turns = 0; quietTurns < 3 && turns < 100; ++turns) {
      QApplication::processEvents();
      quietTurns = settling.take().isEmpty() ? quietTurns + 1 : 0;
    }
  }

  QWidget window;
  OutputPane* pane = new OutputPane;
};

TEST_P(PaneRedraw, DrawsWhatTheAppendTouchedAndTheWindowShowsThePaneAsItIs) {
  const RedrawCase& c = GetParam();
  DrawnArea drawn(pane->viewport());
  drawn.take();
  const qint64 linesBefore = pane->linesReceived();
  pane->appendLog(c.text, Qt::blue, Qt::white, c.paused);
  pane->paintNow();
  ASSERT_EQ(pane->linesReceived() - linesBefore, c.text.count('\n'));

  const QRect area = drawn.take().boundingRect();
  if (c.wholePane) {
    EXPECT_EQ(area, pane->viewport()->rect()) << "the pane's lines moved: all of it is drawn";
  } else {
    // The appended lines, the one below them where the caret goes, the line
    // whose selection moved, and the pane's margin.
    const int most = int(c.text.count('\n') + 4) * pane->fontMetrics().lineSpacing();
    EXPECT_LE(area.height(), most) << "drawn: " << area.height() << " pixels high";
  }
  // What the window shows is what it holds, nothing stale, nothing missing.
  const QImage shown = window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
  const QImage fresh = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(shown.size(), fresh.size());
  EXPECT_TRUE(shown == fresh) << "the window shows what a fresh drawing of it shows";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PaneRedraw,
    testing::Values(
        RedrawCase{"a line after a rest, the pane not full", lines(3), false, "the next line\n", false},
        RedrawCase{"a line after a rest, the pane full and following its end", lines(200), false, "the next line\n",
                   false},
        RedrawCase{"a piece of a line, the pane following its end", lines(200), false, "half a line", false},
        RedrawCase{"two lines, the pane full and following its end", lines(200), false, "one\ntwo\n", false},
        RedrawCase{"paused, the reader at the top", lines(200), true, "the next line\n", false},
        RedrawCase{"a burst of lines", lines(3), false, lines(500), true},
        RedrawCase{"an append that makes the bound cut the pane's front", lines(kPaneLimit / 61 + 1), false,
                   "the next line\n", true}),
    [](const testing::TestParamInfo<RedrawCase>& info) {
      QString name = QString::fromLatin1(info.param.name);
      name.replace(QRegularExpression("[^A-Za-z0-9]+"), "_");
      return name.toStdString();
    });

}  // namespace
