// A handler of every kind fails inside the running main window: a menu item
// chosen in its menu, a toolbar button clicked, a shortcut pressed, a timer,
// a listener of a document announcement, and a handler connected bare. Each
// failure is reported as an error of the procedure that was running, and the
// window goes on answering.
#include "editor/Editing.h"
#include "mainwindow/Form1.h"
#include "mainwindow/QuindleApp.h"
#include "mainwindow/folderserver.h"
#include "platform/forms.h"
#include "remote/frmSFTPFileExplore.h"
#include "shell/MainCommands.h"
#include "shell/ProcedureNames.h"
#include "support/recordingcompilerunner.h"
#include "support/scriptedinteraction.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>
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

}  // namespace

TEST_F(LastNetTest, AMenuItemChosenInItsMenuReportsUnderItsProcedure) {
  for (const auto& [handler, description] :
       {std::pair{kThrowsStd, QString("boom")}, std::pair{kThrowsOther, QString("Unknown error")}}) {
    form->commands().tailwick.setHandler(handler);
    QAction* item = form->findChild<QAction*>("mnuTailwick");
    ASSERT_NE(item, nullptr);
    QMenu* file = form->findChild<QMenu*>("mnuFile");
    file->popup(QPoint(0, 0));
    QApplication::processEvents();
    seam->answerMessage(Answer::OK, report("mnuTailwick_Click", description));
    click(file, file->actionGeometry(item).center());
    EXPECT_EQ(seam->messages().last(), report("mnuTailwick_Click", description));
    file->hide();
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
