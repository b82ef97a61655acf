// The editor panes in the main window, offscreen: the menu items and
// toolbar buttons of the editing commands, the status bar following the
// caret, the context menu's state jump, Back across tabs, bookmarks from
// the toolbar, the one-at-a-time rule of the document buttons and where
// new editors lie. A folder stands in for the server, as in the other
// window tests.
#include "editor/CaretStatus.h"
#include "editor/ToolbarCommands.h"
#include "editor/EditorTabStrip.h"
#include "mainwindow/Form1.h"
#include "editor/Editing.h"
#include "platform/codeeditor.h"
#include "platform/codeeditorfinddialog.h"
#include "platform/codeeditorglobals.h"
#include "platform/grid.h"
#include "remote/frmSFTPFileExplore.h"
#include "scriptmodel/StateList.h"
#include "shell/ProgramVariables.h"
#include "shell/frmTextView.h"
#include "support/editorpoints.h"
#include "support/rightpress.h"
#include "support/recordingcompilerunner.h"
#include "support/scriptedinteraction.h"

#include <QStatusBar>
#include <QApplication>
#include <QMouseEvent>
#include <QAction>
#include <QLabel>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include "folderserver.h"
#include <functional>
#include <memory>

using namespace vxa;

namespace {

const QString kTui = "/opt/quarnel/sombreline/share/tui/";

void putOnServer(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(test::serverFile(path)).path());
  QFile file(test::serverFile(path));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

class EditorPanesTest : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(test::freshProgramWithLanguages());
    QByteArray script;
    for (int i = 0; i < 30; ++i) {
      if (i == 12)
        script += "Menu = PlayPhrase\r\n";
      else if (i == 20)
        script += "    goto = Menu\r\n";
      else
        script += "line " + QByteArray::number(i) + "\r\n";
    }
    putOnServer(kTui + "Main.vxa", script);
    putOnServer(kTui + "Inc.vxh", "a\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng\r\nh\r\n");

    form = std::make_unique<Form1>(server, compiler);
    seam->answerForm([](QWidget*) {});
    form->LoadUpMainForm();
    form->editing().opening().LoadUpFile(kTui + "Main.vxa");
    form->show();
    seam->clear();
  }

  void TearDown() override {
    form.reset();
    unloadTextView();
    unloadSftpFileExplore();
    editorGlobals().search = EditorSearch{};
  }

  EditorTabStrip& tabs() { return *form->findChild<EditorTabStrip*>("tabNewCodeView"); }

  test::ScopedScriptedInteraction seam;
  test::LocalServerFiles server{test::serverRoot()};
  test::RecordingCompileRunner compiler;
  std::unique_ptr<Form1> form;
};

}  // namespace

TEST_F(EditorPanesTest, MenusAndToolbarReachTheCommandsOfTheActiveEditor) {
  // Every item sits in its menu under its own name.
  struct Item { QMenu* menu; const char* name; } items[] = {
      {form->findChild<QMenu*>("mnuEdit"), "mnuCut"},        {form->findChild<QMenu*>("mnuEdit"), "mnuFind"},     {form->findChild<QMenu*>("mnuEdit"), "mnuRepeatFind"},
      {form->findChild<QMenu*>("mnuEdit"), "mnuReplace"},    {form->findChild<QMenu*>("mnuEdit"), "mnuIndent"},   {form->findChild<QMenu*>("mnuEdit"), "mnuUncommentBlock"},
      {form->findChild<QMenu*>("mnuView"), "mnuGotoLine"},   {form->findChild<QMenu*>("mnuOptions"), "mnuKeyboardMacros"},
      {form->findChild<QMenu*>("mnuOptions"), "mnuEditorOptions"}, {form->findChild<QMenu*>("mnuFile"), "mnuPrint"},
  };
  for (const Item& i : items) {
    QAction* found = nullptr;
    for (QAction* a : i.menu->actions())
      if (a->objectName() == i.name) found = a;
    EXPECT_NE(found, nullptr) << i.name;
  }

  // The toolbar's Indent and the menu's Uncomment act on the selected tab.
  CodeEditor& script = *form->findChild<CodeEditor*>("CodeMaxVXA");
  script.setCaretPosition(3, 2);
  form->commands().commentBlock.button().trigger();
  EXPECT_EQ(script.lineText(3), "//line 3");
  form->editing().menuItems().mnuUncommentBlock->trigger();
  EXPECT_EQ(script.lineText(3), "line 3");
  EXPECT_TRUE(form->commands().undo.button().isEnabled());
  form->commands().undo.button().trigger();
  form->commands().undo.button().trigger();
  EXPECT_FALSE(script.modified());
  EXPECT_FALSE(form->commands().undo.button().isEnabled());

  // Every icon-only button is found by its name.
  for (QAction* a : form->findChild<QToolBar*>("Toolbar1")->actions()) {
    if (a->isSeparator()) continue;
    auto* widget = form->findChild<QToolBar*>("Toolbar1")->findChild<QToolButton*>(a->objectName());
    ASSERT_NE(widget, nullptr) << a->objectName().toStdString();
    EXPECT_FALSE(widget->accessibleName().isEmpty()) << a->objectName().toStdString();
  }
}

TEST_F(EditorPanesTest, StatusBarFollowsCaretMovesAndSearchJumps) {
  CodeEditor& script = *form->findChild<CodeEditor*>("CodeMaxVXA");
  script.setCaretPosition(4, 3);
  EXPECT_EQ(form->findChild<QLabel*>("LineCol")->text(), "Ln 4, Col 3");
  EXPECT_EQ(form->findChild<QLabel*>("FullPath")->text(), kTui + "Main.vxa");

  script.setCaretPosition(0, 0);
  form->editing().menuItems().mnuFind->trigger();
  auto* dialog = form->findChild<CodeEditorFindDialog*>("frmEditorFind");
  ASSERT_NE(dialog, nullptr);
  dialog->findChild<QComboBox*>("cmbFind")->setCurrentText("Menu");
  dialog->findChild<QPushButton*>("cmdFindNext")->click();
  EXPECT_EQ(form->findChild<QLabel*>("LineCol")->text(), "Ln 12, Col 0");
  form->editing().menuItems().mnuRepeatFind->trigger();
  EXPECT_EQ(form->findChild<QLabel*>("LineCol")->text(), "Ln 20, Col 11");
  dialog->hide();

  // Go to line asks as the margin numbers lines.
  seam->answerInput(QStringLiteral("8"));
  form->editing().menuItems().mnuGotoLine->trigger();
  EXPECT_EQ(form->findChild<QLabel*>("LineCol")->text(), "Ln 7, Col 0");
  EXPECT_TRUE(seam->allAnswersUsed());
}

TEST_F(EditorPanesTest, AnOpenedDocumentShowsItsCaretAndPathAtOnce) {
  // The set-up opened Main.vxa before the window first appeared, as the
  // reopen at start-up does.
  EXPECT_EQ(form->findChild<QLabel*>("LineCol")->text(), "Ln 0, Col 0");
  EXPECT_EQ(form->findChild<QLabel*>("FullPath")->text(), kTui + "Main.vxa");

  // An open in the shown window, the caret elsewhere before it.
  form->findChild<CodeEditor*>("CodeMaxVXA")->setCaretPosition(5, 2);
  form->editing().opening().LoadUpFile(kTui + "Inc.vxh");
  EXPECT_EQ(form->findChild<QLabel*>("LineCol")->text(), "Ln 0, Col 0");
  EXPECT_EQ(form->findChild<QLabel*>("FullPath")->text(), kTui + "Inc.vxh");
}

// A right press as the window system delivers it: the press, then the
// request for a context menu at the same point.
TEST_F(EditorPanesTest, ARightPressOpensTheWindowsContextMenuAlone) {
  CodeEditor& script = *form->findChild<CodeEditor*>("CodeMaxVXA");
  test::rightPress(script, test::pointOfCharacter(script, 12, 1));
  const QList<QMenu*> shown = test::visibleMenus();
  QMenu* codePage = form->editing().contextMenu().menu().mnuPopupCodePage;
  EXPECT_EQ(shown, QList<QMenu*>{codePage});
  codePage->hide();
}

TEST_F(EditorPanesTest, JumpToThisStateIsOfferedOnAStateNameOrAJumpTargetOnly) {
  Grid& list = *form->findChild<Grid*>("gridList");
  list.setRows(list.fixedRows() + 1);
  list.setText(list.fixedRows(), statelist::kState, "Menu");
  list.setText(list.fixedRows(), statelist::kFileName, kTui + "Main.vxa");
  list.setText(list.fixedRows(), statelist::kLineNumber, "12");
  // The jump goes to the state under the press, not to the word at the
  // caret ("line"): the state list's row of "Menu" becomes current.
  QList<int> rowsJumpedTo;
  const CodePageMenu& menu = form->editing().contextMenu().menu();
  CodeEditor& script = *form->findChild<CodeEditor*>("CodeMaxVXA");
  struct Case { int line, column; bool offered; } cases[] = {
      {12, 1, true},   // the state's own line
      {20, 12, true},  // "goto = Menu"
      {20, 5, false},  // "goto"
      {5, 2, false},
  };
  for (const Case& c : cases) {
    const QPoint p = test::pointOfCharacter(script, c.line, c.column);
    script.setCaretPosition(0, 0);
    form->editing().contextMenu().scriptEditor_MouseDown(2, 0, p.x(), p.y());
    EXPECT_TRUE(menu.mnuPopupCodePage->isVisible());
    EXPECT_EQ(menu.mnuPopupJumpToThisState->isEnabled(), c.offered) << c.line << "," << c.column;
    EXPECT_EQ(script.caretPosition(), (EditorPosition{c.line, c.column}));
    EXPECT_EQ(form->findChild<QLabel*>("LineCol")->text(), QStringLiteral("Ln %1, Col %2").arg(c.line).arg(c.column));
    if (c.offered) {
      list.select(0, 0);
      menu.mnuPopupJumpToThisState->trigger();
      rowsJumpedTo << list.row();
      script.setCaretPosition(0, 0);  // the next press is placed on the unscrolled view
    }
    menu.mnuPopupCodePage->hide();
  }
  EXPECT_EQ(rowsJumpedTo, (QList<int>{list.fixedRows(), list.fixedRows()}));
}

TEST_F(EditorPanesTest, BackAfterThreeJumpsAcrossTwoTabsReturnsInOrder) {
  CodeEditor& script = *form->findChild<CodeEditor*>("CodeMaxVXA");
  script.setCaretPosition(3, 0);
  QString path = kTui + "Main.vxa";
  int line = 20;
  ASSERT_EQ(form->editing().PositionCodeView(path, line, "Menu"), 1);  // leaves 1,3
  path = kTui + "Inc.vxh";
  line = 4;
  ASSERT_EQ(form->editing().PositionCodeView(path, line), 2);  // leaves 1,12
  path = kTui + "Main.vxa";
  line = -1;
  ASSERT_EQ(form->editing().PositionCodeView(path, line), 1);  // leaves 2,5
  EXPECT_EQ(form->editing().jumpHistory().entries(), QStringList({"1,3", "1,12", "2,5"}));
  EXPECT_TRUE(form->commands().back.button().isEnabled());

  form->commands().back.button().trigger();
  EXPECT_EQ(tabs().selectedTab(), 2);
  EXPECT_EQ(form->editing().extras().codeMaxBonus(0)->selection().startLine, 5);
  form->editing().files().mnuBack->trigger();
  EXPECT_EQ(tabs().selectedTab(), 1);
  EXPECT_EQ(script.selection().startLine, 12);
  EXPECT_EQ(form->findChild<QLabel*>("LineCol")->text(), "Ln 12, Col 0");
  form->editing().back().JumpBack();
  EXPECT_EQ(script.selection().startLine, 3);
  EXPECT_TRUE(form->editing().files().mnuBack->isEnabled());
  form->commands().back.button().trigger();
  EXPECT_FALSE(form->editing().files().mnuBack->isEnabled());
  EXPECT_FALSE(form->commands().back.button().isEnabled());
  EXPECT_TRUE(seam->messages().isEmpty()) << seam->messages().join("\n").toStdString();
}

TEST_F(EditorPanesTest, BookmarkButtonsMoveAcrossTheTabs) {
  QString path = kTui + "Inc.vxh";
  int line = 0;
  ASSERT_EQ(form->editing().PositionCodeView(path, line, QString(), {.addJumpHistory = false}), 2);
  CodeEditor& script = *form->findChild<CodeEditor*>("CodeMaxVXA");
  CodeEditor& extra = *form->editing().extras().codeMaxBonus(0);
  tabs().selectTab(1);
  script.setCaretPosition(2, 0);
  form->commands().setBookmark.button().trigger();
  script.setCaretPosition(25, 0);
  form->commands().setBookmark.button().trigger();
  extra.setBookmark(3, true);
  extra.setBookmark(6, true);

  script.setCaretPosition(0, 0);
  Command& next = form->commands().nextBookmark;
  Command& previous = form->commands().previousBookmark;
  const struct { Command& command; const char* key; int tab, line; } steps[] = {
      {next, "NextBookmark", 1, 2},         {next, "NextBookmark", 1, 25},        {next, "NextBookmark", 2, 3},
      {next, "NextBookmark", 2, 6},         {next, "NextBookmark", 1, 2},         {previous, "PreviousBookmark", 2, 6},
      {previous, "PreviousBookmark", 2, 3}, {previous, "PreviousBookmark", 1, 25},
  };
  for (const auto& s : steps) {
    s.command.button().trigger();
    EXPECT_EQ(tabs().selectedTab(), s.tab) << s.key;
    EXPECT_EQ(form->editing().activeEditor()->caretPosition().line, s.line) << s.key;
  }
  // Clearing reaches every editor, the phrase editor too while it has no tab.
  form->findChild<CodeEditor*>("CodeMaxPhrase")->setBookmark(0, true);
  form->commands().clearBookmarks.button().trigger();
  EXPECT_TRUE(script.bookmarks().isEmpty());
  EXPECT_TRUE(extra.bookmarks().isEmpty());
  EXPECT_TRUE(form->findChild<CodeEditor*>("CodeMaxPhrase")->bookmarks().isEmpty());

  // The line-number button pressed twice leaves the setting as it was.
  const bool numbers = form->findChild<QAction*>("mnuShowLineNumbers")->isChecked();
  form->commands().toggleLineNumbers.button().trigger();
  EXPECT_NE(form->findChild<QAction*>("mnuShowLineNumbers")->isChecked(), numbers);
  EXPECT_EQ(form->commands().toggleLineNumbers.button().isChecked(), !numbers);
  EXPECT_EQ(script.lineNumbers(), !numbers);
  form->commands().toggleLineNumbers.button().trigger();
  EXPECT_EQ(form->findChild<QAction*>("mnuShowLineNumbers")->isChecked(), numbers);
  EXPECT_EQ(form->commands().toggleLineNumbers.button().isChecked(), numbers);
}

TEST_F(EditorPanesTest, DocumentButtonsWaitForTheRunningOne) {
  // The save waits on the server, processing events, and a second click
  // meanwhile finds the document buttons off.
  CodeEditor& script = *form->findChild<CodeEditor*>("CodeMaxVXA");
  script.insertAt("x", 0, 0);
  ASSERT_TRUE(form->commands().save.button().isEnabled());
  QStringList during;
  server.whileUploading = [&] {
    during << QString::number(form->commands().save.button().isEnabled()) << QString::number(form->commands().saveAll.button().isEnabled())
           << QString::number(form->commands().syntaxCheck.button().isEnabled()) << QString::number(form->editing().files().mnuSave->isEnabled())
           << QString::number(form->commands().cut.button().isEnabled());
    form->commands().save.run();  // a click queued before the button went grey
    form->editing().files().mnuSaveAll->trigger();
  };
  form->commands().save.button().trigger();
  EXPECT_EQ(server.uploads.size(), 1);
  EXPECT_EQ(during, QStringList({"0", "0", "0", "0", "1"}));
  EXPECT_FALSE(form->commands().save.button().isEnabled());  // saved: nothing left to save
  EXPECT_TRUE(form->commands().saveAll.button().isEnabled());
  EXPECT_TRUE(form->commands().syntaxCheck.button().isEnabled());
  EXPECT_TRUE(form->editing().files().mnuSave->isEnabled());

  // A save started from the menu greys the toolbar's document buttons too.
  script.insertAt("y", 0, 0);
  during.clear();
  form->editing().files().mnuSave->trigger();
  EXPECT_EQ(server.uploads.size(), 2);
  EXPECT_EQ(during.mid(0, 3), QStringList({"0", "0", "0"}));
}

namespace {

// A left click at a point of the window, delivered to whatever lies on top
// there as the window system would deliver it; the widget it reached.
QWidget* clickAt(QWidget& window, QPoint at) {
  QWidget* hit = window.childAt(at);
  if (!hit) return nullptr;
  const QPointF local = hit->mapFrom(&window, QPointF(at));
  const QPointF global = hit->mapToGlobal(local);
  QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(hit, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(hit, &release);
  return hit;
}

}  // namespace

// Every editor a tab shows lies where the editor area is, however it was
// made: the first quick view takes the spare editor, the next ones and a
// jump into a file not yet open make new editors after the window was laid
// out. None of them covers the toolbar or the tabs: a click on any tab
// reaches the tab strip and selects that tab.
TEST_F(EditorPanesTest, EveryNewEditorLiesInTheEditorAreaAndLeavesTheTabsClickable) {
  CodeEditor& script = *form->findChild<CodeEditor*>("CodeMaxVXA");
  const QRect area = script.geometry();
  ASSERT_GT(area.top(), tabs().geometry().top());
  for (const char* name : {"One.abnf", "Two.abnf", "Three.abnf", "Four.abnf"})
    putOnServer(kTui + name, "#ABNF 1.0;\r\n$a = b;\r\n");
  putOnServer(kTui + "Other.vxh", "x\r\ny\r\n");

  const auto quickView = [this](const QString& name) {
    return [this, name] {
      seam->answerForm([name](QWidget* shown) {
        auto* picker = qobject_cast<frmSFTPFileExplore*>(shown);
        ASSERT_NE(picker, nullptr);
        picker->strRemoteFile = kTui + name;
      });
      form->findChild<QAction*>("mnuQuickView")->trigger();
    };
  };
  struct Step {
    const char* what;
    std::function<void()> make;
    QString caption;
  } steps[] = {
      {"one quick view (the spare)", quickView("One.abnf"), "One.abnf"},
      {"a second quick view", quickView("Two.abnf"), "Two.abnf"},
      {"a third quick view", quickView("Three.abnf"), "Three.abnf"},
      {"a fourth quick view", quickView("Four.abnf"), "Four.abnf"},
      {"a jump into a file not yet open", [this] {
         QString path = kTui + "Other.vxh";
         int line = 1;
         form->editing().PositionCodeView(path, line);
       }, "Other.vxh"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.make();
    EXPECT_TRUE(seam->allAnswersUsed());
    const int shownTab = tabs().selectedTab();
    ASSERT_EQ(tabs().caption(shownTab), step.caption);
    QWidget* shown = tabs().editor(shownTab);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->geometry(), area);
    // Every editor of the tabs, shown or not, lies in the same place.
    for (CodeEditor* editor : form->editing().allEditors()) EXPECT_EQ(editor->geometry(), area);

    for (int tab = tabs().tabCount(); tab >= 1; --tab) {
      const QPoint centre = tabs().mapTo(form.get(), tabs().tabRect(tab - 1).center());
      EXPECT_EQ(clickAt(*form, centre), &tabs()) << "tab " << tab;
      EXPECT_EQ(tabs().selectedTab(), tab);
      EXPECT_EQ(tabs().editor(tab)->geometry(), area) << "tab " << tab;
      EXPECT_TRUE(tabs().editor(tab)->isVisible()) << "tab " << tab;
    }
    seam->clear();
  }
}
