// The main window offscreen: set-up, settings across two runs, the modified
// marks, the extra tabs, tab switching, view options and the splitters.
// Server files come from a folder standing in for the SFTP service and the
// compile only records its runs; the window is given both as the program
// gives it the real ones.
#include "editor/ActiveEditor.h"
#include "editor/Editing.h"
#include "editor/CaretStatus.h"
#include "editor/EditorTabStrip.h"
#include "mainwindow/ExplorerPane.h"
#include "mainwindow/Form1.h"
#include "mainwindow/QuindleApp.h"
#include "mainwindow/SplitterBar.h"
#include "platform/codeeditor.h"
#include "platform/codeeditorlanguage.h"
#include "platform/forms.h"
#include "platform/grid.h"
#include "remote/frmSFTPFileExplore.h"
#include "shell/MainCommands.h"
#include "shell/Module1.h"
#include "shell/ProgramVariables.h"
#include "shell/RegistryAPI.h"
#include "shell/ViewOptions.h"
#include "shell/cTooltip.h"
#include "shell/frmTextView.h"
#include "support/recordingcompilerunner.h"
#include "support/scriptedinteraction.h"

#include <QStatusBar>
#include <QAction>
#include "shell/InterfaceFont.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMouseEvent>
#include <QToolBar>
#include <gtest/gtest.h>

#include <functional>

#include "folderserver.h"
#include <memory>

using namespace vxa;

namespace {

const QString kTui = "/opt/quarnel/sombreline/share/tui/";

class Form1Test : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(test::freshProgramWithLanguages());
  }

  void TearDown() override {
    unloadTextView();
    unloadSftpFileExplore();
  }

  // A window whose server files are the folder "server". The remote file
  // picker that start-up shows when it reopens nothing is cancelled, its
  // start folder recorded; a start that reopens a file shows none.
  std::unique_ptr<Form1> makeForm(bool reopensAFile = false) {
    if (!reopensAFile) seam->answerForm([this](QWidget* shown) {
      auto* picker = qobject_cast<frmSFTPFileExplore*>(shown);
      ASSERT_NE(picker, nullptr);
      EXPECT_FALSE(picker->bFoldersOnly);
      pickerStarts << picker->strStartRemoteFolder;
      picker->strRemoteFile.clear();
    });
    return std::make_unique<Form1>(server, compiler);
  }

  static QString serverFile(const QString& path) { return test::serverFile(path); }
  static void putOnServer(const QString& path, const QString& text) {
    QDir().mkpath(QFileInfo(serverFile(path)).path());
    QFile file(serverFile(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
  }

  QStringList pickerStarts;
  test::ScopedScriptedInteraction seam;
  test::LocalServerFiles server{test::serverRoot()};
  test::RecordingCompileRunner compiler;
};

QStringList captions(const EditorTabStrip& tabs) {
  QStringList list;
  for (int tab = 1; tab <= tabs.tabCount(); ++tab) list << tabs.caption(tab);
  return list;
}

}  // namespace

TEST_F(Form1Test, SetUpCreatesTheEditorsWithTheirLanguagesAndLimits) {
  auto form = makeForm();
  form->LoadUpMainForm();
  EXPECT_TRUE(seam->messages().isEmpty()) << seam->messages().join("\n").toStdString();

  struct Case { CodeEditor* editor; EditorLanguage* language; int undoLimit; bool readOnly; } cases[] = {
      {form->findChild<CodeEditor*>("CodeMaxVXA"), form->lang(), 100, false},
      {form->findChild<CodeEditor*>("CodeMaxPhrase"), form->PhraseLang(), 100, false},
      {form->findChild<CodeEditor*>("CodeMaxMacro"), form->lang(), 0, true},
      {form->editing().extras().codeMaxBonus(0), form->PhraseLang(), 100, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.editor->objectName().toStdString());
    ASSERT_NE(c.language, nullptr);
    EXPECT_EQ(c.editor->language(), c.language);
    EXPECT_EQ(c.editor->undoLimit(), c.undoLimit);
    EXPECT_EQ(c.editor->isReadOnly(), c.readOnly);
    EXPECT_FALSE(c.editor->canUndo());
  }
  EXPECT_EQ(form->lang()->name(), "VXA");
  EXPECT_EQ(form->XMLLang()->name(), "XML");
  EXPECT_EQ(form->GSLLang()->name(), "GSL");
  EXPECT_TRUE(form->editing().extras().codeMaxBonus(0)->isHidden());
  EXPECT_TRUE(form->findChild<CodeEditor*>("CodeMaxPhrase")->isHidden());

  // Tab 1 alone, for a new file; nothing reopened, so the picker came up.
  EditorTabStrip& tabs = *form->findChild<EditorTabStrip*>("tabNewCodeView");
  ASSERT_EQ(tabs.tabCount(), 1);
  EXPECT_EQ(tabs.key(1), "TAB1");
  EXPECT_EQ(tabs.caption(1), "{new file}");
  EXPECT_EQ(tabs.image(1), 1);
  EXPECT_EQ(tabs.editor(1), form->findChild<CodeEditor*>("CodeMaxVXA"));
  EXPECT_FALSE(form->findChild<QAction*>("mnuShowNavigationTree")->isEnabled());
  EXPECT_EQ(pickerStarts, QStringList{kTui});

  const ProgramVariables& g = programVariables();
  EXPECT_EQ(g.strConversationRoot, kTui);
  EXPECT_EQ(g.strPromptRoot, "/opt/quarnel/sombreline/share/prompts/");
  EXPECT_EQ(g.strCodecFolder, "PCM");
  EXPECT_EQ(g.strLanguage, "ENU");
  EXPECT_TRUE(g.bSettingsLoaded);
  EXPECT_EQ(form->CurrLine, -1);

  // Each editor of the tabs has a tool, showing nothing until hover texts come.
  cTooltip& tips = form->objTooltip();
  EXPECT_EQ(tips.MaxTipWidth(), 400);
  EXPECT_EQ(tips.ToolCount(), 3);
  EXPECT_EQ(tips.ToolText(form->findChild<CodeEditor*>("CodeMaxVXA")), "");
  EXPECT_EQ(tips.AddTool(form->findChild<CodeEditor*>("CodeMaxPhrase")), false);

  // The four default templates were written on this first start.
  EXPECT_EQ(EnumRegValues(HKEY_LOCAL_MACHINE, kProductSettingsKey + "\\Templates").size(), 4);
}

TEST_F(Form1Test, AMissingLanguageFileIsReportedAndSetUpGoesOn) {
  QFile::remove(appPath("GSL.lng"));
  // The set-up reports the file before it shows the file picker.
  seam->answerMessage(Answer::OK, "(error):53 (File not found: " + appPath("GSL.lng") +
                                      ") in procedure LoadUpMainForm of Form Form1");
  auto form = makeForm();
  form->LoadUpMainForm();
  EXPECT_EQ(form->lang()->name(), "VXA");
  EXPECT_EQ(pickerStarts.size(), 1);
}

TEST_F(Form1Test, SettingsWrittenAtExitAreReadBackAtTheNextSetUp) {
  const QString script = kTui + "Main.vxa";
  putOnServer(script, "Main = JavaState\n{\n}\n");
  {
    auto first = makeForm();
    first->LoadUpMainForm();
    first->findChild<QAction*>("mnuShowLineNumbers")->trigger();
    first->findChild<QAction*>("mnuViewToolbar")->trigger();
    first->findChild<QAction*>("mnuShowMacroExpansions")->trigger();
    first->findChild<QAction*>("mnuShowFullPathInTitle")->trigger();
    first->findChild<ExplorerPane*>("tabExplore")->setTab(ExplorerPane::ToDo);
    first->findChild<QCheckBox*>("chkToDoShowAll")->setChecked(true);
    first->resize(760, 560);
    programVariables().strLanguage = "DEU";
    programVariables().strCurrentScriptPath = script;
    first->SaveSettings();
  }
  EXPECT_TRUE(seam->messages().isEmpty()) << seam->messages().join("\n").toStdString();
  EXPECT_EQ(GetRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, "LastOpenfile", 1, "").toString(), script);

  resetProgramVariables();
  pickerStarts.clear();
  server.opened.clear();
  auto second = makeForm(true);
  int toDoReloads = 0;
  QObject::connect(second->findChild<QCheckBox*>("chkToDoShowAll"), &QCheckBox::toggled, [&] { ++toDoReloads; });
  second->LoadUpMainForm();

  // The last script is opened and compiled; no picker comes up.
  EXPECT_EQ(server.opened, QStringList{script});
  EXPECT_EQ(compiler.scripts, QStringList{script});
  EXPECT_EQ(programVariables().strCurrentScriptPath, script);
  EXPECT_TRUE(pickerStarts.isEmpty());
  EXPECT_TRUE(second->findChild<QAction*>("mnuShowLineNumbers")->isChecked());
  EXPECT_TRUE(second->findChild<CodeEditor*>("CodeMaxVXA")->lineNumbers());
  EXPECT_TRUE(second->commands().toggleLineNumbers.button().isChecked());
  EXPECT_FALSE(second->findChild<QAction*>("mnuViewToolbar")->isChecked());
  EXPECT_TRUE(second->findChild<QToolBar*>("Toolbar1")->isHidden());
  EXPECT_TRUE(second->findChild<QAction*>("mnuShowMacroExpansions")->isChecked());
  EXPECT_FALSE(second->findChild<QAction*>("mnuShowFullPathInTitle")->isChecked());
  EXPECT_EQ(second->findChild<ExplorerPane*>("tabExplore")->Tab(), ExplorerPane::ToDo);
  EXPECT_TRUE(second->findChild<QCheckBox*>("chkToDoShowAll")->isChecked());
  EXPECT_EQ(toDoReloads, 1);
  EXPECT_EQ(programVariables().strLanguage, "DEU");
  EXPECT_EQ(second->frameGeometry().size(), QSize(760, 560));
  // A profile saved at exit is found again (its key holds several values).
  EXPECT_GE(EnumRegValues(HKEY_LOCAL_MACHINE, kProductSettingsKey + "\\VXA").size(), 2);
}

// The stored place is the window's outer rectangle, frame included: it
// comes back as the same outer rectangle once the window is framed, so four
// starts and exits in a row leave it as it was.
TEST_F(Form1Test, FourStartsInARowKeepTheStoredOuterPlace) {
  CreateRegKey(HKEY_LOCAL_MACHINE, kProductSettingsKey);
  const std::pair<const char*, int> place[] = {{"Left", 1500}, {"Top", 900}, {"Width", 10500}, {"Height", 7500}};
  for (const auto& [name, twips] : place) SetRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, name, 4, twips);
  for (int start = 1; start <= 4; ++start) {
    auto form = makeForm(true);
    form->LoadSettings();
    form->show();
    QApplication::processEvents();
    ASSERT_NE(form->frameGeometry(), form->geometry()) << "the platform frames no window";
    EXPECT_EQ(form->frameGeometry(), QRect(100, 60, 700, 500)) << "start " << start;
    form->SaveSettings();
    for (const auto& [name, twips] : place)
      EXPECT_EQ(GetRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, name, 4, 0).toInt(), twips)
          << name << " after start " << start;
  }
  EXPECT_TRUE(seam->messages().isEmpty()) << seam->messages().join("\n").toStdString();
}

// What is stored is checked against the screen: a size it cannot take or a
// negative one gives the design size, held to the screen, without a
// message; a place off the screen comes back on it. The platform's screen
// is 800 x 800, narrower than the design.
TEST_F(Form1Test, StoredValuesOutOfRangeComeBackOnTheScreen) {
  const QSize design = makeForm(true)->size().boundedTo(QGuiApplication::primaryScreen()->availableGeometry().size());
  struct Case {
    const char* what;
    int left, top, width, height;
    QRect expected;
  } cases[] = {
      {"hostile width, height and left", -90000, 900, 2000000000, -5000, {0, 0, design.width(), design.height()}},
      {"a strip left on the right and bottom", 10500, 10500, 10500, 7500, {100, 300, 700, 500}},
      {"wholly below the screen", 1500, 90000, 10500, 7500, {0, 0, 700, 500}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    seam->clear();
    CreateRegKey(HKEY_LOCAL_MACHINE, kProductSettingsKey);
    const std::pair<const char*, int> place[] = {{"Left", c.left}, {"Top", c.top}, {"Width", c.width}, {"Height", c.height}};
    for (const auto& [name, value] : place) SetRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, name, 4, value);
    auto form = makeForm(true);
    form->LoadSettings();
    form->show();
    QApplication::processEvents();
    EXPECT_EQ(form->frameGeometry(), c.expected);
    EXPECT_TRUE(seam->messages().isEmpty()) << seam->messages().join("\n").toStdString();
  }
}

// A stored width or height below the least outer size the layout holds
// the window at (6500 twips, 434 pixels) is as unusable as none: the design
// size, placed by that size, without a message from the layout. Stored at
// (700, 700) on the 800 x 800 screen, the window comes up wholly on it.
TEST_F(Form1Test, AStoredSizeBelowTheLeastSizeGivesTheDesignSize) {
  // Not framed yet, the designed window is as large outside as inside; the
  // design is held to the screen.
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  const QSize design = makeForm(true)->size().boundedTo(area.size());
  struct Length {
    const char* what;
    int twips, pixels;  // pixels 0: the design's
  } lengths[] = {
      {"zero", 0, 0},          {"negative", -4500, 0},         {"one pixel", 15, 0},
      {"a pixel below the least", 433 * 15, 0},                {"the least", 434 * 15, 434},
      {"the screen's whole length", 800 * 15, 800},           {"a pixel past the screen", 801 * 15, 0},
      {"huge", 2000000000, 0},
  };
  for (bool width : {true, false}) {
    for (const Length& length : lengths) {
      SCOPED_TRACE(testing::Message() << (width ? "width: " : "height: ") << length.what);
      seam->clear();
      CreateRegKey(HKEY_LOCAL_MACHINE, kProductSettingsKey);
      const int other = 600 * 15;
      const std::pair<const char*, int> place[] = {{"Left", 700 * 15},
                                                   {"Top", 700 * 15},
                                                   {"Width", width ? length.twips : other},
                                                   {"Height", width ? other : length.twips}};
      for (const auto& [name, value] : place) SetRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, name, 4, value);
      auto form = makeForm(true);
      form->LoadSettings();
      form->show();
      QApplication::processEvents();
      const QRect outer = form->frameGeometry();
      const int expected = length.pixels ? length.pixels : width ? design.width() : design.height();
      EXPECT_EQ(width ? outer.width() : outer.height(), expected);
      EXPECT_EQ(width ? outer.height() : outer.width(), 600);
      // On the screen as far as its size allows.
      EXPECT_GE(outer.left(), area.left());
      EXPECT_GE(outer.top(), area.top());
      if (outer.width() <= area.width()) EXPECT_LE(outer.right(), area.right());
      if (outer.height() <= area.height()) EXPECT_LE(outer.bottom(), area.bottom());
      EXPECT_TRUE(seam->messages().isEmpty()) << seam->messages().join("\n").toStdString();
    }
  }
}

TEST_F(Form1Test, StartingWithNewDoesNotReopenTheLastFile) {
  CreateRegKey(HKEY_LOCAL_MACHINE, kProductSettingsKey);
  SetRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, "LastOpenfile", 1, kTui + "Gone.vxa");
  SetRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, "TabView", 4, 3);  // hidden outside debug mode
  putOnServer(kTui + "Gone.vxa", "x");
  struct Case { bool doNotOpen; bool onServer; int reopened; } cases[] = {
      {true, true, 0}, {false, true, 1}, {false, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "doNotOpen " << c.doNotOpen << ", onServer " << c.onServer);
    resetProgramVariables();
    pickerStarts.clear();
    server.opened.clear();
    seam->clear();
    programVariables().bDoNotOpenLastFile = c.doNotOpen;
    if (!c.onServer) QFile::remove(serverFile(kTui + "Gone.vxa"));
    auto form = makeForm(c.reopened == 1);
    form->LoadUpMainForm();
    const QStringList reopened = c.reopened ? QStringList{kTui + "Gone.vxa"} : QStringList{};
    EXPECT_EQ(server.opened, reopened);
    EXPECT_EQ(programVariables().strCurrentScriptPath, reopened.value(0));
    EXPECT_EQ(pickerStarts.size(), 1 - c.reopened);
    EXPECT_EQ(form->findChild<QAction*>("mnuShowNavigationTree")->isEnabled(), c.reopened == 1);
    EXPECT_EQ(form->findChild<ExplorerPane*>("tabExplore")->Tab(), 0);
    EXPECT_TRUE(seam->messages().isEmpty()) << seam->messages().join("\n").toStdString();
  }
}

TEST_F(Form1Test, SettingsAreWrittenAtExitOnlyAfterTheyWereRead) {
  wireQuindleServices();
  resetProgramVariables();
  EXPECT_TRUE(myFinalExit(false));
  EXPECT_FALSE(bRegKeyExists(HKEY_LOCAL_MACHINE, kProductSettingsKey));

  programVariables().bSettingsLoaded = true;
  EXPECT_TRUE(myFinalExit(false));
  EXPECT_TRUE(bRegKeyExists(HKEY_LOCAL_MACHINE, kProductSettingsKey));
  EXPECT_EQ(GetRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, "ShowToolbar", 4, 7).toInt(), -1);
}

TEST_F(Form1Test, ModifiedMarksAndTheSaveButtonFollowTheEditors) {
  putOnServer(kTui + "Inc.vxh", "Inc = JavaState\n");
  auto form = makeForm();
  form->LoadUpMainForm();
  EditorTabStrip& tabs = *form->findChild<EditorTabStrip*>("tabNewCodeView");
  programVariables().strCurrentPhrasePath = kTui + "Main_ENU.ps";
  tabs.addTab("TAB2", "Main_ENU.ps", 3, form->findChild<CodeEditor*>("CodeMaxPhrase"), TabDocument::Phrase);
  int line = 0;
  form->editing().extras().OpenNewBonusTab(kTui + "Inc.vxh", line);
  ASSERT_EQ(tabs.tabCount(), 3);
  QAction* save = &form->commands().save.button();

  // An edit in the extra editor marks its tab; Save follows tab 1 only.
  CodeEditor* extra = form->editing().extras().codeMaxBonus(0);
  extra->insertAt("// note\n", 0, 0);
  EXPECT_EQ(captions(tabs), QStringList({"{new file}", "Main_ENU.ps", "Inc.vxh *"}));
  EXPECT_FALSE(save->isEnabled());
  EXPECT_TRUE(form->editing().anyEditorModified());

  // Never a second mark, however often it runs.
  form->editing().CheckSave();
  form->editing().CheckSave();
  EXPECT_EQ(tabs.caption(3), "Inc.vxh *");

  tabs.selectTab(3);
  form->editing().CheckSave();
  EXPECT_TRUE(save->isEnabled());
  form->editing().UpdateUndoRedoButtons();
  EXPECT_TRUE(form->commands().undo.button().isEnabled());

  // Saved (unmodified): the mark goes, and so does one put there by hand.
  extra->setModified(false);
  tabs.setCaption(1, "{new file} *");
  form->editing().CheckSave();
  EXPECT_EQ(captions(tabs), QStringList({"{new file}", "Main_ENU.ps", "Inc.vxh"}));
  EXPECT_FALSE(save->isEnabled());
  EXPECT_FALSE(form->editing().anyEditorModified());

  // The phrase editor is asked even without its tab.
  tabs.removeTab("TAB2");
  form->findChild<CodeEditor*>("CodeMaxPhrase")->setText("changed", true);
  EXPECT_TRUE(form->editing().anyEditorModified());
}

TEST_F(Form1Test, ExtraTabsKeepTheirEditorsWithoutAPhraseServerTab) {
  putOnServer(kTui + "Inc.vxh", "a\nb\nc\nd\ne\n");
  putOnServer(kTui + "grammar/g.abnf", "#ABNF 1.0;\n");
  putOnServer(kTui + "other/Inc.vxh", "same name\n");
  auto form = makeForm();
  form->LoadUpMainForm();
  programVariables().strCurrentScriptPath = kTui + "Main.vxa";
  EditorTabStrip& tabs = *form->findChild<EditorTabStrip*>("tabNewCodeView");

  int line = 3;
  form->editing().extras().OpenNewBonusTab(kTui + "Inc.vxh", line, true);
  int far = 99;
  form->editing().extras().OpenNewBonusTab(kTui + "grammar/g.abnf", far);
  ASSERT_EQ(tabs.tabCount(), 3);
  EXPECT_EQ(far, form->editing().extras().codeMaxBonus(1)->lineCount() - 1);  // clamped for the caller

  struct Case { int tab; const char* key; CodeEditor* editor; EditorLanguage* language; int image; } cases[] = {
      {2, "TAB3", form->editing().extras().codeMaxBonus(0), form->lang(), 1},
      {3, "TAB4", form->editing().extras().codeMaxBonus(1), form->GSLLang(), 6},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tabs.key(c.tab), c.key);
    EXPECT_EQ(tabs.editor(c.tab), c.editor);
    EXPECT_EQ(c.editor->language(), c.language);
    EXPECT_EQ(tabs.image(c.tab), c.image);
  }
  EXPECT_EQ(tabs.selectedTab(), 2);
  EXPECT_EQ(form->editing().extras().codeMaxBonus(0)->selection().startLine, 3);
  EXPECT_EQ(strGetActiveFilePath(*form->findChild<EditorTabStrip*>("tabNewCodeView")), kTui + "Inc.vxh");
  EXPECT_EQ(form->objTooltip().ToolCount(), 4);

  // A file of an open name, from any folder, selects the open tab instead.
  tabs.selectTab(1);
  int zero = 0;
  form->editing().extras().OpenNewBonusTab(kTui + "other/Inc.vxh", zero, true);
  EXPECT_EQ(tabs.tabCount(), 3);
  EXPECT_EQ(tabs.selectedTab(), 2);
  int found = -7;
  EXPECT_EQ(form->grammars().strFindOpenFileByName("MAIN.VXA", found), kTui + "Main.vxa");
  EXPECT_EQ(found, 1);
  EXPECT_EQ(form->grammars().strFindOpenFileByName("g.ABNF", found), kTui + "grammar/g.abnf");
  EXPECT_EQ(found, 3);
  found = -7;
  EXPECT_EQ(form->grammars().strFindOpenFileByName("none.vxa", found), "");
  EXPECT_EQ(found, -7);

  form->editing().extras().windowList().UpdateWindowFileList();
  QStringList items;
  for (QAction* item : form->editing().extras().windowList().items()) items << item->text();
  EXPECT_EQ(items, QStringList({"&1 Main.vxa", "&2 Inc.vxh", "&3 g.abnf"}));
  form->editing().extras().windowList().mnuWindowList_Click(2);
  EXPECT_EQ(tabs.selectedTab(), 3);

  // Closing drops the extra tabs: the spare stays, empty of edits; the
  // others go with their tools.
  form->editing().extras().codeMaxBonus(0)->insertAt("x", 0, 0);
  QPointer<CodeEditor> second = form->editing().extras().codeMaxBonus(1);
  form->editing().extras().CloseAllBonusFiles();
  EXPECT_EQ(tabs.tabCount(), 1);
  EXPECT_EQ(tabs.selectedTab(), 1);
  EXPECT_TRUE(second.isNull());
  EXPECT_EQ(form->editing().extras().codeMaxBonusCount(), 1);
  EXPECT_FALSE(form->editing().extras().codeMaxBonus(0)->modified());
  EXPECT_TRUE(form->editing().extras().codeMaxBonus(0)->isHidden());
  EXPECT_EQ(form->objTooltip().ToolCount(), 3);
  EXPECT_EQ(form->editing().extras().windowList().items().size(), 2);
  EXPECT_TRUE(seam->messages().isEmpty()) << seam->messages().join("\n").toStdString();
}

TEST_F(Form1Test, IncludeListsOpenInOrderAndSkipMissingFiles) {
  putOnServer(kTui + "Base.vxa", "base\n");
  putOnServer(kTui + "VUICommon.abnf.txt", "grammar\n");
  putOnServer(kTui + "Inc.vxh", "inc\n");
  auto form = makeForm();
  form->LoadUpMainForm();
  EditorTabStrip& tabs = *form->findChild<EditorTabStrip*>("tabNewCodeView");
  tabs.addTab("TAB2", "Main_ENU.ps", 3, form->findChild<CodeEditor*>("CodeMaxPhrase"), TabDocument::Phrase);
  form->findChild<Grid*>("gridInheritedStates")->addRow({"Base.vxa", kTui + "Base.vxa"});
  for (const QString& path : {kTui + "Missing.vxh", QString(), kTui + "VUICommon.abnf.txt", kTui + "Inc.vxh"})
    form->findChild<Grid*>("gridIncludedFiles")->addRow({QFileInfo(path).fileName(), path});

  // Only the service's own message for the missing file, once per opening.
  const QString missing = "Error - could not find remote file: " + kTui + "Missing.vxh";
  seam->answerMessage(Answer::OK, missing);
  form->editing().OpenBonusFiles();
  EXPECT_EQ(captions(tabs), QStringList({"{new file}", "Main_ENU.ps", "Base.vxa", "VUICommon.abnf.txt", "Inc.vxh"}));
  EXPECT_EQ(tabs.key(5), "TAB5");
  EXPECT_EQ(tabs.serverPath(4), kTui + "VUICommon.abnf.txt");
  EXPECT_EQ(tabs.image(4), 6);
  EXPECT_EQ(form->editing().extras().codeMaxBonus(2)->text(), "inc\r\n");
  EXPECT_TRUE(QFileInfo::exists(appPath("LocalRoot" + kTui + "VUICommon.abnf.txt.temp")));

  // Opening again replaces the extra tabs; the mirror copies stand.
  seam->answerMessage(Answer::OK, missing);
  form->editing().OpenBonusFiles();
  EXPECT_EQ(tabs.tabCount(), 5);
  EXPECT_EQ(form->editing().extras().codeMaxBonusCount(), 3);
}

TEST_F(Form1Test, SwitchingTabsShowsOnlyTheSelectedEditor) {
  putOnServer(kTui + "Inc.vxh", "inc\n");
  auto form = makeForm();
  form->LoadUpMainForm();
  EditorTabStrip& tabs = *form->findChild<EditorTabStrip*>("tabNewCodeView");
  tabs.addTab("TAB2", "Main_ENU.ps", 3, form->findChild<CodeEditor*>("CodeMaxPhrase"), TabDocument::Phrase);
  int line = 0;
  form->editing().extras().OpenNewBonusTab(kTui + "Inc.vxh", line);

  // Hidden at start-up: a switch changes nothing.
  tabs.selectTab(2);
  EXPECT_TRUE(form->findChild<CodeEditor*>("CodeMaxPhrase")->isHidden());

  form->showMainForm();
  for (int tab : {1, 3, 2, 1}) {
    tabs.selectTab(tab);
    for (CodeEditor* editor : {form->findChild<CodeEditor*>("CodeMaxVXA"), form->findChild<CodeEditor*>("CodeMaxPhrase"), form->editing().extras().codeMaxBonus(0)})
      EXPECT_EQ(!editor->isHidden(), editor == tabs.editor(tab)) << "tab " << tab;
  }
  form->hide();
}

TEST_F(Form1Test, ViewOptions) {
  auto form = makeForm();
  form->LoadUpMainForm();
  ProgramVariables& g = programVariables();

  struct Title { QString path; bool full; QString title; } titles[] = {
      {"", true, "VXA Studio Quindle - []"},
      {"", false, "VXA Studio Quindle - "},
      {kTui + "Main.vxa", true, "VXA Studio Quindle - [" + kTui + "Main.vxa]"},
      {kTui + "Main.vxa", false, "VXA Studio Quindle - Main.vxa"},
  };
  for (const Title& t : titles) {
    g.strCurrentScriptPath = t.path;
    form->findChild<QAction*>("mnuShowFullPathInTitle")->setChecked(!t.full);
    form->findChild<QAction*>("mnuShowFullPathInTitle")->trigger();
    EXPECT_EQ(form->windowTitle(), t.title);
  }

  // Macro expansions on with the separate form checked: item enabled, no pane.
  form->findChild<QAction*>("mnuViewMacrosOnSeperateForm")->setChecked(true);
  form->findChild<QAction*>("mnuShowMacroExpansions")->trigger();
  EXPECT_TRUE(form->findChild<QAction*>("mnuViewMacrosOnSeperateForm")->isEnabled());
  EXPECT_TRUE(form->findChild<CodeEditor*>("CodeMaxMacro")->isHidden());
  form->findChild<QAction*>("mnuViewMacrosOnSeperateForm")->trigger();  // through the menu: off, pane shown
  EXPECT_FALSE(form->findChild<QAction*>("mnuViewMacrosOnSeperateForm")->isChecked());
  EXPECT_FALSE(form->findChild<CodeEditor*>("CodeMaxMacro")->isHidden());
  EXPECT_FALSE(form->findChild<SplitterBar*>("imgSplitter_Hor")->isHidden());

  // Off again: the separate window closes, the item keeps its mark disabled.
  form->findChild<QAction*>("mnuViewMacrosOnSeperateForm")->setChecked(true);
  textView();
  form->findChild<QAction*>("mnuShowMacroExpansions")->trigger();
  EXPECT_FALSE(textViewLoaded());
  EXPECT_FALSE(form->findChild<QAction*>("mnuViewMacrosOnSeperateForm")->isEnabled());
  EXPECT_TRUE(form->findChild<QAction*>("mnuViewMacrosOnSeperateForm")->isChecked());
  EXPECT_TRUE(form->findChild<CodeEditor*>("CodeMaxMacro")->isHidden());

  // Navigation tree with one tab only: checked, yet no explorer pane.
  form->viewOptions().setOffered(ViewOptions::NavigationTree, true);
  form->findChild<QAction*>("mnuShowNavigationTree")->setChecked(false);
  form->findChild<QAction*>("mnuShowNavigationTree")->trigger();
  EXPECT_TRUE(form->findChild<QAction*>("mnuShowNavigationTree")->isChecked());
  EXPECT_TRUE(form->findChild<ExplorerPane*>("tabExplore")->isHidden());

  // Bookmarks off hides the margins and the five buttons.
  form->findChild<QAction*>("mnuUseBookmarks")->trigger();
  EXPECT_FALSE(form->commands().setBookmark.button().isVisible());
  form->findChild<QAction*>("mnuUseBookmarks")->trigger();
  EXPECT_TRUE(form->findChild<CodeEditor*>("CodeMaxVXA")->bookmarkMargin());
  EXPECT_TRUE(form->editing().extras().codeMaxBonus(0)->bookmarkMargin());
}

TEST_F(Form1Test, LayoutKeepsTheMinimumSizeAndDragsStayWithinTheLimits) {
  // The design's places hold in the font the program draws in.
  const QFont desktopFont = QApplication::font();
  applyInterfaceFont();
  struct RestoreFont {
    QFont font;
    ~RestoreFont() { QApplication::setFont(font); }
  } restore{desktopFont};
  auto form = makeForm();
  form->LoadUpMainForm();
  form->findChild<EditorTabStrip*>("tabNewCodeView")->addTab("TAB2", "p.ps", 3, form->findChild<CodeEditor*>("CodeMaxPhrase"), TabDocument::Phrase);
  form->viewOptions().setOffered(ViewOptions::NavigationTree, true);
  form->showMainForm();
  form->resize(200, 200);
  QApplication::processEvents();
  EXPECT_GE(pixelsToTwips(form->frameGeometry().width()), 6500);
  EXPECT_GE(pixelsToTwips(form->frameGeometry().height()), 6500);
  form->resize(1000, 700);
  QApplication::processEvents();
  ASSERT_FALSE(form->findChild<ExplorerPane*>("tabExplore")->isHidden());

  // Dragging the vertical bar far left stops at 2000, then the layout puts
  // it at 2285, or further right where the pane's captions need it; a move
  // without a press changes nothing.
  const double least = std::max(2285.0, form->explorerCaptionsWidth());
  SplitterBar* bar = form->findChild<SplitterBar*>("imgSplitter_Vertical");
  auto send = [&](QEvent::Type type, int x, Qt::MouseButtons buttons) {
    QMouseEvent event(type, QPointF(x, 2), bar->mapToGlobal(QPointF(x, 2)), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(bar, &event);
  };
  send(QEvent::MouseMove, -100, Qt::NoButton);
  EXPECT_EQ(form->splitterVertical(), 2400);
  send(QEvent::MouseButtonPress, 0, Qt::LeftButton);
  send(QEvent::MouseMove, 20, Qt::LeftButton);
  EXPECT_EQ(form->splitterVertical(), 2700);
  // 2700 - 900 = 1800 at the move; the layout that follows puts it on the least.
  send(QEvent::MouseMove, -60, Qt::LeftButton);
  EXPECT_EQ(form->splitterVertical(), least);
  send(QEvent::MouseMove, -60, Qt::LeftButton);
  EXPECT_EQ(form->splitterVertical(), least);
  send(QEvent::MouseButtonRelease, 0, Qt::NoButton);
  send(QEvent::MouseMove, 30, Qt::NoButton);
  EXPECT_EQ(form->splitterVertical(), least);
  // The editors start right of the bar.
  EXPECT_EQ(form->findChild<CodeEditor*>("CodeMaxVXA")->x(), twipsToPixels(least + 50));
  form->hide();
}

// The toolbar button, the View menu item and the option are three ways to
// one switch: whichever is used, all show the same and the editors follow.
TEST_F(Form1Test, TheLineNumberButtonMenuItemAndOptionStayInStep) {
  auto form = makeForm();
  form->LoadUpMainForm();
  QAction* item = form->findChild<QAction*>("mnuShowLineNumbers");
  QAction* button = &form->commands().toggleLineNumbers.button();
  ViewOptions& options = form->viewOptions();
  const CodeEditor* editors[] = {form->findChild<CodeEditor*>("CodeMaxVXA"),
                                 form->findChild<CodeEditor*>("CodeMaxPhrase")};
  ASSERT_FALSE(options.value(ViewOptions::LineNumbers));
  struct Step { const char* how; std::function<void()> use; bool on; } steps[] = {
      {"button pressed", [&] { button->trigger(); }, true},
      {"button pressed again", [&] { button->trigger(); }, false},
      {"menu item", [&] { item->trigger(); }, true},
      {"button after the item", [&] { button->trigger(); }, false},
      {"option set", [&] { options.setValue(ViewOptions::LineNumbers, true); }, true},
      {"menu item after the option", [&] { item->trigger(); }, false},
      {"option flipped", [&] { options.flip(ViewOptions::LineNumbers); }, true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.how);
    step.use();
    EXPECT_EQ(options.value(ViewOptions::LineNumbers), step.on);
    EXPECT_EQ(item->isChecked(), step.on);
    EXPECT_EQ(button->isChecked(), step.on);
    for (const CodeEditor* editor : editors) EXPECT_EQ(editor->lineNumbers(), step.on) << editor->objectName().toStdString();
  }
}

// Each subsystem adds its own items to the window's menus: together they
// stand where users know them.
TEST_F(Form1Test, TheSubsystemsItemsStandInTheirPlacesInTheMenus) {
  auto form = std::make_unique<Form1>(server, compiler);
  auto names = [](const QMenu* menu) {
    QStringList list;
    for (const QAction* item : menu->actions())
      list << (item->isSeparator() ? QStringLiteral("-") : item->menu() ? item->menu()->objectName() : item->objectName());
    return list;
  };
  // The tester first, the conversation commands after New File, "Recent"
  // between separators before Exit.
  EXPECT_EQ(names(form->findChild<QMenu*>("mnuFile")),
            QStringList({"mnuPlayPhrase", "mnuOpenFile", "mnuNewFile", "mnuCreateNewConversation", "mnuAddNewLanguage",
                         "mnuQuickView", "mnuSave", "mnuSaveAs", "mnuSaveAll", "-", "mnuFileChangeHistory",
                         "mnuTailwick", "mnuExportTreeViewToFile", "mnuShowXML", "mnuShowGraph", "mnuViewArchives",
                         "mnuCheckJavaScriptSyntax", "mnuCompileABNFFiles", "mnuStopABNFCompile", "-", "mnuPrint", "-", "mnuRecent", "-",
                         "mnuExit"}));
  // "Find Unused States" and "Lock file for changes" end their menus after a separator.
  const QStringList edit = names(form->findChild<QMenu*>("mnuEdit"));
  EXPECT_EQ(edit.mid(0, 3), QStringList({"mnuBack", "mnuCheckScriptSyntax", "mnuCut"}));
  EXPECT_EQ(edit.mid(edit.size() - 3), QStringList({"mnuFindInFiles", "-", "mnuFindUnusedStates"}));
  const QStringList view = names(form->findChild<QMenu*>("mnuView"));
  EXPECT_EQ(view.mid(view.indexOf("mnuAlwaysShowPhraseServerCode")),
            QStringList({"mnuAlwaysShowPhraseServerCode", "mnuPhraseLanguages", "mnuShowErrorFile", "mnuGotoLine", "-",
                         "mnuLockFile"}));
  // No command is left without its handler.
  for (Command* command : form->commands().all()) EXPECT_TRUE(command->hasHandler()) << command->definition().key;
}
