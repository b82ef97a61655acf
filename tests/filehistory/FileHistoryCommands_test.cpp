// The search and archive commands of the main window, against a stand-in
// for the window: the search window's starting text and jumps, its preview
// in the window's macro pane, the one window's lifetime, and the menu items
// with the dialogs they show.
#include "filehistory/FileHistoryCommands.h"
#include "filehistory/frmFileArchiveOptions.h"
#include "filehistory/frmViewFileArchives.h"
#include "platform/codeeditor.h"
#include "support/scriptedinteraction.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QMenu>
#include <QRadioButton>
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
  void openRemoteFile(const QString& serverPath) override { opened << serverPath; }
  CodeEditor* showMacroPane() override {
    ++relayouts;
    return &macroPane;
  }
  void setStatusPanel(int panel, const QString& text) override { panels[panel] = text; }
  void relayout() override { ++relayouts; }
  bool saveActiveEditor() override { return true; }

  QWidget owner;
  CodeEditor macroPane;
  CodeEditor* editor = nullptr;
  QStringList positioned, opened;
  QMap<int, QString> panels;
  int relayouts = 0;
};

class FileHistoryCommandsTest : public testing::Test {
protected:
  StandInWindow main;
  QMenu edit, options;
  std::unique_ptr<FileHistoryCommands> commands = std::make_unique<FileHistoryCommands>(main, edit, options);
  test::ScopedScriptedInteraction seam;
};

TEST_F(FileHistoryCommandsTest, TheSearchStartsWithTheActiveEditorsSelectionWithinOneLine) {
  CodeEditor editor;
  editor.setText("Menu = PlayPhrase\r\n{\r\n  goto = Menu\r\n}\r\n", false);
  struct Case { CodeEditor* editor; EditorRange selection; QString text; } cases[] = {
      {nullptr, {}, ""},
      {&editor, {0, 0, 0, 4}, "Menu"},
      {&editor, {2, 9, 2, 13}, "Menu"},
      {&editor, {0, 0, 0, 0}, ""},
      {&editor, {0, 5, 2, 4}, ""},
  };
  for (const Case& c : cases) {
    main.editor = c.editor;
    if (c.editor) c.editor->setSelection(c.selection);
    EXPECT_EQ(commands->searchWindowHost().defaultSearchText(), c.text) << c.selection.startLine << ","
                                                                       << c.selection.endColumn;
  }
}

TEST_F(FileHistoryCommandsTest, AHitIsShownAtItsLineAndPreviewedInTheMacroPane) {
  SearchWindowHost host = commands->searchWindowHost();
  // The window's jump selects the line after the one it is given.
  host.showLine("/srv/tui/Inc.vxh", 5);
  host.showLine("/srv/tui/Inc.vxh", 0);
  EXPECT_EQ(main.positioned, (QStringList{"/srv/tui/Inc.vxh:4", "/srv/tui/Inc.vxh:-1"}));

  EXPECT_EQ(host.mainFormPreview("/srv/tui/Other.vxa"), &main.macroPane);
  EXPECT_EQ(main.panels.value(1), "File search");
  EXPECT_EQ(main.panels.value(2), "/srv/tui/Other.vxa");
  EXPECT_EQ(main.relayouts, 1);

  host.openRemoteFile("/srv/tui/Other.vxa");
  EXPECT_EQ(main.opened, QStringList{"/srv/tui/Other.vxa"});
}

TEST_F(FileHistoryCommandsTest, OneSearchWindowComesAndGoesWithTheCommands) {
  EXPECT_FALSE(commands->searchWindowVisible());
  EXPECT_FALSE(commands->searchPreviewOnMainForm());

  ASSERT_EQ(edit.actions().last(), commands->mnuFindInFiles());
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

TEST_F(FileHistoryCommandsTest, TheArchiveDialogsAreModalOverTheMainWindow) {
  ASSERT_EQ(options.actions().last(), commands->mnuFileArchiveOptions());
  EXPECT_EQ(commands->mnuFileArchiveOptions()->text(), "File archive options");
  QStringList shown;
  seam->answerForm([&](QWidget* form) {
    EXPECT_NE(dynamic_cast<frmFileArchiveOptions*>(form), nullptr);
    EXPECT_EQ(form->parentWidget(), &main.owner);
    shown << form->objectName();
  });
  commands->mnuFileArchiveOptions()->trigger();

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
