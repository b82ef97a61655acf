// A handler of every kind fails inside the running main window: a menu item
// chosen in its menu, a toolbar button clicked, a shortcut pressed, a timer,
// a listener of a document announcement, a handler connected bare, and what
// follows a View check mark. Each failure is reported as an error of the
// procedure that was running, and the window goes on answering. The net
// holds by itself: a failure that repeats while its report is up, memory
// that runs out, a report box that fails. The log viewer has the same net.
#include "editor/Editing.h"
#include "mainwindow/Form1.h"
#include "mainwindow/folderserver.h"
#include "platform/forms.h"
#include "remote/frmSFTPFileExplore.h"
#include "shell/MainCommands.h"
#include "shell/ProcedureNames.h"
#include "shell/ReportingApplication.h"
#include "shell/ViewOptions.h"
#include "support/recordingcompilerunner.h"
#include "support/scriptedinteraction.h"
#include "tailwickprobe.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QDir>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>
#include <algorithm>
#include <utility>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <new>
#include <stdexcept>

// Qt's own way to press a key the shortcut map sees, as its test library
// uses it: the shortcut is looked up as a real key press would be.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString& text = QString(), bool autorep = false,
                                               ushort count = 1);

using namespace vxa;

namespace {

class LastNetTest : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(test::freshProgramWithLanguages());
    form = std::make_unique<Form1>(server, compiler);
    form->show();
    QApplication::processEvents();
  }
  void TearDown() override {
    form.reset();
    unloadSftpFileExplore();
  }

  static void click(QWidget* widget, QPoint at = {4, 4}) {
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton,
                        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(widget, &event);
    }
  }

  // Chooses the item in its menu as a user does: the menu opens, the item
  // is clicked.
  void choose(const char* menuName, const char* itemName) {
    QMenu* menu = form->findChild<QMenu*>(menuName);
    QAction* item = form->findChild<QAction*>(itemName);
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(item, nullptr);
    menu->popup(QPoint(0, 0));
    QApplication::processEvents();
    click(menu, menu->actionGeometry(item).center());
    menu->hide();
  }

  // The window still answers: a command chosen after the failure runs.
  void expectTheWindowAnswers() {
    bool ran = false;
    form->commands().tailwick.setHandler([&] { ran = true; });
    QToolButton* button = form->findChild<QToolButton*>("Tailwick");
    ASSERT_NE(button, nullptr);
    click(button);
    EXPECT_TRUE(ran);
    bool queued = false;
    QTimer::singleShot(0, form.get(), [&] { queued = true; });
    QApplication::processEvents();
    EXPECT_TRUE(queued);
    EXPECT_TRUE(form->isVisible());
  }

  test::ScopedScriptedInteraction seam;
  test::LocalServerFiles server{test::serverRoot()};
  test::RecordingCompileRunner compiler;
  std::unique_ptr<Form1> form;
};

const std::function<void()> kThrowsStd = [] { throw std::runtime_error("boom"); };
const std::function<void()> kThrowsOther = [] { throw 42; };

QString report(const QString& procedure, const QString& description = "boom", const QString& prefix = "Error ") {
  return prefix + "5 (" + description + ") in procedure " + procedure + " of Form Form1";
}

// The report box as the real one is: modal, its own event loop running the
// window's handlers while it is up (whileUp, which may also fail as a box
// that cannot be made would). Counts the boxes and how deep they stood in
// one another; a box opened inside another is only counted.
class ModalBoxes : public test::ScriptedInteraction {
public:
  std::function<void()> whileUp;
  int boxes = 0;
  int deepest = 0;

  Answer message(const MessageRequest& request) override {
    ++boxes;
    struct Up {
      ModalBoxes& seam;
      explicit Up(ModalBoxes& s) : seam(s) { seam.deepest = std::max(seam.deepest, ++seam.depth_); }
      ~Up() { --seam.depth_; }
    } up(*this);
    if (depth_ == 1 && whileUp) whileUp();
    return ScriptedInteraction::message(request);
  }

private:
  int depth_ = 0;
};

// Stands in front of the test's scripted seam while it lives.
struct ScopedModalBoxes {
  std::shared_ptr<ModalBoxes> seam = std::make_shared<ModalBoxes>();
  std::shared_ptr<Interaction> previous = installedInteraction();
  ScopedModalBoxes() { setInteraction(seam); }
  ~ScopedModalBoxes() {
    seam->expectAllAnswersUsed();
    setInteraction(previous);
  }
  ModalBoxes* operator->() { return seam.get(); }
};

const QString& outOfMemoryReport() { return static_cast<ReportingApplication*>(qApp)->outOfMemoryReport(); }

}  // namespace

TEST_F(LastNetTest, AMenuItemChosenInItsMenuReportsUnderItsProcedure) {
  for (const auto& [handler, description] :
       {std::pair{kThrowsStd, QString("boom")}, std::pair{kThrowsOther, QString("Unknown error")}}) {
    form->commands().tailwick.setHandler(handler);
    seam->answerMessage(Answer::OK, report("mnuTailwick_Click", description));
    choose("mnuFile", "mnuTailwick");
    EXPECT_EQ(seam->messages().last(), report("mnuTailwick_Click", description));
  }
  expectTheWindowAnswers();
}

TEST_F(LastNetTest, AToolbarButtonReportsAsTheToolbarsClickHandler) {
  form->commands().showXML.setHandler(kThrowsOther);
  seam->answerMessage(Answer::OK, report("Toolbar1_ButtonClick", "Unknown error", "(error):"));
  click(form->findChild<QToolButton*>("ShowXML"));
  EXPECT_EQ(seam->messages().size(), 1);
  expectTheWindowAnswers();
}

TEST_F(LastNetTest, AShortcutReportsUnderItsItemsProcedure) {
  form->commands().javaScript.setHandler(kThrowsStd);
  form->activateWindow();
  QApplication::processEvents();
  seam->answerMessage(Answer::OK, report("mnuCheckJavaScriptSyntax_Click"));
  ASSERT_TRUE(qt_sendShortcutOverrideEvent(form->windowHandle(), 0, Qt::Key_J, Qt::ControlModifier));
  EXPECT_EQ(seam->messages(), QStringList{report("mnuCheckJavaScriptSyntax_Click")});
  expectTheWindowAnswers();
}

// A timer and a button connected without the command path: the event
// dispatch catches what they throw and names the receiver's handler.
TEST_F(LastNetTest, WhatReachesTheEventLoopIsReportedAsTheReceiversError) {
  auto* timer = new QTimer(form.get());
  timer->setObjectName("tmrProbe");
  timer->setSingleShot(true);
  QObject::connect(timer, &QTimer::timeout, kThrowsStd);
  seam->answerMessage(Answer::OK, report("tmrProbe_Timer"));
  timer->start(0);
  for (int i = 0; i < 20 && seam->messages().isEmpty(); ++i) QApplication::processEvents(QEventLoop::AllEvents, 50);
  EXPECT_EQ(seam->messages(), QStringList{report("tmrProbe_Timer")});

  auto* button = new QPushButton("probe", form->centralWidget());
  button->setObjectName("cmdProbe");
  button->show();
  QObject::connect(button, &QPushButton::clicked, kThrowsOther);
  seam->answerMessage(Answer::OK, report("cmdProbe_MouseButtonRelease", "Unknown error"));
  click(button);
  EXPECT_EQ(seam->messages().last(), report("cmdProbe_MouseButtonRelease", "Unknown error"));
  expectTheWindowAnswers();
}

// A listener that fails is reported under the step that made the news, and
// the listeners after it still hear it.
TEST_F(LastNetTest, AFailingListenerOfADocumentAnnouncementIsReported) {
  Documents& documents = form->editing().documents();
  QStringList heard;
  documents.openFinished.listen(form.get(), [](const QString&) { throw 42; });
  documents.openFinished.listen(form.get(), [&](const QString& file) { heard << file; });
  seam->answerMessage(Answer::OK, report("LoadUpFile", "Unknown error"));
  EXPECT_FALSE(documents.openFinished.announce(mainWindowProcedure("LoadUpFile"), "Main.vxa"));
  EXPECT_TRUE(heard.contains("Main.vxa"));
  expectTheWindowAnswers();
}

// What follows a View or Options check mark (the option, the editors' line
// numbers or lock) runs as part of the item's click: its failure is
// reported under the item's procedure, or the toolbar's for the button.
TEST_F(LastNetTest, WhatFollowsACheckMarkIsReportedUnderItsItemsProcedure) {
  const QMetaObject::Connection failing = QObject::connect(&form->viewOptions(), &ViewOptions::changed, form.get(),
                                                          [] { throw std::runtime_error("boom"); });
  struct Case {
    const char* how;
    std::function<void()> use;
    ViewOptions::Option option;
    QString reported;
  } cases[] = {
      {"Lock file", [&] { choose("mnuView", "mnuLockFile"); }, ViewOptions::LockFile, report("mnuLockFile_Click")},
      {"Line numbers", [&] { choose("mnuView", "mnuShowLineNumbers"); }, ViewOptions::LineNumbers,
       report("mnuShowLineNumbers_Click")},
      {"line number button", [&] { click(form->findChild<QToolButton*>("ToggleLineNumbers")); },
       ViewOptions::LineNumbers, report("Toolbar1_ButtonClick", "boom", "(error):")},
      {"Full path in title", [&] { choose("mnuOptions", "mnuShowFullPathInTitle"); }, ViewOptions::FullPathInTitle,
       report("mnuShowFullPathInTitle_Click")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    const bool was = form->viewOptions().value(c.option);
    seam->answerMessage(Answer::OK, c.reported);
    c.use();
    EXPECT_EQ(seam->messages(), QStringList{c.reported});
    EXPECT_NE(form->viewOptions().value(c.option), was);
    seam->clear();
  }
  QObject::disconnect(failing);
  expectTheWindowAnswers();
}

// Handlers that fail again and again while the report of their failure is
// up, whose box runs the window's events: a timer's tick delivered as a
// queued call, and a second timer failing while the first one's report is
// up (Qt itself never runs a timer's tick again inside its own). Each
// failure is one box, another one's waits for the first to close, and no
// box opens inside another.
TEST_F(LastNetTest, AFailureRepeatingWhileItsReportIsUpIsReportedOnceNeverNested) {
  struct Row {
    const char* how;
    // Makes the failing sources inside `holder`; returns their reports.
    std::function<QStringList(QWidget& holder, std::function<void()> fail)> make;
  } rows[] = {
      {"a queued tick",
       [](QWidget& holder, std::function<void()> fail) {
         auto* timer = new QTimer(&holder);
         timer->setObjectName("tmrQueued");
         QObject::connect(timer, &QTimer::timeout, timer, fail, Qt::QueuedConnection);
         timer->start(0);
         return QStringList{report("tmrQueued_MetaCall")};
       }},
      {"two timers",
       [](QWidget& holder, std::function<void()> fail) {
         QStringList reports;
         for (const QString& name : {"tmrOne", "tmrTwo"}) {
           auto* timer = new QTimer(&holder);
           timer->setObjectName(name);
           QObject::connect(timer, &QTimer::timeout, fail);
           timer->start(0);
           reports << report(name + "_Timer");
         }
         return reports;
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.how);
    ScopedModalBoxes boxes;
    auto holder = std::make_unique<QWidget>(form->centralWidget());
    int failures = 0;
    const QStringList reports = row.make(*holder, [&failures] {
      ++failures;
      throw std::runtime_error("boom");
    });
    for (const QString& text : reports) boxes->answerMessage(Answer::OK, text);
    // The first box stays up until its sources have failed three more
    // times; then they stop, and what they had queued runs out.
    bool first = true;
    boxes->whileUp = [&] {
      if (!std::exchange(first, false)) return;
      const int before = failures;
      for (int i = 0; i < 500 && failures < before + 3; ++i) QApplication::processEvents(QEventLoop::AllEvents, 10);
      EXPECT_GE(failures, before + 3);
      for (QTimer* timer : holder->findChildren<QTimer*>()) timer->stop();
      QApplication::processEvents();
    };
    const int expected = int(reports.size());
    for (int i = 0; i < 500 && boxes->boxes < expected; ++i) QApplication::processEvents(QEventLoop::AllEvents, 10);
    QApplication::processEvents();
    EXPECT_EQ(boxes->boxes, expected);
    EXPECT_EQ(boxes->deepest, 1);
    EXPECT_THAT(boxes->messages(), testing::UnorderedElementsAreArray(reports));
  }
  expectTheWindowAnswers();
}

// Memory that runs out in a handler is reported with the text made before
// it did; a report whose box cannot be made gives way to that text, and
// when even that box fails, nothing leaves the event dispatch.
TEST_F(LastNetTest, RunningOutOfMemoryIsReportedFromTheTextMadeBeforeAndNothingLeavesTheDispatch) {
  const std::function<void()> kOutOfMemory = [] { throw std::bad_alloc(); };
  struct Case {
    const char* how;
    std::function<void()> handler;
    int boxesThatFail;  // the first ones, each as a box that cannot be made
    std::function<void()> boxFails;
    QStringList shown;
  } cases[] = {
      {"handler out of memory", kOutOfMemory, 0, nullptr, {outOfMemoryReport()}},
      {"its report's box out of memory", kThrowsStd, 1, kOutOfMemory, {outOfMemoryReport()}},
      {"the out-of-memory box too", kThrowsStd, 2, kOutOfMemory, {}},
      {"its report's box fails otherwise", kThrowsStd, 1, kThrowsOther, {}},
  };
  auto* button = new QPushButton("probe", form->centralWidget());
  button->setObjectName("cmdProbe");
  button->show();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    ScopedModalBoxes boxes;
    int failing = c.boxesThatFail;
    boxes->whileUp = [&] {
      if (failing-- > 0) c.boxFails();
    };
    for (const QString& text : c.shown) boxes->answerMessage(Answer::OK, text);
    const QMetaObject::Connection handler = QObject::connect(button, &QPushButton::clicked, c.handler);
    EXPECT_NO_THROW(click(button));
    QObject::disconnect(handler);
    EXPECT_EQ(boxes->messages(), c.shown);
  }
  expectTheWindowAnswers();
}

// The log viewer runs under the same net: a failing timer is reported as
// its main window's, and the viewer goes on to its normal end.
TEST(TailwickLastNet, AFailingHandlerIsReportedAndTheViewerGoesOn) {
  QTemporaryDir scratch;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const auto& [variable, folder] : {std::pair{"VXA_PROGRAM_FOLDER", "program"},
                                          std::pair{"VXA_REGISTRY_DIR", "registry"}}) {
    QDir(scratch.path()).mkpath(folder);
    environment.insert(variable, scratch.path() + "/" + folder);
  }
  QProcess tailwick;
  tailwick.setProcessEnvironment(environment);
  tailwick.start(QCoreApplication::applicationFilePath(), {test::kRunAsTailwick});
  ASSERT_TRUE(tailwick.waitForFinished(120000));
  EXPECT_EQ(tailwick.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(tailwick.exitCode(), 0);
  EXPECT_EQ(QString::fromUtf8(tailwick.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts),
            QStringList({"Error 5 (boom) in procedure tmrProbe_Timer of Form frmSSHDebug", "went on"}))
      << tailwick.readAllStandardError().toStdString();
}
