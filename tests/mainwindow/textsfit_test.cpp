// Every text a control carries shows whole in the interface font the
// program sets at start-up: in the main window with its To Do page shown,
// and in the IDE's smaller windows.
#include "compile/frmCompilerOptions.h"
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

class TextsFitTest : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(test::freshProgramWithLanguages());
    applyInterfaceFont();
  }
  void TearDown() override { QApplication::setFont(desktopFont); }

  const QFont desktopFont = QApplication::font();
  test::ScopedScriptedInteraction seam;
  test::LocalServerFiles server{test::serverRoot()};
  test::RecordingCompileRunner compiler;
};

}  // namespace

TEST_F(TextsFitTest, MainWindowAtItsOpeningSizeWithTheToDoPage) {
  // A script reopened at start, and a second tab, so the explorer shows.
  const QString script = "/opt/quarnel/sombreline/share/tui/Main.vxa";
  QDir().mkpath(QFileInfo(test::serverFile(script)).path());
  QFile file(test::serverFile(script));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("Main = JavaState\n{\n}\n");
  file.close();
  CreateRegKey(HKEY_LOCAL_MACHINE, kProductSettingsKey);
  SetRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, "LastOpenfile", 1, script);
  auto form = std::make_unique<Form1>(server, compiler);
  form->LoadUpMainForm();
  form->findChild<EditorTabStrip*>("tabNewCodeView")
      ->addTab("TAB2", "p.ps", 3, form->findChild<CodeEditor*>("CodeMaxPhrase"), TabDocument::Phrase);
  form->viewOptions().setOffered(ViewOptions::NavigationTree, true);
  form->showMainForm();
  form->findChild<ExplorerPane*>("tabExplore")->setTab(ExplorerPane::ToDo);
  QApplication::processEvents();
  ASSERT_FALSE(form->findChild<ExplorerPane*>("tabExplore")->isHidden());
  EXPECT_EQ(test::cutTexts(form.get()), QStringList{});
}

TEST_F(TextsFitTest, SmallerWindows) {
  const std::function<QWidget*()> windows[] = {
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
  for (const auto& make : windows) {
    std::unique_ptr<QWidget> window(make());
    window->show();
    QApplication::processEvents();
    SCOPED_TRACE(window->objectName().toStdString());
    EXPECT_EQ(test::cutTexts(window.get()), QStringList{});
  }
}
