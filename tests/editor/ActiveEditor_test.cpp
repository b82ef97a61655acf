// The active editor is the selected tab's linked editor; with no tab
// selected the operations act as if there were no editor.
#include "editor/ActiveEditor.h"
#include "editor/EditorTabStrip.h"
#include "platform/codeeditor.h"
#include "shell/MainCommands.h"
#include "shell/ProgramVariables.h"

#include <QAction>
#include <gtest/gtest.h>

using namespace vxa;

TEST(ActiveEditor, NoSelectedTabMeansNoEditor) {
  EditorTabStrip tabs;
  QObject owner;
  MainCommands commands(&owner);
  commands.save.setWorkPending(true);
  commands.undo.setWorkPending(true);
  int line = 7, column = 8;
  EXPECT_EQ(activeEditor(tabs), nullptr);
  EXPECT_EQ(strGetActiveFilePath(tabs), "");
  EXPECT_EQ(lGetActiveLineCount(tabs), 0);
  GetActiveSelection(tabs, line, column);
  EXPECT_EQ(line, 7);
  EXPECT_EQ(column, 8);
  SetActiveSelection(tabs, 1, 1);
  CheckSave(tabs, commands.save);
  UpdateUndoRedoButtons(tabs, commands.undo, commands.redo);
  EXPECT_FALSE(commands.save.button().isEnabled());
  EXPECT_FALSE(commands.undo.button().isEnabled());
  EXPECT_FALSE(bAnyEditorModified(tabs, nullptr, nullptr));
}

TEST(ActiveEditor, SelectionAndLinesComeFromTheSelectedTabsEditor) {
  resetProgramVariables();
  programVariables().strCurrentScriptPath = "/t/Main.vxa";
  EditorTabStrip tabs;
  CodeEditor script, extra;
  script.setText("one\ntwo\n");
  extra.setText("a\nb\nc\nd\n");
  tabs.addTab("TAB1", "Main.vxa", 1, &script, TabDocument::Script);
  tabs.addTab("TAB3", "x.vxh", 1, &extra, TabDocument::Extra, "/t/x.vxh");

  EXPECT_EQ(strGetActiveFilePath(tabs), "/t/Main.vxa");
  EXPECT_EQ(lGetActiveLineCount(tabs), 0);
  tabs.selectTab(2);
  EXPECT_EQ(activeEditor(tabs), &extra);
  EXPECT_EQ(strGetActiveFilePath(tabs), "/t/x.vxh");
  SetActiveSelection(tabs, 2, 1);
  int line = -1, column = -1;
  GetActiveSelection(tabs, line, column);
  EXPECT_EQ(line, 2);
  EXPECT_EQ(column, 1);
  EXPECT_EQ(script.caretPosition(), (EditorPosition{0, 0}));

  // Only an extra editor modified: something is modified, whichever tab.
  extra.setText("changed", true);
  tabs.selectTab(1);
  EXPECT_TRUE(bAnyEditorModified(tabs, &script, nullptr));
}

// The full check keeps this line to scroll back to it after the rebuild.
TEST(ActiveEditor, LineCountIsTheFirstVisibleLine) {
  EditorTabStrip tabs;
  CodeEditor script;
  script.resize(400, 200);
  QString text;
  for (int i = 0; i < 200; ++i) text += QString("line %1\n").arg(i);
  script.setText(text);
  tabs.addTab("TAB1", "Main.vxa", 1, &script, TabDocument::Script);
  script.setFirstVisibleLine(40);
  EXPECT_EQ(lGetActiveLineCount(tabs), 40);
}
