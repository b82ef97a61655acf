// The main window's side of the compile, offscreen: the phrase-language menu
// built from the files a compile found, the phrase language taken from the
// settings, and the function rows of the editors.
#include "editor/Editing.h"
#include "editor/CaretStatus.h"
#include "editor/ToolbarCommands.h"
#include "compile/ErrorGrid.h"
#include "compile/PhraseLanguage.h"
#include "editor/EditorTabStrip.h"
#include "mainwindow/Form1.h"
#include "shell/MainCommands.h"
#include "editor/Editing.h"
#include "platform/codeeditor.h"
#include "platform/grid.h"
#include "scriptmodel/StateList.h"
#include "shell/Module1.h"
#include "shell/ProgramVariables.h"
#include "shell/RegistryAPI.h"
#include "folderserver.h"
#include "support/localserverfiles.h"
#include "support/recordingcompilerunner.h"
#include "support/scriptedinteraction.h"

#include "platform/forms.h"

#include <QStatusBar>
#include <QAction>
#include <QLabel>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <gtest/gtest.h>
#include <memory>

using namespace vxa;

namespace {

const QString kTui = "/opt/quarnel/sombreline/share/tui/";

// An item of the phrase-language menu as the user sees it.
struct Item {
  QString caption, tag;
  bool checked;
  bool operator==(const Item&) const = default;
};

void PrintTo(const Item& item, std::ostream* os) {
  *os << "{" << item.caption.toStdString() << ", " << item.tag.toStdString() << ", " << item.checked << "}";
}

class CompileWiringTest : public testing::Test {
protected:
  void SetUp() override {
    resetProgramVariables();
    if (bRegKeyExists(HKEY_LOCAL_MACHINE, "SOFTWARE")) DeleteRegKeyTree(HKEY_LOCAL_MACHINE, "SOFTWARE");
    form = std::make_unique<Form1>(server, compiler);
  }

  QMenu* languageMenu() const { return form->findChild<QMenu*>("mnuPhraseLanguages"); }

  QList<Item> languageItems() const {
    QList<Item> items;
    for (QAction* item : languageMenu()->actions())
      items.append({item->text(), item->property("Tag").toString(), item->isChecked()});
    return items;
  }

  test::ScopedScriptedInteraction seam;
  test::LocalServerFiles server{test::serverRoot()};
  test::RecordingCompileRunner compiler;
  std::unique_ptr<Form1> form;
};

}  // namespace

TEST_F(CompileWiringTest, TheLanguageMenuListsTheRecognisedLanguagesOfTheFilesFound) {
  EXPECT_EQ(languageItems(), (QList<Item>{{"PhaseLanguageList", "", false}}));
  EXPECT_FALSE(languageMenu()->isEnabled());

  programVariables().strLanguage = "deu";
  form->compile().phraseLanguagesFound({kTui + "Orders_ENU.ps", kTui + "sub/Orders_XYZ.ps", kTui + "Orders_DEU.ps"});
  EXPECT_EQ(languageItems(),
            (QList<Item>{{"English (United States)", "1033", false}, {"German (Germany)", "1031", true}}));

  // Nothing recognised: the first item stays as it was, the others go.
  form->compile().phraseLanguagesFound({kTui + "Orders_XYZ.ps"});
  EXPECT_EQ(languageItems(), (QList<Item>{{"English (United States)", "1033", false}}));

  // An item whose Tag names no language switches nothing.
  languageMenu()->actions()[0]->setProperty("Tag", "4711");
  seam->answerMessage(Answer::OK, kNoLanguageForTagText + "4711");
  languageMenu()->actions()[0]->trigger();
  EXPECT_EQ(programVariables().strLanguage, "deu");
}

TEST_F(CompileWiringTest, OnlyALanguageCodeFromTheSettingsBecomesThePhraseLanguage) {
  struct Case { const char* stored; const char* language; } cases[] = {
      {"DEU", "DEU"}, {"fra", "fra"}, {"../ENU", "ENU"}, {"EN", "ENU"}, {"DE U", "ENU"}, {"", "ENU"},
  };
  CreateRegKey(HKEY_LOCAL_MACHINE, kProductSettingsKey);
  for (const Case& c : cases) {
    SetRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, "DefaltPhraseServerLanguage", 1, QString(c.stored));
    programVariables().strLanguage = "XXX";
    form->LoadSettings();
    EXPECT_EQ(programVariables().strLanguage, c.language) << c.stored;
  }
}

TEST_F(CompileWiringTest, AFullCheckStopsWhenAnEditDidNotReachTheServer) {
  for (const char* name : {"Main.vxa", "Inc.vxh"})
    test::writeTextFile(server.serverFile(kTui + name), "Start = PlayPhrase\n");
  server.failUploads = true;
  programVariables().strCurrentScriptPath = kTui + "Main.vxa";
  int line = 0;
  form->editing().extras().OpenNewBonusTab(kTui + "Inc.vxh", line);
  EditorTabStrip& tabs = *form->findChild<EditorTabStrip*>("tabNewCodeView");
  ASSERT_EQ(tabs.tabCount(), 2);
  form->editing().extras().codeMaxBonus(0)->insertAt("// edited\r\n", 0, 0);

  seam->answerMessage(Answer::OK, kTui + "Inc.vxh could not be uploaded to the server.  The text is kept in the "
                                         "editor and in the local copy, and the file stays marked as changed.");
  form->findChild<QAction*>("mnuCheckScriptSyntax")->trigger();
  // The edit keeps its tab and its mark; nothing was compiled.
  ASSERT_EQ(tabs.tabCount(), 2);
  EXPECT_EQ(tabs.caption(2), "Inc.vxh *");
  EXPECT_TRUE(form->editing().extras().codeMaxBonus(0)->text().startsWith("// edited"));
  EXPECT_FALSE(form->compile().lastCompile().bModelLoaded);
  EXPECT_EQ(form->findChild<QLabel*>("FullPath")->text(), "");
}

TEST_F(CompileWiringTest, FunctionRowsComeOnlyFromEditorsOfOpenTabs) {
  programVariables().strCurrentScriptPath = kTui + "Main.vxa";
  form->findChild<CodeEditor*>("CodeMaxVXA")->setText("Welcome = PlayPhrase\r\n  function greet( name )\r\n");
  // The spare extra editor has no tab while no extra file is open.
  ASSERT_EQ(form->findChild<EditorTabStrip*>("tabNewCodeView")->tabCount(), 1);
  form->editing().extras().codeMaxBonus(0)->setText("Function leftOver( x )\r\n");

  form->compile().LoadFunctionCalls();
  const Grid& list = *form->findChild<Grid*>("gridList");
  ASSERT_EQ(list.rows(), list.fixedRows() + 1);
  EXPECT_EQ(list.text(1, statelist::kState), "greet");
  EXPECT_EQ(list.text(1, statelist::kFileName), kTui + "Main.vxa");
  EXPECT_EQ(list.text(1, statelist::kLineNumber), " 0");
}

// The JavaScript check lists its messages through the main window: the grid
// and its menu item come up; a message already listed changes nothing.
TEST_F(CompileWiringTest, AddErrorToGridShowsTheGrid) {
  ASSERT_TRUE(form->findChild<Grid*>("gridError")->isHidden());
  form->compile().AddErrorToGrid("x is not defined", 3, "/opt/t/a.js", true, 3);
  EXPECT_FALSE(form->findChild<Grid*>("gridError")->isHidden());
  EXPECT_TRUE(form->findChild<QAction*>("mnuShowErrorFile")->isEnabled());
  const int rows = form->findChild<Grid*>("gridError")->rows();
  form->compile().AddErrorToGrid("X IS NOT DEFINED", 3, "/OPT/T/A.JS", false, 3);
  EXPECT_EQ(form->findChild<Grid*>("gridError")->rows(), rows);
  EXPECT_EQ(form->findChild<Grid*>("gridError")->text(rows - 1, errorgrid::kSeverity), "[error]");
  EXPECT_TRUE(seam->messages().isEmpty());
}

// The checks, the grammar compile and the history windows run one at a
// time with the window's document commands, from the menu as from the
// toolbar: while one runs their items and buttons are off, and a click that
// reaches them anyway is dropped.
TEST_F(CompileWiringTest, TheChecksWaitForARunningDocumentCommand) {
  MainCommands& c = form->commands();
  Command* guarded[] = {&c.syntaxCheck, &c.javaScript, &c.compileABNF, &c.fileHistory, &c.viewArchives};
  form->commands().guard().runOneAtATime([&] {
    for (Command* command : guarded) {
      SCOPED_TRACE(command->definition().key);
      EXPECT_FALSE(command->menuItem()->isEnabled());
      EXPECT_FALSE(command->button().isEnabled());
      command->menuItem()->trigger();
      EXPECT_FALSE(command->run());
    }
  });
  EXPECT_TRUE(seam->messages().isEmpty());
  for (Command* command : guarded) EXPECT_TRUE(command->menuItem()->isEnabled()) << command->definition().key;
  QAction* check = form->findChild<QAction*>("mnuCheckScriptSyntax");
  EXPECT_EQ(check, c.syntaxCheck.menuItem());
  seam->answerMessage(Answer::OK, kNoScriptLoadedText);
  check->trigger();
}
