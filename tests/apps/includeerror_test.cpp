// A conversation whose only compile error lies in its include, opened
// against the test server: no extra tab is open then, and the first jump
// from the message shows the include at the message's line.
#include "apps/quindlefixture.h"
#include "compile/ErrorGrid.h"
#include "editor/EditorTabStrip.h"
#include "mainwindow/Form1.h"
#include "platform/codeeditor.h"
#include "platform/grid.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <gtest/gtest.h>

using namespace vxa;

namespace {

const QString kScript = test::kTui + "IncludeError.vxa";
const QString kInclude = test::kTui + "IncludeError.vxh";

// The shared header with one transition to a state nobody defines.
const QByteArray kBrokenHeader =
    "// States shared by the test's conversation.\n"
    "\n"
    "Goodbye = PlayPhrase\n"
    "{\n"
    "    next = Default, Hangup\n"
    "    next = Busy, NoSuchState\n"
    "}\n"
    "\n"
    "Hangup = Disconnect\n"
    "{\n"
    "}\n"
    "\n"
    "TransferToAgent = Transfer\n"
    "{\n"
    "    next = Success, NULL\n"
    "}\n";

class IncludeErrorTest : public test::OwnScriptAppTest {
protected:
  IncludeErrorTest() : OwnScriptAppTest(kScript) {}
  void SetUp() override {
    OwnScriptAppTest::SetUp();
    if (IsSkipped()) return;
    QByteArray script = original;
    script.replace("#include \"MainMenu.vxh\"", "#include \"IncludeError.vxh\"");
    ASSERT_TRUE(test::writeServerFile(kScript, script));
    ASSERT_TRUE(test::writeServerFile(kInclude, kBrokenHeader));
  }
  void TearDown() override {
    if (!IsSkipped()) test::removeServerFile(kInclude);
    OwnScriptAppTest::TearDown();
  }
};

// A left click at a point of a widget's viewport: press and release.
void clickAt(QWidget& viewport, QPoint at) {
  const QPointF local(at), global = viewport.mapToGlobal(local);
  const auto send = [&](QEvent::Type type, Qt::MouseButtons held) {
    QMouseEvent event(type, local, global, Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(&viewport, &event);
  };
  send(QEvent::MouseButtonPress, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, Qt::NoButton);
}

}  // namespace

TEST_F(IncludeErrorTest, TheFirstJumpFromTheMessageShowsTheIncludeAtItsLine) {
  startAndOpen(kScript);
  Form1& form = form1();
  Grid& grid = *form.findChild<Grid*>("gridError");
  ASSERT_FALSE(grid.isHidden());
  ASSERT_EQ(grid.rows(), 1);
  ASSERT_EQ(grid.text(0, errorgrid::kFileName), kInclude);
  ASSERT_EQ(grid.text(0, errorgrid::kLineNumber), "5");
  ASSERT_EQ(tabs().tabCount(), 1);
  ASSERT_EQ(tabs().selectedTab(), 1);
  ASSERT_EQ(grid.row(), 0);

  // A click on the message's current cell jumps once.
  clickAt(*grid.viewport(), grid.visualRect(grid.model()->index(0, grid.col())).center());

  ASSERT_EQ(tabs().tabCount(), 2);
  EXPECT_EQ(tabs().caption(tabs().selectedTab()), "IncludeError.vxh");
  auto* shown = qobject_cast<CodeEditor*>(tabs().editor(tabs().selectedTab()));
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(shown->isVisible());
  EXPECT_FALSE(form.findChild<CodeEditor*>("CodeMaxVXA")->isVisible());
  EXPECT_EQ(shown->selection().startLine, 5);
  EXPECT_EQ(shown->lineText(5).trimmed(), "next = Busy, NoSuchState");
  EXPECT_EQ(form.findChild<QLabel*>("LineCol")->text(), "Ln 5, Col 0");
  EXPECT_EQ(form.findChild<QLabel*>("FullPath")->text(), kInclude);
  EXPECT_TRUE(seam->messages().isEmpty()) << seam->messages().join("\n").toStdString();
}
