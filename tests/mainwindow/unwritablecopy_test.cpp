// Every way the main window saves a document, with the working copies on a
// disk that is full or read-only (a real tmpfs in the test server's mount
// namespace), or with a folder put in the working copy's place while the
// program runs: the server's file stays as it was, nothing is uploaded, the
// document stays changed and open, and the message names the working copy
// and the system's reason. A folder stands in for the server.
#include "editor/Editing.h"
#include "editor/EditorTabStrip.h"
#include "editor/ExtraTabs.h"
#include "filehistory/FileArchive.h"
#include "filehistory/FileHistoryCommands.h"
#include "filehistory/frmViewFileArchives.h"
#include "mainwindow/Form1.h"
#include "platform/codeeditor.h"
#include "platform/forms.h"
#include "platform/grid.h"
#include "remote/LocalMirror.h"
#include "remote/testserver_env.h"
#include "shell/Module1.h"
#include "shell/StartupPorts.h"
#include "support/recordingcompilerunner.h"
#include "support/scriptedinteraction.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <functional>
#include <gtest/gtest.h>

#include "folderserver.h"
#include <memory>

using namespace vxa;

namespace {

const QString kTui = "/opt/quarnel/sombreline/share/tui/";
const QString kScript = kTui + "Main.vxa";
const QString kInclude = kTui + "Inc.vxh";
const QByteArray kScriptText = "Main = JavaState\r\n";
const QByteArray kIncludeText = "Inc = JavaState\r\n";

QByteArray readFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

enum class Disk { Full, ReadOnly, Replaced };

class UnwritableCopyTest : public testing::Test {
protected:
  void SetUp() override {
    if (!test::testServerEnv()) GTEST_SKIP() << "needs the test server's mount namespace";
    ASSERT_NO_FATAL_FAILURE(test::freshProgramWithLanguages());
    writeFile(test::serverFile(kScript), kScriptText);
    writeFile(test::serverFile(kInclude), kIncludeText);
    ASSERT_TRUE(test::mountSmallDisk(defaultMirrorRoot(), 1024));
    mounted_ = true;
  }

  void TearDown() override {
    form.reset();
    if (mounted_) test::unmountDisk(defaultMirrorRoot());
  }

  // The window with the script open, and the include in a tab of its own
  // when asked, all fetched onto the small disk, which is then made full or
  // read-only.
  void openOn(Disk disk, bool include, bool moveToIncludeTab = false) {
    form = std::make_unique<Form1>(server, compiler);
    seam->answerForm([](QWidget*) {});
    form->LoadUpMainForm();
    form->editing().opening().LoadUpFile(kScript);
    if (include) {
      int line = 0;
      form->editing().extras().OpenNewBonusTab(kInclude, line, moveToIncludeTab);
    }
    seam->clear();
    if (disk == Disk::Full) ASSERT_TRUE(test::fillDisk(defaultMirrorRoot()));
    if (disk == Disk::ReadOnly)
      ASSERT_EQ(QProcess::execute("mount", {"-o", "remount,ro", defaultMirrorRoot()}), 0);
  }

  // Start-up and the exit procedure see this window as the main window.
  void makeItTheMainWindow() {
    StartupServices services;
    services.mainForm = [this]() -> MainFormPort& { return *form; };
    services.documents = [this]() -> DocumentsPort& { return form->editing(); };
    services.existingMainWindow = [this]() -> QWidget* { return form.get(); };
    setStartupServices(services);
  }

  CodeEditor& script() { return *form->findChild<CodeEditor*>("CodeMaxVXA"); }
  EditorTabStrip& tabs() { return *form->findChild<EditorTabStrip*>("tabNewCodeView"); }
  void trigger(const char* name) { form->findChild<QAction*>(name)->trigger(); }

  test::LocalServerFiles server{test::serverRoot()};
  test::RecordingCompileRunner compiler;
  test::ScopedScriptedInteraction seam;
  std::unique_ptr<Form1> form;

private:
  bool mounted_ = false;
};

}  // namespace

TEST_F(UnwritableCopyTest, NoSaveUploadsOrUnmarksWhatItCouldNotWriteAndEachSaysWhy) {
  const struct {
    const char* name;
    bool include;   // the include is open in a tab of its own
    bool moveToIt;  // opened as a quick view, which selects its tab
    // Saves the way the user does; the edited document is the include when
    // include is set, else the script.
    std::function<void()> save;
  } flows[] = {
      {"Ctrl+S", false, false, [this] { trigger("mnuSave"); }},
      {"Save All", false, false, [this] { trigger("mnuSaveAll"); }},
      {"File > Exit, Yes to saving", false, false,
       [this] {
         makeItTheMainWindow();
         seam->answerMessage(Answer::Yes, "Save pending changes?");
         trigger("mnuExit");
       }},
      {"an include tab's save", true, false,
       [this] {
         tabs().selectTab(2);
         trigger("mnuSave");
       }},
      {"a quick view's save", true, true, [this] { trigger("mnuSave"); }},
  };
  for (const Disk disk : {Disk::Full, Disk::ReadOnly, Disk::Replaced}) {
    const char* reason = disk == Disk::Full       ? "No space left on device"
                         : disk == Disk::ReadOnly ? "Read-only file system"
                                                  : "is not a regular file";
    for (const auto& flow : flows) {
      SCOPED_TRACE(std::string(flow.name) + ", " + reason);
      TearDown();
      SetUp();
      openOn(disk, flow.include, flow.moveToIt);
      const QString serverPath = flow.include ? kInclude : kScript;
      const QByteArray serverText = flow.include ? kIncludeText : kScriptText;
      CodeEditor& editor = flow.include ? *form->editing().extras().codeMaxBonus(0) : script();
      const int tab = flow.include ? 2 : 1;
      const QString local = test::mirrorFile(serverPath);
      // Another program puts a folder where the working copy was.
      if (disk == Disk::Replaced) {
        ASSERT_TRUE(QFile::remove(local));
        ASSERT_TRUE(QDir().mkdir(local));
      }
      const QByteArray copyBefore = readFile(local);
      editor.insertAt("// edited\r\n", 0, 0);

      seam->setAcknowledgeNotices(true);
      EXPECT_NO_THROW(flow.save()) << "the program stays";
      seam->setAcknowledgeNotices(false);

      QStringList said = seam->messages();
      said.removeAll("Save pending changes?");
      ASSERT_EQ(said.size(), 1) << said.join('\n').toStdString();
      EXPECT_TRUE(said[0].contains(local)) << said[0].toStdString();
      EXPECT_TRUE(said[0].contains(reason)) << said[0].toStdString();
      EXPECT_EQ(readFile(test::serverFile(serverPath)), serverText);
      EXPECT_TRUE(server.uploads.isEmpty());
      EXPECT_EQ(readFile(local), copyBefore);
      EXPECT_EQ(QFileInfo(local).isDir(), disk == Disk::Replaced);
      EXPECT_TRUE(editor.modified());
      EXPECT_TRUE(tabs().caption(tab).endsWith(" *")) << tabs().caption(tab).toStdString();
      EXPECT_TRUE(editor.text().startsWith("// edited\r\n"));
    }
  }
}

// Revert to an archived version with the working copy's disk full: the
// editor keeps its text, nothing is uploaded, and the message names the
// working copy and why.
TEST_F(UnwritableCopyTest, ARevertThatCannotWriteTheCopyReloadsAndUploadsNothing) {
  form = std::make_unique<Form1>(server, compiler);
  seam->answerForm([](QWidget*) {});
  form->LoadUpMainForm();
  form->editing().opening().LoadUpFile(kScript);
  seam->clear();
  const QString local = test::mirrorFile(kScript);
  // Revisions to go back to.
  script().insertAt("// first\r\n", 0, 0);
  ASSERT_TRUE(form->editing().saving().SaveFile(true));
  script().insertAt("// second\r\n", 0, 0);
  ASSERT_TRUE(form->editing().saving().SaveFile(true));
  server.uploads.clear();
  const QByteArray serverText = readFile(test::serverFile(kScript));
  const QString editorText = script().text();
  ASSERT_TRUE(test::fillDisk(defaultMirrorRoot()));

  seam->answerForm([&](QWidget* shown) {
    auto* viewer = dynamic_cast<frmViewFileArchives*>(shown);
    ASSERT_NE(viewer, nullptr);
    Grid* grid = viewer->myGrid();
    ASSERT_GE(grid->rows(), 2);
    grid->select(grid->rows() - 1, 1);
    seam->answerMessage(Answer::Yes, "Overwite the current file with the selected archived version?");
    seam->setAcknowledgeNotices(true);
    viewer->cmdRevertToPreviousVersion_Click();
    seam->setAcknowledgeNotices(false);
  });
  form->fileHistory().mnuViewArchives_Click();

  QStringList said = seam->messages();
  said.removeAll("Overwite the current file with the selected archived version?");
  ASSERT_EQ(said.size(), 1) << said.join('\n').toStdString();
  EXPECT_TRUE(said[0].contains(local)) << said[0].toStdString();
  EXPECT_TRUE(said[0].contains("No space left on device")) << said[0].toStdString();
  EXPECT_EQ(script().text(), editorText);
  EXPECT_TRUE(server.uploads.isEmpty());
  EXPECT_EQ(readFile(test::serverFile(kScript)), serverText);
  EXPECT_FALSE(readFile(local).isEmpty());
}
