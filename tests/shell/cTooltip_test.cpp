// The tooltip wrapper: tools found by their control, texts, limits, and the
// tip the user sees when resting on a control.
#include "shell/cTooltip.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolTip>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace vxa;

namespace {

class TooltipTest : public testing::Test {
protected:
  void SetUp() override {
    form = std::make_unique<QWidget>();
    a = new QPushButton("a", form.get());
    b = new QPushButton("b", form.get());
    c = new QPushButton("c", form.get());
    ASSERT_TRUE(tip.Create(form.get()));
  }

  std::unique_ptr<QWidget> form;
  QPushButton *a = nullptr, *b = nullptr, *c = nullptr;
  cTooltip tip;
};

}  // namespace

TEST(TooltipWithoutWindow, EveryMemberIsInert) {
  cTooltip tip;
  QWidget w;
  EXPECT_EQ(tip.hWnd(), 0u);
  EXPECT_FALSE(tip.AddTool(&w, "x"));
  EXPECT_FALSE(tip.RemoveTool(&w));
  EXPECT_EQ(tip.ToolCount(), 0);
  EXPECT_EQ(tip.ToolText(&w), "");
  EXPECT_EQ(tip.MaxTipWidth(), 0);
  EXPECT_EQ(tip.DelayTime(cTooltip::Initial), 0);
  EXPECT_FALSE(tip.BackColor().isValid());
}

TEST_F(TooltipTest, CreateTwiceKeepsOneWindow) {
  quintptr first = tip.hWnd();
  EXPECT_NE(first, 0u);
  EXPECT_TRUE(tip.Create(form.get()));
  EXPECT_EQ(tip.hWnd(), first);
}

TEST_F(TooltipTest, ToolsAreFoundByTheirControl) {
  EXPECT_TRUE(tip.AddTool(a));
  EXPECT_TRUE(tip.AddTool(b));
  EXPECT_TRUE(tip.AddTool(c, "given"));
  EXPECT_EQ(tip.ToolText(a), "Tool1");
  EXPECT_EQ(tip.ToolText(b), "Tool2");
  EXPECT_EQ(tip.ToolText(c), "given");

  // A second tool for the same control is refused and changes nothing.
  EXPECT_FALSE(tip.AddTool(a, "other"));
  EXPECT_EQ(tip.ToolText(a), "Tool1");
  EXPECT_EQ(tip.ToolCount(), 3);

  // After a removal the next default name counts from the current number of
  // tools, which may repeat a name in use.
  EXPECT_TRUE(tip.RemoveTool(a));
  EXPECT_FALSE(tip.RemoveTool(a));
  auto* d = new QPushButton("d", form.get());
  EXPECT_TRUE(tip.AddTool(d));
  EXPECT_EQ(tip.ToolText(d), "Tool3");
  EXPECT_EQ(tip.ToolText(c), "given");

  // A control without a tool reads "" and setting its text does nothing.
  EXPECT_EQ(tip.ToolText(a), "");
  tip.setToolText(a, "ignored");
  EXPECT_EQ(tip.ToolText(a), "");
  EXPECT_EQ(tip.ToolCount(), 3);

  // Texts longer than any given before come back whole.
  QString longText(900, 'w');
  tip.setToolText(b, longText);
  EXPECT_EQ(tip.ToolText(b), longText);

  // A control that is destroyed loses its tool.
  delete d;
  EXPECT_EQ(tip.ToolCount(), 2);
}

TEST_F(TooltipTest, LimitsDelaysAndMargins) {
  EXPECT_EQ(tip.MaxTipWidth(), -1);
  tip.setMaxTipWidth(400);
  EXPECT_EQ(tip.MaxTipWidth(), 400);
  tip.setMaxTipWidth(0);
  EXPECT_EQ(tip.MaxTipWidth(), -1);
  tip.setMaxTipWidth(-20);
  EXPECT_EQ(tip.MaxTipWidth(), -1);

  tip.setMargin(cTooltip::MarginTop, 6);
  tip.setMargin(4, 9);
  EXPECT_EQ(tip.Margin(4), 0);
  for (int side = 0; side < 4; ++side) EXPECT_EQ(tip.Margin(side), side == 1 ? 6 : 0);

  tip.setDelayTime(cTooltip::Automatic, 1000);
  EXPECT_EQ(tip.DelayTime(cTooltip::Initial), 1000);
  EXPECT_EQ(tip.DelayTime(cTooltip::Reshow), 200);
  EXPECT_EQ(tip.DelayTime(cTooltip::AutoPop), 10000);
  tip.setDelayTime(cTooltip::Initial + 4, 300);  // only the two low bits count
  EXPECT_EQ(tip.DelayTime(cTooltip::Initial), 300);
}

TEST_F(TooltipTest, TheTipWindowTakesTheColoursMarginsAndWidthLimit) {
  auto* window = form->findChild<QLabel*>();
  ASSERT_NE(window, nullptr);
  // Until told otherwise the tip looks like the desktop's own tooltips.
  EXPECT_EQ(window->palette().color(QPalette::Window), QToolTip::palette().color(QPalette::ToolTipBase));
  EXPECT_EQ(window->palette().color(QPalette::WindowText), QToolTip::palette().color(QPalette::ToolTipText));

  tip.setBackColor(QColor(255, 255, 0));
  tip.setForeColor(QColor(0, 0, 128));
  EXPECT_EQ(window->palette().color(QPalette::Window), QColor(255, 255, 0));
  EXPECT_EQ(window->palette().color(QPalette::WindowText), QColor(0, 0, 128));

  const QMargins before = window->contentsMargins();
  tip.setMargin(cTooltip::MarginTop, 6);
  EXPECT_EQ(window->contentsMargins() - before, QMargins(0, 6, 0, 0));

  // A long text stays on one line until a width limit makes it wrap.
  QStringList words;
  for (int i = 0; i < 60; ++i) words << QStringLiteral("word%1").arg(i);
  ASSERT_TRUE(tip.AddTool(a, words.join(' ')));
  tip.setDelayTime(cTooltip::Initial, 0);
  QPointF local(5, 5);
  QMouseEvent move(QEvent::MouseMove, local, a->mapToGlobal(local), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  form->show();
  QApplication::sendEvent(a, &move);
  QApplication::processEvents();
  ASSERT_TRUE(tip.tipVisible());
  const QSize oneLine = window->size();
  EXPECT_GT(oneLine.width(), 400);

  tip.setMaxTipWidth(400);
  const QMargins m = window->contentsMargins();
  EXPECT_LE(window->width(), 400 + m.left() + m.right() + 2 * window->frameWidth() + 1);
  EXPECT_GT(window->height(), oneLine.height());
}

TEST_F(TooltipTest, RestingOnAControlShowsItsTextAndFollowsChanges) {
  auto* editor = new QPlainTextEdit(form.get());
  form->resize(400, 300);
  editor->setGeometry(0, 0, 300, 200);
  form->show();
  tip.setDelayTime(cTooltip::Initial, 0);
  tip.setDelayTime(cTooltip::Reshow, 0);
  tip.setMaxTipWidth(400);
  ASSERT_TRUE(tip.AddTool(editor, "macro value"));

  // Mouse events reach the editor's viewport, where the tool listens.
  QWidget* viewport = editor->viewport();
  QPointF local(20, 20);
  QMouseEvent move(QEvent::MouseMove, local, viewport->mapToGlobal(local), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(viewport, &move);
  QApplication::processEvents();
  ASSERT_TRUE(tip.tipVisible());
  EXPECT_EQ(tip.shownText(), "macro value");

  // A new text shows at once; an empty one takes the tip away.
  tip.setToolText(editor, "other");
  EXPECT_EQ(tip.shownText(), "other");
  tip.setToolText(editor, "");
  EXPECT_FALSE(tip.tipVisible());

  // A press hides it; an empty text never shows one.
  tip.setToolText(editor, "again");
  QApplication::sendEvent(viewport, &move);
  QApplication::processEvents();
  EXPECT_TRUE(tip.tipVisible());
  QMouseEvent press(QEvent::MouseButtonPress, local, viewport->mapToGlobal(local), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &press);
  EXPECT_FALSE(tip.tipVisible());
}
