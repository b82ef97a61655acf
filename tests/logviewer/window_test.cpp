// The main window offscreen, without a session: the pane's appends, bound
// and pause, copying and highlighting, the View menu's commands when nothing
// is connected, the settings across runs and the colour options.
#include "logviewer/OutputPane.h"
#include "logviewer/PendingOutput.h"
#include "logviewer/TailwickSettings.h"
#include "logviewer/frmOptions.h"
#include "logviewer/frmSSHDebug.h"
#include "logviewer/tailwicknotices.h"
#include "platform/forms.h"
#include "platform/profile.h"
#include "platform/windowplace.h"
#include "platform/sshclient.h"
#include "remote/testserver_env.h"
#include "shell/InterfaceFont.h"
#include "support/cuttexts.h"
#include "support/screensize.h"
#include "support/scriptedinteraction.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFrame>
#include <QGuiApplication>
#include <QScreen>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <gtest/gtest.h>

using namespace vxa;
using namespace vxa::tailwick;

namespace {

// A hundred characters a line.
QString lines(int count, QChar fill = 'x') {
  QString text;
  text.reserve(count * 100);
  for (int i = 0; i < count; ++i) text += QString(99, fill) + '\n';
  return text;
}

QString settingsFile() { return qEnvironmentVariable("VXA_REGISTRY_DIR") + "/Tailwick.ini"; }

class TailwickWindowTest : public testing::Test {
protected:
  void SetUp() override {
    QFile::remove(settingsFile());
    window = std::make_unique<frmSSHDebug>();
    window->resize(800, 600);
    window->show();
  }
  void TearDown() override { window.reset(); }

  OutputPane& pane() { return *window->txtOutput(); }
  QAction* action(const char* name) { return window->findChild<QAction*>(name); }
  QColor colourAt(int position) {
    QTextCursor cursor(pane().document());
    cursor.setPosition(position + 1);
    return cursor.charFormat().foreground().color();
  }

  test::ScopedScriptedInteraction seam;
  std::unique_ptr<frmSSHDebug> window;
};

TEST_F(TailwickWindowTest, AnEmptyTextChangesNothingNotEvenTheBackground) {
  window->lBackColor = 255;
  window->myLog("");
  EXPECT_EQ(pane().length(), 0);
  EXPECT_NE(pane().palette().color(QPalette::Base), QColor(Qt::red));
  window->myLog("a");
  EXPECT_EQ(pane().palette().color(QPalette::Base), QColor(Qt::red));
}

TEST_F(TailwickWindowTest, TextIsAppendedAsPlainTextInTheTextColour) {
  window->lForeColor = 0x00FF0000;  // blue
  window->myLog("<b>not bold</b>\r\n&amp;");
  EXPECT_EQ(pane().toPlainText(), "<b>not bold</b>\n&amp;");
  EXPECT_EQ(colourAt(0), QColor(Qt::blue));
  // Not paused: the last character is selected and in view.
  EXPECT_EQ(pane().textCursor().selectedText(), ";");
  EXPECT_EQ(pane().verticalScrollBar()->value(), pane().verticalScrollBar()->maximum());
}

TEST_F(TailwickWindowTest, PaneIsCutOnlyWhenItHoldsMoreThanTheLimit) {
  window->myLog(lines(9000));
  ASSERT_EQ(pane().length(), 900000);
  window->myLog("y");
  EXPECT_EQ(pane().length(), 900001);
  window->myLog("z");
  EXPECT_EQ(pane().length(), 700002);
  EXPECT_TRUE(pane().toPlainText().endsWith("yz"));
  EXPECT_EQ(pane().linesReceived(), 9000);
}

TEST_F(TailwickWindowTest, BacklogBiggerThanThePaneLeavesOnlyItsNewestLines) {
  window->myLog("older text\n");
  QString backlog;
  for (int i = 0; i < 30000; ++i) backlog += QString("line %1").arg(i, 5, 10, QChar('0')).leftJustified(99, '.') + "\r\n";
  window->myLog(backlog);
  const QString shown = pane().toPlainText();
  EXPECT_LE(pane().length(), kPaneLimit + kPaneCutLength);
  EXPECT_GT(pane().length(), kPaneLimit - kPaneCutLength);
  EXPECT_FALSE(shown.contains("older text"));
  // The newest text, in order, none missing up to the last line.
  QString all = "older text\n" + backlog;
  all.replace("\r\n", "\n");
  EXPECT_TRUE(all.endsWith(shown));
  EXPECT_TRUE(shown.endsWith("line 29999" + QString(89, '.') + '\n'));
  EXPECT_EQ(pane().linesReceived(), 30001);
  EXPECT_EQ(pane().textCursor().selectionEnd(), pane().length());
}

TEST_F(TailwickWindowTest, OutputPassedOverBeforeAnUpdateStillCountsItsLines) {
  // More than the output waiting for the pane keeps: its front is passed
  // over before the pane sees it.
  PendingOutput pending;
  QByteArray flood;
  for (int i = 0; i < 100000; ++i) flood += QByteArray("line ") + QByteArray::number(i).rightJustified(94, '.') + "\r\n";
  pending.append(flood);
  const ReceivedText taken = pending.take();
  ASSERT_TRUE(taken.passedOver.any);
  pane().appendLog(taken.text, Qt::black, Qt::white, false, taken.passedOver);
  EXPECT_EQ(pane().linesReceived(), 100000);
  EXPECT_LE(pane().length(), kPaneLimit + kPaneCutLength);
  EXPECT_GT(pane().length(), kPaneLimit - kPaneCutLength);
  QString all = QString::fromLatin1(flood);
  all.replace("\r\n", "\n");
  EXPECT_TRUE(all.endsWith(pane().toPlainText()));
}

TEST_F(TailwickWindowTest, PausedReaderStaysOnTheSameLineWhenTheBoundCuts) {
  QString text;
  for (int i = 0; i < 9001; ++i) text += QString("line %1").arg(i, 5, 10, QChar('0')).leftJustified(99, '.') + '\n';
  window->myLog(text);
  window->mnuPauseAll_Click();
  ASSERT_TRUE(window->paused());
  pane().verticalScrollBar()->setValue(5000);
  const QString topLine = pane().document()->findBlock(pane().firstVisibleCharIndex()).text();
  ASSERT_TRUE(topLine.startsWith("line 05000")) << topLine.toStdString();

  window->myLog("more\n");  // the pane holds more than the limit: 200000 characters go
  EXPECT_EQ(pane().document()->findBlock(pane().firstVisibleCharIndex()).text(), topLine);
  EXPECT_EQ(pane().firstVisibleCharIndex(), 5000 * 100 - 200000);

  // Resumed, the next append shows the end again.
  window->mnuPauseAll_Click();
  window->myLog("end");
  EXPECT_EQ(pane().textCursor().selectedText(), "d");
}

TEST_F(TailwickWindowTest, PausedSelectionIsKeptOnlyWhenLongerThanOneCharacter) {
  window->myLog("abcdef\n");
  window->mnuPauseAll_Click();
  struct Case { int length; QString kept; };
  for (const Case& c : {Case{1, ""}, Case{2, "bc"}}) {
    QTextCursor cursor(pane().document());
    cursor.setPosition(1);
    cursor.setPosition(1 + c.length, QTextCursor::KeepAnchor);
    pane().setTextCursor(cursor);
    window->myLog("more\n");
    EXPECT_EQ(pane().textCursor().selectedText(), c.kept) << c.length;
  }
}

TEST_F(TailwickWindowTest, CopyAndHighlightNeedASelection) {
  QApplication::clipboard()->setText("before");
  window->mnuSelectAll_Click();
  EXPECT_EQ(QApplication::clipboard()->text(), "") << "copy all of an empty pane leaves the clipboard empty";

  window->myLog("one two\nthree");
  pane().setTextCursor(QTextCursor(pane().document()));  // nothing selected
  seam->answerMessage(Answer::OK, "No text selected");
  window->mnuCopy_Click();
  seam->answerMessage(Answer::OK, "No text selected");
  window->mnuSetColor_Click();

  window->lHighlightColor = 0x0000FF00;  // green
  QTextCursor word(pane().document());
  word.setPosition(4);
  word.setPosition(13, QTextCursor::KeepAnchor);
  pane().setTextCursor(word);
  window->mnuCopy_Click();
  EXPECT_EQ(QApplication::clipboard()->text(), "two\nthree");
  window->mnuSetColor_Click();
  EXPECT_EQ(colourAt(4), QColor(Qt::green));
  EXPECT_EQ(colourAt(0), QColor(Qt::black));
  window->mnuSelectAll_Click();
  EXPECT_EQ(QApplication::clipboard()->text(), "one two\nthree");
}

TEST_F(TailwickWindowTest, PopupEnablesSelectionCommandsOnlyWithASelection) {
  window->myLog("abc");
  pane().setTextCursor(QTextCursor(pane().document()));
  window->mnuPauseAll_Click();
  window->txtOutput_MouseDown(QPoint(10, 10));
  EXPECT_FALSE(action("mnuPopupCopySelectedText")->isEnabled());
  EXPECT_FALSE(action("mnuPopupSelectColorOfSelectedText")->isEnabled());
  EXPECT_TRUE(action("mnuPopupPauseAutoScrolling")->isChecked());
  window->mnuPopup()->hide();

  window->mnuPauseAll_Click();
  pane().selectAll();
  window->txtOutput_MouseDown(QPoint(10, 10));
  EXPECT_TRUE(action("mnuPopupCopySelectedText")->isEnabled());
  EXPECT_FALSE(action("mnuPopupPauseAutoScrolling")->isChecked());
  window->mnuPopup()->hide();
}

// The news of each lost connection is a line of its own, also when the
// session drops again before anything else came, and what the next session
// shows starts below it.
TEST_F(TailwickWindowTest, EachConnectionClosedIsALineOfItsOwn) {
  window->myLog("a line without its end");
  emit window->Client().closed("Socket error");
  emit window->Client().closed("Socket error");
  window->myLog("[root@h ~]# ");
  EXPECT_EQ(pane().toPlainText(),
            "a line without its end\nConnection closed. Socket error\nConnection closed. Socket error\n[root@h ~]# ");
}

TEST_F(TailwickWindowTest, ViewItemWithoutSessionStillMovesTheCheckAndReportsTheFailedSends) {
  window->myLog("old text");
  seam->answerMessage(Answer::OK, test::noSessionNotice("mnu_out_OSSserver_Click"));
  seam->answerMessage(Answer::OK, test::noSessionNotice("SendBtn_Click"));
  action("mnu_out_OSSserver")->trigger();
  EXPECT_FALSE(window->viewItem(0)->isChecked());
  EXPECT_TRUE(window->viewItem(1)->isChecked());
  EXPECT_EQ(window->txtInput()->text(), "tail -f /var/opt/quarnel/sombreline/log/out_OSSserver.txt");
  EXPECT_TRUE(window->windowTitle().endsWith("]:/var/opt/quarnel/sombreline/log/out_OSSserver.txt"));
  EXPECT_EQ(pane().length(), 0);
  EXPECT_FALSE(action("mnu_diag_MTA")->isEnabled());
}

TEST_F(TailwickWindowTest, CommandLinePathIsFollowedButReloadFollowsTheCheckedItem) {
  seam->setAcknowledgeNotices(true);
  window = std::make_unique<frmSSHDebug>("/var/log/my app.log");
  window->Launch();
  EXPECT_EQ(window->txtInput()->text(), "tail -f -- '/var/log/my app.log'");
  EXPECT_TRUE(window->windowTitle().endsWith("]: /var/log/my app.log"));
  EXPECT_TRUE(window->viewItem(0)->isChecked());
  window->mnuReload_Click();
  EXPECT_EQ(window->txtInput()->text(), "tail -f /var/opt/quarnel/sombreline/log/out_TlCsMgr.txt");
}

TEST_F(TailwickWindowTest, CommandLinePathWithControlCharacterIsRefused) {
  window = std::make_unique<frmSSHDebug>("/var/log/x\n; reboot");
  seam->answerMessage(Answer::OK, "Error 5 (" + test::controlCharacterRefusal("/var/log/x^J; reboot") +
                                      ") in procedure Launch of Form frmSSHDebug");
  window->Launch();
  EXPECT_EQ(window->txtInput()->text(), "");
  EXPECT_EQ(window->windowTitle(), "Tailwick");
}

TEST_F(TailwickWindowTest, FirstRunSettingsAndTheirRoundTrip) {
  window->LoadSettings();
  const TwipsRect place = outerGeometryTwips(window.get());
  // Twips become whole pixels: within one pixel.
  EXPECT_NEAR(place.top, 1000, kTwipsPerPixel);
  EXPECT_NEAR(place.width, 10000, kTwipsPerPixel);
  EXPECT_NEAR(place.height, 8500, kTwipsPerPixel);
  EXPECT_FALSE(action("mnuAlwaysOnTop")->isChecked());
  EXPECT_EQ(window->lForeColor, 0);
  EXPECT_EQ(window->lBackColor, 16777215);
  EXPECT_EQ(window->lHighlightColor, 255);

  window->lForeColor = 0x123456;
  window->mnuAlwaysOnTop_Click();
  EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(window->isVisible());
  window->SaveSettings();
  EXPECT_EQ(GetSetting("Tailwick", "Settings", "TopMost"), "True");
  EXPECT_EQ(GetSetting("Tailwick", "Settings", "ForeColor"), QString::number(0x123456));

  frmSSHDebug next;
  next.LoadSettings();
  EXPECT_TRUE(next.findChild<QAction*>("mnuAlwaysOnTop")->isChecked());
  EXPECT_TRUE(next.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(next.lForeColor, 0x123456);
  EXPECT_EQ(outerGeometryTwips(&next).width, outerGeometryTwips(window.get()).width);
}

// The stored place is the window's outer rectangle, frame included: four
// starts and exits in a row leave it as it was.
TEST_F(TailwickWindowTest, FourStartsInARowKeepTheStoredOuterPlace) {
  const std::pair<const char*, const char*> place[] = {{"Left", "1500"}, {"Top", "900"}, {"Width", "9000"}, {"Height", "6000"}};
  for (const auto& [name, twips] : place) SaveSetting("Tailwick", "Settings", name, twips);
  for (int start = 1; start <= 4; ++start) {
    frmSSHDebug next;
    next.LoadSettings();
    next.show();
    QApplication::processEvents();
    ASSERT_NE(next.frameGeometry(), next.geometry()) << "the platform frames no window";
    EXPECT_EQ(next.frameGeometry(), QRect(100, 60, 600, 400)) << "start " << start;
    next.SaveSettings();
    for (const auto& [name, twips] : place) EXPECT_EQ(GetSetting("Tailwick", "Settings", name), twips) << name;
  }
}

// Values out of range fall back to the first run's; a place off the screen
// comes back on it. The platform's screen is 800 x 800.
TEST_F(TailwickWindowTest, StoredValuesOutOfRangeComeBackOnTheScreen) {
  struct Case {
    const char* what;
    const char *left, *top, *width, *height;
    QRect expected;
  } cases[] = {
      {"hostile width, height and left", "-90000", "900", "2000000000", "-5000", {0, 67, 667, 567}},
      {"a strip left on the right", "11250", "900", "9000", "6000", {200, 60, 600, 400}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::pair<const char*, const char*> place[] = {
        {"Left", c.left}, {"Top", c.top}, {"Width", c.width}, {"Height", c.height}};
    for (const auto& [name, value] : place) SaveSetting("Tailwick", "Settings", name, value);
    frmSSHDebug next;
    next.LoadSettings();
    next.show();
    QApplication::processEvents();
    EXPECT_EQ(next.frameGeometry(), c.expected);
  }
  EXPECT_TRUE(seam->messages().isEmpty()) << seam->messages().join("\n").toStdString();
}

// Each place value the window cannot use, on its own: no message (no box
// at start), the design size (667 x 567), the window on the screen. A size
// below the least the layout springs back to (460 x 167 inside) counts as
// none.
TEST_F(TailwickWindowTest, AStoredPlaceValueThatCannotBeUsedGivesTheDesignWithoutAMessage) {
  const char* const values[] = {"abc", "", "nan", "inf", "-inf", "1e309", "0x10", " 12 ", "12.5", "-300", "2147483648", "15"};
  const char* const keys[] = {"Left", "Top", "Width", "Height"};
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  const QSize stored(600, 400), design(667, 567);
  for (const char* key : keys) {
    for (const char* value : values) {
      SCOPED_TRACE(testing::Message() << key << "=" << value);
      const std::pair<const char*, const char*> place[] = {
          {"Left", "1500"}, {"Top", "900"}, {"Width", "9000"}, {"Height", "6000"}};
      for (const auto& [name, twips] : place) SaveSetting("Tailwick", "Settings", name, twips);
      SaveSetting("Tailwick", "Settings", key, value);
      frmSSHDebug next;
      next.LoadSettings();
      next.show();
      QApplication::processEvents();
      const QRect outer = next.frameGeometry();
      EXPECT_EQ(outer.size(), QSize(QString(key) == "Width" ? design.width() : stored.width(),
                                    QString(key) == "Height" ? design.height() : stored.height()));
      EXPECT_TRUE(area.contains(outer));
    }
  }
  // Just below and at the least outer size, the frame counted.
  QSize least;
  {
    frmSSHDebug shown;
    shown.LoadSettings();
    shown.show();
    QApplication::processEvents();
    least = leastOuterSize(&shown);
  }
  ASSERT_EQ(least, QSize(460, 167) + (window->frameGeometry().size() - window->size()));
  struct Case {
    int width, height;
    QSize expected;
  } sizes[] = {{least.width() - 1, 400, {667, 400}},
               {least.width(), 400, {least.width(), 400}},
               {600, least.height() - 1, {600, 567}},
               {600, least.height(), {600, least.height()}}};
  for (const Case& c : sizes) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    SaveSetting("Tailwick", "Settings", "Width", QString::number(c.width * 15));
    SaveSetting("Tailwick", "Settings", "Height", QString::number(c.height * 15));
    frmSSHDebug next;
    next.LoadSettings();
    next.show();
    QApplication::processEvents();
    EXPECT_EQ(next.frameGeometry().size(), c.expected);
  }
  EXPECT_TRUE(seam->messages().isEmpty()) << seam->messages().join("\n").toStdString();
}

TEST_F(TailwickWindowTest, ColourOptionsTakeEffectAsTheyAreChosen) {
  window->myLog("old");
  frmOptions options(*window);
  options.show();
  seam->answerColour(std::nullopt);
  options.findChild<QPushButton*>("cmdSetBackgroundColor")->click();
  EXPECT_EQ(window->lBackColor, 16777215);
  EXPECT_EQ(options.colorBackground()->palette().color(QPalette::Window), QColor(Qt::white));

  seam->answerColour(QColor(Qt::yellow));
  options.findChild<QPushButton*>("cmdSetBackgroundColor")->click();
  EXPECT_EQ(window->lBackColor, 0x0000FFFF);
  EXPECT_EQ(pane().palette().color(QPalette::Base), QColor(Qt::yellow)) << "at once";

  seam->answerColour(QColor(Qt::blue));
  options.findChild<QPushButton*>("cmdSetForegroundColor")->click();
  EXPECT_EQ(options.colorText()->palette().color(QPalette::Window), QColor(Qt::blue));
  window->myLog("new");
  EXPECT_EQ(colourAt(0), QColor(Qt::black)) << "text already shown keeps its colour";
  EXPECT_EQ(colourAt(3), QColor(Qt::blue));
  EXPECT_TRUE(seam->allAnswersUsed());
}

TEST_F(TailwickWindowTest, WindowSmallerThanItsLeastSizeSpringsBack) {
  window->resize(100, 50);
  QApplication::processEvents();
  EXPECT_EQ(window->width(), 460);
  EXPECT_EQ(window->height(), 167);
}

}  // namespace

// Every text its windows' controls carry shows whole in the interface font
// the program sets before its first window.
TEST(TailwickTexts, ShowWholeInTheInterfaceFont) {
  QFile::remove(settingsFile());
  test::ScopedScriptedInteraction seam;
  const QFont desktopFont = QApplication::font();
  applyInterfaceFont();
  {
    frmSSHDebug window;
    window.show();
    frmOptions options(window);
    options.show();
    for (QWidget* shown : std::initializer_list<QWidget*>{&window, &options})
      EXPECT_EQ(test::cutTexts(shown), QStringList{}) << shown->objectName().toStdString();
  }
  QApplication::setFont(desktopFont);
}

// On a 1024 x 768 screen, with nothing stored, the log viewer and each
// window it opens (Help, Options) lie wholly on the screen.
TEST_F(TailwickWindowTest, OnA1024By768ScreenEveryWindowOpensWhollyOnIt) {
  test::ScopedScreenSize small({1024, 768});
  frmSSHDebug fresh;
  fresh.LoadSettings();
  fresh.show();
  QApplication::processEvents();
  const QRect area = fresh.screen()->availableGeometry();
  ASSERT_EQ(area.size(), QSize(1024, 768));
  EXPECT_TRUE(area.contains(fresh.frameGeometry())) << "the main window";
  for (const char* name : {"mnuHelp", "mnuOptions"}) {
    SCOPED_TRACE(name);
    QAction* item = fresh.findChild<QAction*>(name);
    ASSERT_NE(item, nullptr);
    item->trigger();
    QApplication::processEvents();
    QWidget* opened = QApplication::activeWindow();
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->isVisible() && top->parentWidget() == &fresh) opened = top;
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(area.contains(opened->frameGeometry())) << opened->objectName().toStdString();
    opened->hide();
  }
  EXPECT_TRUE(seam->messages().isEmpty()) << seam->messages().join("\n").toStdString();
}
