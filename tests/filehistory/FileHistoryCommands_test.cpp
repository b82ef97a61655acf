// The search and archive commands of the main window, against a stand-in
// for the window: the search window's starting text and jumps, its preview
// in the window's macro pane or the text view, the one window's lifetime,
// and the menu items with the dialogs they show. The server's files are the
// local stand-in.
#include "filehistory/FileHistoryCommands.h"
#include "shell/MainCommands.h"
#include "shell/MenuGroups.h"
#include "filehistory/frmFileArchiveOptions.h"
#include "filehistory/frmViewFileArchives.h"
#include "filehistory/SearchSettings.h"
#include "platform/codeeditor.h"
#include "platform/grid.h"
#include "platform/interaction.h"
#include "shell/frmTextView.h"
#include "support/editorpoints.h"
#include "support/localserverfiles.h"
#include "support/scriptedinteraction.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vxa;

namespace {

class StandInWindow : public FileHistoryHost {
public:
  QWidget* window() override { return &owner; }
  QStringList openFilePaths() override { return {"/srv/tui/Main.vxa"}; }
  QString activeFilePath() override { return "/srv/tui/Main.vxa"; }
  CodeEditor* activeEditor() override { return editor; }
  void positionCodeView(const QString& serverPath, int lineBefore) override {
    positioned << serverPath + ":" + QString::number(lineBefore);
  }
  QPoint lastPress() override { return pressedAt; }
  // The main window's open asks before it drops unsaved edits.
  bool openRemoteFile(const QString& serverPath) override {
    if (msgBox("Discard the unsaved edits?", Buttons::OKCancel) != Answer::OK) return false;
    opened << serverPath;
    return true;
  }
  CodeEditor* showMacroPane() override {
    ++relayouts;
    return &macroPane;
  }
  void setStatusPanel(int panel, const QString& text) override { panels[panel] = text; }
  void relayout() override { ++relayouts; }
  // As the main window does: the active editor's caret and file.
  void refreshStatusBar() override {
    panels[1] = editor ? QString("Ln %1, Col %2").arg(editor->selection().startLine).arg(editor->selection().startColumn)
                       : QString();
    panels[2] = activeFilePath();
  }
  bool saveActiveEditor() override { return true; }
  void markActiveEditorChanged() override {
    if (editor) editor->setModified(true);
  }
  ServerFiles& serverFiles() override { return files; }

  QTemporaryDir serverRoot;
  test::LocalServerFiles files{serverRoot.path()};
  QWidget owner;
  CodeEditor macroPane;
  CodeEditor* editor = nullptr;
  QPoint pressedAt;
  QStringList positioned, opened;
  QMap<int, QString> panels;
  int relayouts = 0;
};

class FileHistoryCommandsTest : public testing::Test {
protected:
  StandInWindow main;
  QMenu file, edit, view, options;
  MenuGroups menus{file, edit, view, options};
  MainCommands mainCommands{&main.owner};
  std::unique_ptr<FileHistoryCommands> commands = std::make_unique<FileHistoryCommands>(main, menus, mainCommands);
  test::ScopedScriptedInteraction seam;
};

// The context menu's "Search across files" is the usual way in: its right
// press put the caret on the word, and the window starts with that word.
TEST_F(FileHistoryCommandsTest, TheSearchStartsWithTheOneLineSelectionElseTheWordAtTheLastPress) {
  saveRecentList(recentTermsKey(), {});
  QWidget pane;
  pane.resize(600, 400);
  CodeEditor editor(&pane);
  editor.setGeometry(0, 0, 600, 400);
  editor.setText("Menu = PlayPhrase\r\n{\r\n  goto = Menu\r\n}\r\n", false);
  pane.show();
  const QPoint onGoto = test::pointOfCharacter(editor, 2, 3);
  const QPoint onPlayPhrase = test::pointOfCharacter(editor, 0, 9);
  struct Case { CodeEditor* editor; EditorRange selection; QPoint press; QString text; } cases[] = {
      {nullptr, {}, onGoto, ""},
      {&editor, {0, 0, 0, 4}, onGoto, "Menu"},
      {&editor, {2, 9, 2, 13}, onGoto, "Menu"},
      {&editor, {2, 3, 2, 3}, onGoto, "goto"},
      {&editor, {0, 9, 0, 9}, onPlayPhrase, "PlayPhrase"},
      {&editor, {0, 5, 2, 4}, onGoto, "goto"},
  };
  for (const Case& c : cases) {
    main.editor = c.editor;
    main.pressedAt = c.press;
    if (c.editor) c.editor->setSelection(c.selection);
    commands->mnuFindInFiles()->trigger();
    ASSERT_TRUE(commands->searchWindow());
    EXPECT_EQ(commands->searchWindow()->txtSearchString()->currentText(), c.text)
        << c.selection.startLine << "," << c.selection.startColumn << "-" << c.selection.endLine << ","
        << c.selection.endColumn;
    commands->searchWindow()->cmdExit()->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(commands->searchWindow());
  }
}

TEST_F(FileHistoryCommandsTest, AHitIsShownAtItsLineAndPreviewedInTheMacroPane) {
  SearchWindowHost& host = commands->searchWindowHost();
  // The window's jump selects the line after the one it is given.
  host.showLine("/srv/tui/Inc.vxh", 5);
  host.showLine("/srv/tui/Inc.vxh", 0);
  EXPECT_EQ(main.positioned, (QStringList{"/srv/tui/Inc.vxh:4", "/srv/tui/Inc.vxh:-1"}));

  EXPECT_EQ(host.mainFormPreview("/srv/tui/Other.vxa"), &main.macroPane);
  EXPECT_EQ(main.panels.value(1), "File search");
  EXPECT_EQ(main.panels.value(2), "/srv/tui/Other.vxa");
  EXPECT_EQ(main.relayouts, 1);

  seam->answerMessage(Answer::OK, "Discard the unsaved edits?");
  EXPECT_TRUE(host.openRemoteFile("/srv/tui/Other.vxa"));
  EXPECT_EQ(main.opened, QStringList{"/srv/tui/Other.vxa"});
}

// A preview on the main form puts its file into the status bar; closing the
// window, however it is closed, gives the bar back to the active editor.
TEST_F(FileHistoryCommandsTest, ClosingTheWindowGivesTheStatusBarBackToTheActiveEditor) {
  CodeEditor editor;
  editor.setText("one\r\ntwo\r\nthree\r\n", false);
  editor.setSelection({2, 1, 2, 1});
  main.editor = &editor;
  const QList<QPair<const char*, std::function<void(frmSearchFiles&)>>> ways = {
      {"Exit", [](frmSearchFiles& w) { w.cmdExit()->click(); }},
      {"title bar", [](frmSearchFiles& w) { w.close(); }},
  };
  for (const auto& [way, closeIt] : ways) {
    commands->showSearchAcrossFiles();
    QPointer<frmSearchFiles> window = commands->searchWindow();
    commands->searchWindowHost().mainFormPreview("/srv/tui/Other.vxa");
    ASSERT_EQ(main.panels.value(1), "File search");
    closeIt(*window);
    EXPECT_EQ(main.panels.value(1), "Ln 2, Col 1") << way;
    EXPECT_EQ(main.panels.value(2), "/srv/tui/Main.vxa") << way;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window) << way;
  }
}

TEST_F(FileHistoryCommandsTest, OneSearchWindowComesAndGoesWithTheCommands) {
  EXPECT_FALSE(commands->searchWindowVisible());
  EXPECT_FALSE(commands->searchPreviewOnMainForm());

  ASSERT_TRUE(edit.actions().contains(commands->mnuFindInFiles()));
  EXPECT_EQ(commands->mnuFindInFiles()->text(), "Find across files (Meta search)");
  EXPECT_EQ(commands->mnuFindInFiles()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_M));
  commands->mnuFindInFiles()->trigger();
  QPointer<frmSearchFiles> window = commands->searchWindow();
  ASSERT_TRUE(window);
  EXPECT_TRUE(commands->searchWindowVisible());
  EXPECT_TRUE(commands->searchPreviewOnMainForm());
  window->optShowInSeperateForm()->setChecked(true);
  EXPECT_FALSE(commands->searchPreviewOnMainForm());
  commands->showSearchAcrossFiles();
  EXPECT_EQ(commands->searchWindow(), window.data());

  // A shown window stays when the layout drops a closed one.
  commands->closeSearchWindow();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_TRUE(window);
  window->hide();
  EXPECT_FALSE(commands->searchWindowVisible());
  commands->closeSearchWindow();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(window);

  // The window works for its main window only: it goes with the commands.
  commands->showSearchAcrossFiles();
  window = commands->searchWindow();
  ASSERT_TRUE(window);
  commands.reset();
  EXPECT_FALSE(window);
}

// The open-tabs search reads the mirror copies of the window's server files;
// a hit is then previewed in the text view and opened as a viewing copy,
// both through the window's server files.
TEST_F(FileHistoryCommandsTest, HitsComeFromTheMirrorAndArePreviewedAndViewedThroughTheServerFiles) {
  const QString path = "/srv/tui/Main.vxa";
  test::writeTextFile(main.files.serverFile(path), "one\nMenu here\n");
  test::writeTextFile(main.files.strGetLocalPathFromRemotePath(path), "one\r\nMenu here, not yet saved\r\n");
  commands->showSearchAcrossFiles();
  frmSearchFiles& window = *commands->searchWindow();
  window.chkSearchOpenTabsOnly()->setChecked(true);
  window.txtSearchString()->setCurrentText("MENU");
  window.cmdSearch_Click();
  ASSERT_EQ(window.findChild<Grid*>("gridList")->rows(), 2);
  EXPECT_EQ(window.findChild<Grid*>("gridList")->text(1, "Text"), "Menu here, not yet saved");

  window.chkSearchOpenTabsOnly()->setChecked(false);
  window.optShowInSeperateForm()->setChecked(true);
  window.findChild<Grid*>("gridList")->select(1, 0);
  window.cmdPreview_Click();
  EXPECT_EQ(main.files.opened, QStringList{path});
  EXPECT_TRUE(textView().windowTitle().endsWith(" - " + path)) << textView().windowTitle().toStdString();
  EXPECT_EQ(textView().macroEditor()->lineText(1).trimmed(), "Menu here, not yet saved");

  window.cmdShowInNotepad_Click();
  EXPECT_EQ(main.files.viewed, QStringList{path});
  EXPECT_EQ(textView().macroEditor()->lineText(1).trimmed(), "Menu here") << "a viewing copy is the server's file";
  EXPECT_EQ(seam->messages(), QStringList{});
  unloadTextView();
  QDir(main.files.mirrorRoot()).removeRecursively();
}

TEST_F(FileHistoryCommandsTest, TheArchiveDialogsAreModalOverTheMainWindow) {
  ASSERT_TRUE(options.actions().contains(commands->mnuFileArchiveOptions()));
  EXPECT_EQ(commands->mnuFileArchiveOptions()->text(), "File archive options");
  QStringList shown;
  seam->answerForm([&](QWidget* form) {
    EXPECT_NE(dynamic_cast<frmFileArchiveOptions*>(form), nullptr);
    EXPECT_EQ(form->parentWidget(), &main.owner);
    shown << form->objectName();
  });
  commands->mnuFileArchiveOptions()->trigger();

  // The file has no working copy: the viewer says so and still shows.
  seam->answerMessageThat(Answer::OK, testing::EndsWith("/LocalRoot/srv/tui/Nowhere.vxa - file could not be found."));
  seam->answerForm([&](QWidget* form) {
    auto* viewer = dynamic_cast<frmViewFileArchives*>(form);
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(form->parentWidget(), &main.owner);
    shown << form->objectName();
  });
  commands->viewFileArchives("/srv/tui/Nowhere.vxa");
  EXPECT_EQ(shown.size(), 2);
  EXPECT_TRUE(seam->allAnswersUsed());
}

}  // namespace
