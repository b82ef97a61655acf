// Every text a control carries shows whole in the interface font the
// program sets at start-up, whatever family the desktop gives it: in the
// main window with its To Do page shown, and in the IDE's smaller windows.
// Their lists' rows are as tall as a line of their font needs.
#include "compile/frmCompilerOptions.h"
#include "filehistory/FileHistoryCommands.h"
#include "filehistory/frmSearchFiles.h"
#include "filehistory/frmViewFileArchives.h"
#include "phrasetester/TesterMenuCommands.h"
#include "phrasetester/frmPlayPhrase.h"
#include "platform/codeeditorfinddialog.h"
#include "platform/codeeditoroptionsdialog.h"
#include "prompts/frmCreateNewPrompt.h"
#include "remote/ServerShell.h"
#include "remote/frmSFTPFileExplore.h"
#include "shell/frmTextView.h"
#include "worklists/frmCodeTemplateManagement.h"
#include "editor/EditorTabStrip.h"
#include "filehistory/frmFileArchiveOptions.h"
#include "filehistory/frmFileChangeHistory.h"
#include "mainwindow/ExplorerPane.h"
#include "mainwindow/Form1.h"
#include "platform/codeeditor.h"
#include "prompts/frmChoosePhraseDirectory.h"
#include "remote/frmSFTPDebug.h"
#include "remote/frmSSHConnProps.h"
#include "shell/InterfaceFont.h"
#include "shell/Module1.h"
#include "shell/RegistryAPI.h"
#include "shell/ViewOptions.h"
#include "shell/frmAbout.h"
#include "shell/frmApplicationOptions.h"
#include "shell/frmSplash.h"
#include "support/cuttexts.h"
#include "support/recordingcompilerunner.h"
#include "support/scriptedinteraction.h"
#include "support/sparserows.h"
#include "worklists/frmManageFavorites.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "folderserver.h"

using namespace vxa;

namespace {

// A desktop's interface family: the one the designs fit, a monospaced, a
// serif and a bold one, all wider.
struct DesktopFamily {
  const char* family;
  bool bold;
};

// Lets gtest print the parameter in failure output as the family name, with " bold" added when
// bold is set.
void PrintTo(const DesktopFamily& desktop, std::ostream* out) {
  *out << desktop.family << (desktop.bold ? " bold" : "");
}

// Each test runs once for every DesktopFamily listed in INSTANTIATE_TEST_SUITE_P, so each window
// is checked against four desktop fonts.
class TextsFitTest : public testing::TestWithParam<DesktopFamily> {
protected:
  // The order matters: the program is reset first, then the desktop font is put in place, and only
  // then is applyInterfaceFont called, so the interface font is set up over the family the desktop
  // gives, as at start-up.
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(test::freshProgramWithLanguages());
    // Starts from the current application font so that its size and other settings are kept, and
    // only the family and the weight change.
    QFont desktop = QApplication::font();
    desktop.setFamily(QString::fromLatin1(GetParam().family));
    desktop.setBold(GetParam().bold);
    QApplication::setFont(desktop);
    applyInterfaceFont();
  }
  // Both helpers return a list of the texts or rows that break the rule, so an empty list means
  // the window passes, and a failure prints the offenders under the window's object name.
  static void expectWhole(QWidget* window) {
    SCOPED_TRACE(window->objectName().toStdString());
    EXPECT_EQ(test::cutTexts(window), QStringList{});
    EXPECT_EQ(test::sparseRows(window), QStringList{});
  }
  // Puts back the font captured in desktopFont, so the next parameter starts from the same desktop
  // font and not from the one set here.
  void TearDown() override { QApplication::setFont(desktopFont); }

  // Initialised when the fixture is constructed, which is before SetUp changes the application
  // font.
  const QFont desktopFont = QApplication::font();
  test::ScopedScriptedInteraction seam;
  test::LocalServerFiles server{test::serverRoot()};
  test::RecordingCompileRunner compiler;
};

}  // namespace

TEST_P(TextsFitTest, MainWindowAtItsOpeningSizeWithTheToDoPage) {
  // A script reopened at start, and a second tab, so the explorer shows.
  const QString script = "/opt/quarnel/sombreline/share/tui/Main.vxa";
  // Creates the script's parent folders under the server root before the file is written.
  QDir().mkpath(QFileInfo(test::serverFile(script)).path());
  QFile file(test::serverFile(script));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("Main = JavaState\n{\n}\n");
  file.close();
  // LastOpenfile points at the script, so LoadUpMainForm reopens it as a start would.
  CreateRegKey(HKEY_LOCAL_MACHINE, kProductSettingsKey);
  SetRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, "LastOpenfile", 1, script);
  auto form = std::make_unique<Form1>(server, compiler);
  form->LoadUpMainForm();
  form->findChild<EditorTabStrip*>("tabNewCodeView")
      ->addTab("TAB2", "p.ps", 3, form->findChild<CodeEditor*>("CodeMaxPhrase"), TabDocument::Phrase);
  form->viewOptions().setOffered(ViewOptions::NavigationTree, true);
  form->showMainForm();
  form->findChild<ExplorerPane*>("tabExplore")->setTab(ExplorerPane::ToDo);
  // Lets the show and the layout settle before anything is measured.
  QApplication::processEvents();
  // Confirms the explorer is really visible; otherwise the To Do page would not be measured at
  // all.
  ASSERT_FALSE(form->findChild<ExplorerPane*>("tabExplore")->isHidden());
  expectWhole(form.get());
}

TEST_P(TextsFitTest, SmallerWindows) {
  // The windows' owner, as the program makes it, not loaded.
  Form1 form(server, compiler);
  // Each factory builds a new window, and several capture form by reference, so form must outlive
  // the loop.
  const std::function<QWidget*()> windows[] = {
      [&] { return new frmSearchFiles(form.fileHistory().searchWindowHost()); },
      [&] { return new frmViewFileArchives(form.fileHistory()); },
      [] { return new frmSFTPFileExplore; },
      [] { return new frmTextView; },
      [] {
        // showFor is called before returning, so the find dialog is measured as it looks when
        // shown.
        auto* find = new CodeEditorFindDialog(nullptr);
        find->showFor("x", true);
        return find;
      },
      [] { return new ServerShell; },
      [&] { return new frmCodeTemplateManagement(form.lang(), [] {}); },
      [] { return new frmCreateNewPrompt({}, [] { return QStringList{}; }); },
      [] { return new CodeEditorOptionsDialog(EditorProfile{}, {"Default", "Keywords"}); },
      [this] { return new frmFileChangeHistory(&server); },
      [] { return new frmFileArchiveOptions; },
      [] { return new frmApplicationOptions; },
      [] { return new frmManageFavorites([] {}); },
      [] { return new frmCompilerOptions; },
      [] { return new frmChoosePhraseDirectory; },
      [] { return new frmSSHConnProps; },
      [] { return new frmSFTPDebug; },
      [] { return new frmAbout("About", [](const QString&) { return 1033; }); },
      [] { return new frmSplash; },
  };
  // Each window is shown, laid out and checked, then deleted by the unique_ptr before the next one
  // is built.
  for (const auto& make : windows) {
    std::unique_ptr<QWidget> window(make());
    window->show();
    QApplication::processEvents();
    expectWhole(window.get());
  }
  // The tester window belongs to form.tester() and is taken by reference, so it is shown and
  // checked here but not deleted.
  phrasetester::frmPlayPhrase& tester = form.tester().playPhraseWindow();
  tester.show();
  QApplication::processEvents();
  expectWhole(&tester);
}

// Lists the family the designs fit plus three wider ones: monospaced, serif and the bold sans.
INSTANTIATE_TEST_SUITE_P(DesktopFamilies, TextsFitTest,
                         testing::Values(DesktopFamily{"DejaVu Sans", false}, DesktopFamily{"DejaVu Sans Mono", false},
                                         DesktopFamily{"DejaVu Serif", false}, DesktopFamily{"DejaVu Sans", true}));

