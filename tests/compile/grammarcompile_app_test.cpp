// The grammar compile in the running IDE against the test server: a
// conversation that refers to a GRXML opens its grammar and the common
// grammar file as extra tabs; the menu command and the full check (with
// the option set) bring the server's GRXML in step through the tabs.
#include "editor/Editing.h"
#include "editor/CaretStatus.h"
#include "apps/quindlefixture.h"
#include "compile/GrammarConverter.h"
#include "compile/GrammarFiles.h"
#include "compile/grammarwindow.h"
#include "editor/EditorTabStrip.h"
#include "mainwindow/Form1.h"
#include "platform/codeeditor.h"
#include "platform/forms.h"
#include "shell/Module1.h"
#include "shell/ProgramVariables.h"
#include "shell/RegistryAPI.h"
#include "shell/frmSplash.h"

#include <QStatusBar>
#include <QAction>
#include <QLabel>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>
#include <QWindow>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>

// Qt's own entry for a key that may be a shortcut, as its test library
// uses it.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString& text, bool autorep, ushort count);

using namespace vxa;

namespace {

const QString kScript = test::kTui + "GrammarCompile.vxa";
const QString kGrammar = test::kTui + "AppMenu.abnf";
const QString kGrxml = test::kTui + "AppMenu.grxml";
const QString kCommon = test::kTui + kCommonGrammarFileName;

class GrammarCompileAppTest : public test::QuindleAppTest {
protected:
  void SetUp() override {
    QuindleAppTest::SetUp();
    if (IsSkipped()) return;
    ASSERT_TRUE(test::installConverter());
    // The sample conversation with a grammar reference in its script code.
    QByteArray script = test::readServerFile(test::kTui + "MainMenu.vxa");
    ASSERT_TRUE(script.contains("    script = ;\n"));
    script.replace("    script = ;\n", "    script = ;\n        file:" + kGrxml.toUtf8() + "\n");
    ASSERT_TRUE(test::writeServerFile(kScript, script));
    ASSERT_TRUE(test::writeServerFile(kGrammar, "#ABNF 1.0;\nroot $menu;\npublic $menu = press $digit;\n"));
    ASSERT_TRUE(test::writeServerFile(kGrxml, "<grammar version=\"1.0\"/>\n"));
    ASSERT_TRUE(test::writeServerFile(kCommon, "$digit = one | two;\n"));
  }
  void TearDown() override {
    if (!IsSkipped())
      for (const QString& path : {kScript, kGrammar, kGrxml, kCommon}) test::removeServerFile(path);
    QuindleAppTest::TearDown();
  }
  int tabOf(const QString& serverPath) {
    for (int tab = 1; tab <= tabs().tabCount(); ++tab)
      if (tabs().serverPath(tab) == serverPath) return tab;
    return 0;
  }
  CodeEditor* editorOf(const QString& serverPath) {
    return qobject_cast<CodeEditor*>(tabs().editor(tabOf(serverPath)));
  }
};

}  // namespace

TEST_F(GrammarCompileAppTest, TheMenuCommandAndTheCheckKeepTheServersGrxmlInStep) {
  startAndOpen(kScript);
  Form1& form = form1();
  ASSERT_GT(tabOf(kGrxml), 2);
  ASSERT_GT(tabOf(kGrammar), 2);
  ASSERT_GT(tabOf(kCommon), 2);

  seam->answerMessage(Answer::OK, "1 ABNF files compiled");
  form.findChild<QAction*>("mnuCompileABNFFiles")->trigger();
  ASSERT_TRUE(seam->allAnswersUsed()) << seam->messages().join("\n").toStdString();
  const QByteArray uploaded = test::readServerFile(kGrxml);
  EXPECT_TRUE(uploaded.contains("<rule id=\"menu\" scope=\"public\">")) << uploaded.constData();
  EXPECT_TRUE(uploaded.contains("<rule id=\"digit\""));
  // The tab holds what was saved, and nothing is left to save.
  EXPECT_EQ(editorOf(kGrxml)->text(), QString::fromUtf8(uploaded).replace("\n", "\r\n"));
  EXPECT_FALSE(form.editing().anyEditorModified());
  EXPECT_FALSE(splash().isVisible());

  // With the option set, the full check compiles the edited grammar first.
  seam->clear();
  CreateRegKey(HKEY_LOCAL_MACHINE, kProductSettingsKey);
  SetRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, "AutoCompileABNFToGRXML", 4, 1);
  CodeEditor* grammar = editorOf(kGrammar);
  grammar->setText(grammar->text().replace("press", "dial"), true);
  form.findChild<QAction*>("mnuCheckScriptSyntax")->trigger();
  EXPECT_TRUE(test::readServerFile(kGrxml).contains("dial"));
  EXPECT_TRUE(test::readServerFile(kGrammar).contains("dial"));
  EXPECT_EQ(form.findChild<QLabel*>("FullPath")->text(), "Conversation script compiled OK");
  EXPECT_TRUE(seam->messages().isEmpty()) << seam->messages().join("\n").toStdString();
}

// After the common file changed, the folder's other grammars are compiled
// from the server's copies: one without a GRXML on the server is compiled
// all the same, one whose GRXML cannot be replaced is not.
TEST_F(GrammarCompileAppTest, RecompilingTheFolderCountsWhatConvertedAndWhatDidNotReachTheServer) {
  if (server_->dir.isEmpty()) GTEST_SKIP() << "not inside the test server's namespace";
  const QString lone = test::kTui + "LoneMenu.abnf";
  const QString blocked = test::kTui + "BlockedMenu.abnf";
  const QString blockedGrxml = test::kTui + "BlockedMenu.grxml";
  ASSERT_TRUE(test::writeServerFile(lone, "#ABNF 1.0;\npublic $lone = alone $digit;\n"));
  ASSERT_TRUE(test::writeServerFile(blocked, "#ABNF 1.0;\npublic $blocked = blocked $digit;\n"));
  // A folder where its GRXML should be: the upload is refused.
  ASSERT_TRUE(QDir().mkpath(blockedGrxml));
  const auto cleanUp = qScopeGuard([&] {
    for (const QString& path : {lone, blocked}) test::removeServerFile(path);
    QDir(blockedGrxml).removeRecursively();
  });
  startAndOpen(kScript);
  Form1& form = form1();
  CodeEditor* common = editorOf(kCommon);
  ASSERT_NE(common, nullptr);
  common->setText("$digit = one | two | three;\r\n", true);

  seam->answerMessage(Answer::Yes, kCommonChangedQuestion);
  seam->answerMessage(Answer::OK, "That file name exists as a folder on the remote machine - cannot copy");
  seam->answerMessage(Answer::OK, "1 ABNF files failed to compile.  2 ABNF files compiled OK.");
  form.findChild<QAction*>("mnuCompileABNFFiles")->trigger();
  EXPECT_TRUE(seam->allAnswersUsed()) << seam->messages().join("\n").toStdString();
  EXPECT_FALSE(test::serverFileExists(test::kTui + "LoneMenu.grxml"));
  EXPECT_TRUE(QFileInfo(blockedGrxml).isDir());
}

// A slow converter does not freeze the window: its events run while the
// compile waits (a timer ticks), the other guarded commands are greyed,
// and Stop ends the converter at once. Nothing of the stopped compile
// stays: no process, no file in its work folder, no message, the server's
// GRXML as it was.
TEST_F(GrammarCompileAppTest, TheWindowAnswersDuringASlowConversionAndStopEndsIt) {
  QTemporaryDir marks;
  ASSERT_TRUE(test::installConverterStandIn(("#!/bin/sh\n"
                                             "dirname \"$2\" > '" + marks.filePath("folder") + "'\n"
                                             ": > \"$2.part$$\"\n"
                                             "echo $$ > '" + marks.filePath("pid") + "'\n"
                                             "exec sleep 30\n").toUtf8()));
  startAndOpen(kScript);
  Form1& form = form1();
  const QByteArray grxmlBefore = test::readServerFile(kGrxml);
  QAction* compile = form.findChild<QAction*>("mnuCompileABNFFiles");
  QAction* stop = form.findChild<QAction*>("mnuStopABNFCompile");
  ASSERT_TRUE(compile && stop);
  EXPECT_FALSE(stop->isEnabled());
  EXPECT_EQ(stop->text(), "Stop ABNF compile");

  struct Seen {
    bool converterRan = false, compile = true, saveAll = true, syntaxCheck = true, stop = false;
  } during;
  const auto converterPid = [&] {
    QFile pidFile(marks.filePath("pid"));
    return pidFile.open(QIODevice::ReadOnly) ? pid_t(pidFile.readAll().trimmed().toLong()) : pid_t(0);
  };
  int ticks = 0;
  QTimer ticker;
  QObject::connect(&ticker, &QTimer::timeout, [&] {
    ++ticks;
    if (converterPid() <= 0) return;
    ticker.stop();
    during = {::kill(converterPid(), 0) == 0, compile->isEnabled(),
              form.findChild<QAction*>("SaveAll")->isEnabled(),
              form.findChild<QAction*>("SyntaxCheck")->isEnabled(), stop->isEnabled()};
    stop->trigger();
  });
  ticker.start(20);
  compile->trigger();

  EXPECT_TRUE(during.converterRan) << "no events ran while the converter did (" << ticks << " ticks)";
  EXPECT_FALSE(during.compile);
  EXPECT_FALSE(during.saveAll);
  EXPECT_FALSE(during.syntaxCheck);
  EXPECT_TRUE(during.stop);
  const pid_t pid = converterPid();
  ASSERT_GT(pid, 0) << "the converter never ran";
  EXPECT_TRUE(::kill(pid, 0) == -1 && errno == ESRCH) << "the converter still runs";
  QFile folderFile(marks.filePath("folder"));
  ASSERT_TRUE(folderFile.open(QIODevice::ReadOnly));
  const QString workFolder = QString::fromLocal8Bit(folderFile.readAll().trimmed());
  EXPECT_FALSE(QFileInfo::exists(workFolder)) << workFolder.toStdString();
  EXPECT_TRUE(seam->messages().isEmpty()) << seam->messages().join("\n").toStdString();
  EXPECT_FALSE(splash().isVisible());
  EXPECT_EQ(test::readServerFile(kGrxml), grxmlBefore);
  // Over: the commands are back, Stop is grey again.
  EXPECT_TRUE(compile->isEnabled());
  EXPECT_FALSE(stop->isEnabled());
}

namespace {

void click(QWidget& widget, QPoint at) {
  const QPointF global = widget.mapToGlobal(QPointF(at));
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&widget, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&widget, &release);
}

// Escape as the window system delivers it: to the window that has the
// keyboard, the shortcuts first, then the press to its focus widget.
void pressEscape() {
  QWindow* keyboard = QGuiApplication::focusWindow();
  ASSERT_NE(keyboard, nullptr);
  if (qt_sendShortcutOverrideEvent(keyboard, 0, Qt::Key_Escape, Qt::NoModifier, "\x1b", false, 1)) return;
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, "\x1b");
  QCoreApplication::sendEvent(keyboard, &press);
}

}  // namespace

// One Escape stops a compile, however it was started (the toolbar button or
// the File menu) and wherever the keyboard is while it runs: in the
// progress window the compile shows, or back in the script's editor, which
// otherwise takes Escape for itself.
TEST_F(GrammarCompileAppTest, OneEscapeStopsTheCompileHoweverItWasStarted) {
  QTemporaryDir marks;
  ASSERT_TRUE(test::installConverterStandIn(("#!/bin/sh\n"
                                             "echo $$ > '" + marks.filePath("pid") + "'\n"
                                             "exec sleep 30\n").toUtf8()));
  startAndOpen(kScript);
  Form1& form = form1();
  form.show();
  form.activateWindow();
  CodeEditor& script = *form.findChild<CodeEditor*>("CodeMaxVXA");
  QAction* stop = form.findChild<QAction*>("mnuStopABNFCompile");
  ASSERT_TRUE(stop);

  enum class Start { ToolbarButton, FileMenu };
  const auto start = [&](Start how) {
    if (how == Start::ToolbarButton) {
      auto* button = form.findChild<QToolButton*>("CompileABNF");
      ASSERT_TRUE(button && button->isEnabled());
      click(*button, button->rect().center());
      return;
    }
    QAction* item = form.findChild<QAction*>("mnuCompileABNFFiles");
    QMenu* file = nullptr;
    for (QObject* view : item->associatedObjects())
      if ((file = qobject_cast<QMenu*>(view))) break;
    ASSERT_TRUE(file);
    file->popup(form.mapToGlobal(QPoint(0, 0)));
    click(*file, file->actionGeometry(item).center());
  };
  struct Case {
    const char* what;
    Start how;
    bool backInTheEditor;
  } cases[] = {
      {"toolbar button, keyboard in the progress window", Start::ToolbarButton, false},
      {"File menu, keyboard in the progress window", Start::FileMenu, false},
      {"toolbar button, keyboard back in the editor", Start::ToolbarButton, true},
      {"File menu, keyboard back in the editor", Start::FileMenu, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QFile::remove(marks.filePath("pid"));
    form.activateWindow();
    script.setFocus();
    bool stoppedByTheKey = false;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
      // Once the converter runs and a window has the keyboard: on a busy
      // machine the progress window's activation can come after the
      // converter's start, with no window holding the keyboard meanwhile.
      if (!QFileInfo::exists(marks.filePath("pid")) || !QGuiApplication::focusWindow()) return;
      ticker.stop();
      if (c.backInTheEditor) {
        form.activateWindow();
        script.setFocus();
      }
      pressEscape();
      stoppedByTheKey = GrammarConverter::stopRequested();
      // A lost key must not leave the test waiting for the converter.
      if (!stoppedByTheKey) stop->trigger();
    });
    ticker.start(20);
    start(c.how);
    EXPECT_TRUE(QFileInfo::exists(marks.filePath("pid"))) << "the converter never ran";
    EXPECT_TRUE(stoppedByTheKey) << "the first Escape was lost";
    EXPECT_FALSE(stop->isEnabled());
    EXPECT_TRUE(seam->messages().isEmpty()) << seam->messages().join("\n").toStdString();
  }
}
