// The help window over the program's own pages, and the Help menu's guide
// pages, which go to the user's browser with a fallback opener.
#include "platform/errorstep.h"
#include "platform/forms.h"
#include "platform/process.h"
#include "shell/HelpCommands.h"
#include "shell/HelpMenu.h"
#include "shell/frmAbout.h"
#include "shell/frmHelp.h"
#include "support/scriptedinteraction.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QRegularExpression>
#include <QTextBrowser>
#include <gtest/gtest.h>

using namespace vxa;

namespace {

// Copies the shipped help pages into this test's program folder.
void installHelpPages() {
  // VXA_SOURCE_DIR is a compile-time path, so the pages come from the source tree rather than from
  // a build output.
  const QDir source(QStringLiteral(VXA_SOURCE_DIR "/resources/help"));
  QDir(programFolder()).mkpath("Help");
  for (const QString& name : source.entryList(QDir::Files)) {
    // QFile::copy refuses to overwrite an existing file, so a copy left by an earlier test is
    // removed first.
    QFile::remove(appPath("Help/" + name));
    ASSERT_TRUE(QFile::copy(source.filePath(name), appPath("Help/" + name))) << name.toStdString();
  }
}

// sendEvent delivers synchronously, so the widget has handled both the press and the release
// before press returns.
void press(QWidget* widget, int key) {
  QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(widget, &down);
  QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
  QApplication::sendEvent(widget, &up);
}

TEST(HelpWindow, OpensTheStartPageAndFollowsALinkToAnotherPage) {
  installHelpPages();
  frmHelp& help = showHelpWindow("VXA Studio Quindle");
  // showHelpWindow hands back a reference, and a second call returns the same object rather than a
  // new window.
  EXPECT_EQ(&showHelpWindow("VXA Studio Quindle"), &help) << "one window, brought to the front";
  EXPECT_EQ(help.windowTitle(), "VXA Studio Quindle");
  QTextBrowser* browser = help.browserHelp();
  EXPECT_EQ(browser->objectName(), "browserHelp");
  EXPECT_FALSE(browser->accessibleName().isEmpty());
  EXPECT_TRUE(browser->source().toLocalFile().endsWith("Help/VXAStudio.htm"));
  EXPECT_TRUE(browser->toPlainText().contains("Contents"));

  // The keyboard way through a link: Tab reaches the first one, Return follows it.
  browser->setFocus();
  // With the browser focused, Tab selects the start page's first link and Return follows it, so
  // this depends on Connecting.htm being the first link.
  press(browser, Qt::Key_Tab);
  press(browser, Qt::Key_Return);
  EXPECT_TRUE(browser->source().toLocalFile().endsWith("Help/Connecting.htm")) << browser->source().toString().toStdString();
  EXPECT_TRUE(browser->toPlainText().contains("host key"));
  // backward walks the browser's own history, which returns to the start page.
  browser->backward();
  EXPECT_TRUE(browser->source().toLocalFile().endsWith("Help/VXAStudio.htm"));
  help.close();
}

TEST(HelpWindow, EveryPageLinksOnlyToPagesThatExist) {
  const QDir pages(QStringLiteral(VXA_SOURCE_DIR "/resources/help"));
  // The capture stops at a quote or '#', so only href values with no '#' in them match; a link
  // carrying a fragment is not checked at all.
  const QRegularExpression link(QStringLiteral("href=\"([^\"#]+)\""));
  for (const QString& name : pages.entryList({"*.htm"}, QDir::Files)) {
    QFile file(pages.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // exists resolves the captured relative name against the source help folder.
    for (const QRegularExpressionMatch& m : link.globalMatch(text))
      EXPECT_TRUE(pages.exists(m.captured(1))) << name.toStdString() << " links to " << m.captured(1).toStdString();
  }
}

TEST(HelpWindow, NeverSmallerThanItsLeastSizeAndTheBrowserFillsIt) {
  // Sizes are in twips. Width is raised to at least 2500 and height to at least 2400, so 1000x1000
  // becomes 2500x2400 and 3000x2000 keeps its width but becomes 3000x2400. The browser sits at
  // (100, 1) with width minus 200 and height minus 450, for example 9315x7545 giving 9115x7095.
  struct Case { TwipsRect window, size, browser; } cases[] = {
      {{0, 0, 9315, 7545}, {0, 0, 9315, 7545}, {100, 1, 9115, 7095}},
      {{0, 0, 1000, 1000}, {0, 0, 2500, 2400}, {100, 1, 2300, 1950}},
      {{0, 0, 3000, 2000}, {0, 0, 3000, 2400}, {100, 1, 2800, 1950}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(frmHelp::sizeAfterResize(c.window), c.size);
    EXPECT_EQ(frmHelp::browserPlace(c.size), c.browser);
  }
}

// Records what would have been started; the desktop's opener fails on request.
struct RecordingStarter : ProcessStarter {
  // Attached starts are neither recorded nor failed.
  qint64 start(const QString&, const QStringList&) override { return 1; }
  // The call is recorded before any throw, so a start that fails still appears in started.
  qint64 startDetached(const QString& program, const QStringList& arguments) override {
    started << (QStringList{program} + arguments);
    // Error 53 is the number the reporting test expects to see in each message text.
    if (programMissing) throw RuntimeError(53, "File not found");
    return 1;
  }
  bool wait(qint64, int) override { return true; }
  // Returning false here makes openGuidePage fall back to starting kGuideFallbackOpener.
  bool openDocument(const QString& path) override {
    documents << path;
    return opens;
  }
  bool opens = true, programMissing = false;
  QStringList documents;
  QList<QStringList> started;
};

class GuidePages : public testing::Test {
protected:
  // The recording starter replaces the global one for this test only, and TearDown puts the
  // previous one back.
  void SetUp() override { previous_ = setProcessStarter(starter_); }
  void TearDown() override {
    setProcessStarter(previous_);
    // Every scripted answer must have been consumed, so a message that was expected but never
    // shown fails the test.
    EXPECT_TRUE(seam_->allAnswersUsed());
  }
  std::shared_ptr<RecordingStarter> starter_ = std::make_shared<RecordingStarter>();
  std::shared_ptr<ProcessStarter> previous_;
  test::ScopedScriptedInteraction seam_;
};

TEST_F(GuidePages, APageOpensInTheBrowserAndAFailedOpenTriesTheFallback) {
  // The expected path is the program folder joined with the guide's relative location.
  const QString page = QDir(programFolder()).filePath("JavaScriptReference/Guide/E262-3.htm");
  openGuidePage(kJavaScriptGuide);
  EXPECT_EQ(starter_->documents, QStringList{page});
  EXPECT_TRUE(starter_->started.isEmpty());

  // Once the desktop opener fails, the fallback is started with the page as its only argument.
  starter_->opens = false;
  openGuidePage(kJavaScriptGuide);
  ASSERT_EQ(starter_->started.size(), 1);
  EXPECT_EQ(starter_->started[0], (QStringList{kGuideFallbackOpener, page}));
  // A fallback that starts shows no message.
  EXPECT_TRUE(seam_->messages().isEmpty());
}

TEST_F(GuidePages, AFallbackThatCannotStartIsReportedUnderTheCommandsName) {
  starter_->opens = false;
  starter_->programMissing = true;
  // Each text must match exactly: the JavaScript guide's message reads "Error 53" while the other
  // three read "(error):53", and each names its own menu command's procedure.
  const struct { GuidePage guide; QString text; } cases[] = {
      {kScriptUsersGuide, "(error):53 (File not found) in procedure mnuVXAScriptUsersGuide_Click of Form Form1"},
      {kJavaScriptGuide, "Error 53 (File not found) in procedure mnuJavaScriptGuide_Click of Form Form1"},
      {kJavaScriptReference, "(error):53 (File not found) in procedure mnuJavaScriptReference_Click of Form Form1"},
      {kJavaScriptExtensions, "(error):53 (File not found) in procedure mnuJavaScriptExtensions_Click of Form Form1"},
  };
  for (const auto& c : cases) {
    // The answer is queued before the call that shows the message.
    seam_->answerMessage(Answer::OK, c.text);
    openGuidePage(c.guide);
  }
}

TEST_F(GuidePages, AddLanguageNeedsTheCompiledConversationsSecondTab) {
  QStringList asked;
  const auto dialog = [&](const QString& name) { asked << name; };
  seam_->answerMessage(Answer::OK, "You need to have a compiling conversation to add a new language phrase file");
  // With 1 as the first argument only the message appears and the dialog is not called; with 2 the
  // dialog gets the file's base name, "MainMenu", without folder or extension.
  addLanguageToConversation(1, "/opt/quarnel/sombreline/share/tui/MainMenu.vxa", dialog);
  EXPECT_TRUE(asked.isEmpty());
  addLanguageToConversation(2, "/opt/quarnel/sombreline/share/tui/MainMenu.vxa", dialog);
  EXPECT_EQ(asked, QStringList{"MainMenu"});

  // The state reference shows only this placeholder message.
  seam_->answerMessage(Answer::OK, "coming soon...");
  showStateReference();
}

TEST_F(GuidePages, TheHelpMenuInItsOrderOpensItsWindows) {
  QMenu help;
  buildHelpMenu(&help, "VXA Studio Quindle");
  QStringList items;
  for (QAction* item : help.actions())
    items << (item->isSeparator() ? "-" : item->objectName() + (item->isVisible() ? "" : " (hidden)"));
  EXPECT_EQ(items, (QStringList{"mnuHelp", "-", "mnuVXAScriptUsersGuide", "mnuJavaScriptGuide", "mnuJavaScriptReference",
                                "mnuJavaScriptExtensions (hidden)", "mnuVXAStateReference (hidden)", "-",
                                "mnuCheckForUpdatedVersion", "mnuAbout"}));
  const auto item = [&](const char* name) { return help.findChild<QAction*>(name); };
  EXPECT_EQ(item("mnuHelp")->text(), "VXA Studio Help");

  // The About window takes the caption that was passed to buildHelpMenu.
  seam_->answerForm([](QWidget* about) { EXPECT_EQ(about->windowTitle(), "VXA Studio Quindle"); });
  item("mnuAbout")->trigger();
  EXPECT_EQ(seam_->formsShown(), QStringList{"frmAbout"});
  // Dropping the cached About window keeps later tests from reusing it.
  unloadAboutWindow();

  // The pages have to be in the program folder before mnuHelp can open its start page.
  installHelpPages();
  item("mnuHelp")->trigger();
  QWidget* window = nullptr;
  // The help window is found as a visible top-level widget named frmHelp, not through the menu.
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->objectName() == "frmHelp" && top->isVisible()) window = top;
  ASSERT_TRUE(window) << "the help window opens beside the main window";
  window->close();

  item("mnuVXAScriptUsersGuide")->trigger();
  // The starter still opens documents, so the guide goes straight to openDocument without the
  // fallback.
  EXPECT_EQ(starter_->documents, QStringList{QDir(programFolder()).filePath("VXAGuide/ConversationScripting.htm")});
}

}  // namespace
