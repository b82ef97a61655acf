// Opening, positioning, saving and locking documents in the main window,
// offscreen. A folder stands in for the server: the window's server files
// read and write it as the real service reads and writes the server, server.uploads
// turning DOS line ends into Unix ones. The remote file picker is answered
// through the scripted seam.
#include "editor/Editing.h"
#include "editor/CaretStatus.h"
#include "editor/ToolbarCommands.h"
#include "editor/EditorTabStrip.h"
#include "filehistory/FileArchive.h"
#include "filehistory/frmViewFileArchives.h"
#include "filehistory/FileHistoryCommands.h"
#include "mainwindow/Form1.h"
#include "mainwindow/QuindleApp.h"
#include "platform/codeeditor.h"
#include "platform/codeeditorlanguage.h"
#include "platform/forms.h"
#include "platform/grid.h"
#include "remote/frmSFTPFileExplore.h"
#include "shell/Module1.h"
#include "shell/ProgramVariables.h"
#include "shell/RecentFiles.h"
#include "shell/RegistryAPI.h"
#include "shell/StartupPorts.h"
#include "shell/frmTextView.h"
#include "support/recordingcompilerunner.h"
#include "support/scriptedinteraction.h"

#include <QToolBar>
#include <QStatusBar>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QTimer>
#include <gtest/gtest.h>

#include "folderserver.h"
#include <memory>

using namespace vxa;

namespace {

// What a save whose upload failed tells the user.
QString notUploadedText(const QString& serverPath) {
  // The text starts with the whole server path it is given, so notUploadedText(kTui + "Inc.vxh")
  // begins "/opt/quarnel/sombreline/share/tui/Inc.vxh could not…". Its wording, including the two
  // spaces after each full stop, is the text the save tests pair with an OK answer.
  return serverPath + " could not be uploaded to the server.  The text is kept in the editor and in the local "
                      "copy, and the file stays marked as changed.";
}

// Every server and mirror path here is kTui plus a file name. The trailing slash lets names be
// appended directly, and it matters to the picker checks: with no script open the picker starts at
// kTui with its slash, but New File starts at the script's folder without one.
const QString kTui = "/opt/quarnel/sombreline/share/tui/";
// The question the open commands ask before they throw away pending edits. Tests answer it with
// Cancel to keep the edits, or with OK to go on.
const QString kDiscardText =
    "There are pending changes in one of the open files.  Discard changes and open new file?";

using test::mirrorFile;
using test::serverFile;

// A file that cannot be opened reads as an empty array, so a comparison against the expected bytes
// fails with a readable value instead of aborting.
QByteArray readFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
  // The parent folders are made first, so nested names such as "sub/Other.vxa" or "other/Main.vxa"
  // can be written under a folder that does not yet exist.
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  // An ASSERT inside a void helper ends only this helper, not the calling test. A failed open
  // therefore leaves the file unwritten while the test keeps running.
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

using test::Upload;

// The members are destroyed in reverse order, so seam, declared last, would go before form. For
// that reason TearDown resets form explicitly, while the scripted seam and the folder server still
// exist.
class DocumentsTest : public testing::Test {
protected:
  void SetUp() override {
    // A fatal failure in the fresh-program helper stops SetUp, and gtest then skips the test body.
    // No test runs on half-prepared program state.
    ASSERT_NO_FATAL_FAILURE(test::freshProgramWithLanguages());
    // The picker is unloaded before each test and again after it. pickerStarts and the picker's
    // fields are then read from a picker set up for this test only.
    unloadSftpFileExplore();
  }

  void TearDown() override {
    // The window goes first, before the text view and the picker it may have loaded are unloaded.
    form.reset();
    unloadTextView();
    unloadSftpFileExplore();
  }

  // Start-up and the exit procedure see this window as the main window.
  void makeItTheMainWindow() {
    // Start-up and the exit procedure reach the window only through these services.
    StartupServices services;
    // Each lambda captures this and dereferences form when it is called, so the services follow
    // whatever window the fixture holds at that moment. The two tests that use this helper call
    // wireQuindleServices() before they end.
    services.mainForm = [this]() -> MainFormPort& { return *form; };
    services.documents = [this]() -> DocumentsPort& { return form->editing(); };
    services.existingMainWindow = [this]() -> QWidget* { return form.get(); };
    setStartupServices(services);
  }

  // A set-up window whose server files are the folder "server"; the
  // picker that start-up shows is cancelled.
  void makeForm() {
    // The window gets the fixture's folder server and recording compile runner. Every upload and
    // every compile it makes lands in server.uploads and compiler.scripts, where the tests read
    // them.
    form = std::make_unique<Form1>(server, compiler);
    // An answer that changes nothing on the shown form leaves the start-up picker without a
    // choice, which counts as a cancel.
    seam->answerForm([](QWidget*) {});
    form->LoadUpMainForm();
    // Clearing drops the messages and forms recorded during start-up. Later checks of messages(),
    // formsShown() and allAnswersUsed() then see only what the test itself caused.
    seam->clear();
  }

  // Answers the remote file picker with a choice ("" cancels), recording
  // how it was set up.
  void answerPicker(const QString& choice) {
    // The callback runs when the window shows a form. The ASSERT_NE inside it leaves only the
    // lambda, so a form of the wrong kind gets no choice and the test continues.
    seam->answerForm([this, choice](QWidget* shown) {
      auto* picker = qobject_cast<frmSFTPFileExplore*>(shown);
      ASSERT_NE(picker, nullptr);
      // The start folder is recorded before the choice is set. An empty start means the window let
      // the picker choose its own start.
      pickerStarts << picker->strStartRemoteFolder;
      // The open commands always pick a file, never a folder.
      EXPECT_FALSE(picker->bFoldersOnly);
      // An empty choice is how a cancelled picker looks to the window.
      picker->strRemoteFile = choice;
    });
  }

  // The strip's tabs are numbered from 1: tab 1 is the script, tab 2 the phrase file or the first
  // extra file, and later tabs are extra files.
  EditorTabStrip& tabs() { return *form->findChild<EditorTabStrip*>("tabNewCodeView"); }
  // Inserting a DOS-ended line at the very start both marks the editor modified and puts "\r\n" in
  // its text. The upload checks use that "\r\n" to see it turned into "\n".
  void edit(CodeEditor* editor) { editor->insertAt("// edited\r\n", 0, 0); }

  test::LocalServerFiles server{test::serverRoot()};
  test::RecordingCompileRunner compiler;
  std::unique_ptr<Form1> form;
  QStringList pickerStarts;
  test::ScopedScriptedInteraction seam;
};

}  // namespace

TEST_F(DocumentsTest, OpeningAScriptReplacesTab1AndRecordsIt) {
  writeFile(serverFile(kTui + "Main.vxa"), "Main = JavaState\r\n{\r\n}\r\n");
  writeFile(serverFile(kTui + "Inc.vxh"), "x\r\n");
  makeForm();
  // Left from an earlier file: a phrase tab with an edit, an extra tab, a
  // Back entry.
  tabs().addTab("TAB2", "Old_ENU.ps", 3, form->findChild<CodeEditor*>("CodeMaxPhrase"), TabDocument::Phrase);
  // The second argument leaves the phrase editor holding a pending edit. After the load,
  // anyEditorModified() must show that edit gone.
  form->findChild<CodeEditor*>("CodeMaxPhrase")->setText("old phrase", true);
  // OpenNewBonusTab takes the line by reference, so it needs a variable, not a literal.
  int line = 0;
  form->editing().extras().OpenNewBonusTab(kTui + "Inc.vxh", line);
  // One Back entry enables the Back menu item. Loading a new script must empty the history and
  // turn Back off again.
  form->editing().back().AddJump(1, 0);
  ASSERT_TRUE(form->editing().files().mnuBack->isEnabled());

  // The path is kept exactly as passed. Script path, title, compile request and recent list are
  // each compared with this same string.
  const QString asPassed = kTui + "Main.vxa";
  form->editing().opening().LoadUpFile(asPassed);

  EXPECT_EQ(programVariables().strCurrentScriptPath, asPassed);
  // The full path is shown in the title by default, and this form reads "Quindle- [". Once
  // full-path titles are switched off, the title reads "Quindle - " plus the bare name.
  EXPECT_EQ(form->windowTitle(), "VXA Studio Quindle- [" + asPassed + "]");
  ASSERT_EQ(tabs().tabCount(), 1);
  EXPECT_EQ(tabs().caption(1), "Main.vxa");
  EXPECT_EQ(form->findChild<CodeEditor*>("CodeMaxVXA")->text(), "Main = JavaState\r\n{\r\n}\r\n");
  EXPECT_FALSE(form->editing().anyEditorModified()) << "the discarded phrase edit is not left behind";
  // compiler.scripts gets one entry per compile, so exactly one compile of the new script is
  // expected here.
  EXPECT_EQ(compiler.scripts, QStringList{asPassed});
  EXPECT_EQ(form->editing().currentFileKind(), 1);
  // The compile has the last word on the tree: this one produced no model.
  EXPECT_FALSE(form->findChild<QAction*>("mnuShowNavigationTree")->isEnabled());
  EXPECT_FALSE(form->editing().files().mnuBack->isEnabled());
  EXPECT_FALSE(form->commands().back.button().isEnabled());
  EXPECT_TRUE(form->editing().jumpHistory().isEmpty());
  EXPECT_EQ(recentFilePaths(), QStringList{asPassed});
  EXPECT_EQ(form->editing().files().mnuRecentFileList[0]->property("Tag").toString(), asPassed);

  // The other kinds of file: language, compile and navigation tree. A
  // conversation offers the tree unless its compile finds no model.
  form->findChild<QAction*>("mnuShowFullPathInTitle")->setChecked(false);
  // A state row is put in the list first, so the later check that the list is emptied has
  // something to remove.
  const int stateRow = form->findChild<Grid*>("gridList")->addRow({"Main"});
  form->findChild<Grid*>("gridList")->setText(stateRow, "State", "Main");
  form->findChild<Grid*>("gridList")->setText(stateRow, "Type", "JavaState");
  // For each kind of file the case gives the expected text language, the number of compiles,
  // whether the navigation tree stays offered, and the value of currentFileKind().
  struct Case {
    const char* name;
    const char* text;
    EditorLanguage* language;
    int compiles;
    bool navigation;
    int kind;
  } cases[] = {
      {"g.abnf", "#ABNF 1.0;\r\n", form->GSLLang(), 0, false, 0},
      {"Short.vxa", "0123456789", form->lang(), 0, true, 1},
      {"Eleven.vxa", "0123456789A", form->lang(), 1, false, 1},
      {"rules.grxml", "<grammar/>\r\n", form->XMLLang(), 0, false, 0},
      {"Main_ENU.ps", "[Main]\r\n", form->lang(), 0, false, 0},
  };
  // The two scripts differ only in length. The ten-character one is never compiled and the tree
  // stays offered. The eleven-character one is compiled, the recording runner yields no model, and
  // the tree goes off.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeFile(serverFile(kTui + c.name), c.text);
    // The compile record is emptied per case, so the count compared afterwards belongs to this
    // load alone.
    compiler.scripts.clear();
    form->editing().opening().LoadUpFile(kTui + c.name);
    EXPECT_EQ(form->windowTitle(), QString("VXA Studio Quindle - ") + c.name);
    EXPECT_EQ(form->findChild<CodeEditor*>("CodeMaxVXA")->text(), c.text);
    EXPECT_EQ(form->findChild<CodeEditor*>("CodeMaxVXA")->language(), c.language);
    EXPECT_EQ(compiler.scripts.size(), c.compiles);
    EXPECT_EQ(form->findChild<QAction*>("mnuShowNavigationTree")->isEnabled(), c.navigation);
    EXPECT_EQ(form->editing().currentFileKind(), c.kind);
  }
  // Only the file without a model of its own empties the state list.
  EXPECT_EQ(form->findChild<Grid*>("gridList")->rows(), form->findChild<Grid*>("gridList")->fixedRows());

  // A file the server lacks: the window stays with the document it had,
  // and nothing is recorded.
  const QStringList before = recentFilePaths();
  // Everything the failed load could change is captured first, so each value can be compared
  // afterwards.
  const QString pathBefore = programVariables().strCurrentScriptPath;
  const QString titleBefore = form->windowTitle();
  const QString captionBefore = tabs().caption(1);
  const bool navigationBefore = form->findChild<QAction*>("mnuShowNavigationTree")->isEnabled();
  // The service's own message is the only one.
  seam->answerMessage(Answer::OK, "could not find remote file: " + kTui + "Gone.vxa");
  // Gone.vxa was never written to the server folder, so the fetch fails with the service's
  // message.
  form->editing().opening().LoadUpFile(kTui + "Gone.vxa");
  EXPECT_EQ(programVariables().strCurrentScriptPath, pathBefore);
  EXPECT_EQ(form->windowTitle(), titleBefore);
  EXPECT_EQ(tabs().caption(1), captionBefore);
  // The editor still holds the text of the last file opened in the loop, Main_ENU.ps.
  EXPECT_EQ(form->findChild<CodeEditor*>("CodeMaxVXA")->text(), "[Main]\r\n");
  EXPECT_EQ(form->findChild<QAction*>("mnuShowNavigationTree")->isEnabled(), navigationBefore);
  EXPECT_EQ(recentFilePaths(), before);
}

TEST_F(DocumentsTest, OpenCommandsAskBeforeDiscardingAndACancelledPickerKeepsTheEdits) {
  writeFile(serverFile(kTui + "Main.vxa"), "Main = JavaState\r\n");
  writeFile(serverFile(kTui + "sub/Other.vxa"), "Other = JavaState\r\n");
  makeForm();
  form->editing().opening().LoadUpFile(kTui + "Main.vxa");
  edit(form->findChild<CodeEditor*>("CodeMaxVXA"));
  const QString edited = form->findChild<CodeEditor*>("CodeMaxVXA")->text();

  // Cancelling the discard question must end the command before any picker is shown.
  seam->answerMessage(Answer::Cancel, kDiscardText);
  form->editing().files().mnuOpenFile_Click();
  EXPECT_TRUE(seam->formsShown().isEmpty());

  // OK to the discard question, then a cancelled picker: the edited text, its modified flag and
  // the star in the caption all survive.
  seam->answerMessage(Answer::OK, kDiscardText);
  answerPicker("");
  form->editing().files().mnuOpenFile_Click();
  EXPECT_EQ(pickerStarts, QStringList{""}) << "Open File lets the picker choose its start";
  EXPECT_EQ(form->findChild<CodeEditor*>("CodeMaxVXA")->text(), edited);
  EXPECT_TRUE(form->findChild<CodeEditor*>("CodeMaxVXA")->modified());
  EXPECT_EQ(tabs().caption(1), "Main.vxa *");

  // New File starts in the script's folder and opens the choice.
  seam->answerMessage(Answer::OK);
  answerPicker(kTui + "sub/Other.vxa");
  form->editing().files().mnuNewFile_Click();
  // New File starts in the folder of the current script, "…/tui" without a trailing slash, and
  // opens the chosen file in place of the edited one.
  EXPECT_EQ(pickerStarts.last(), "/opt/quarnel/sombreline/share/tui");
  EXPECT_EQ(programVariables().strCurrentScriptPath, kTui + "sub/Other.vxa");
  EXPECT_FALSE(form->editing().anyEditorModified());

  // With no script open it starts in the conversation folder.
  form->editing().opening().ClearFile();
  answerPicker("");
  form->editing().files().SelectNewRemoteFile(false);
  EXPECT_EQ(pickerStarts.last(), kTui);
  // Every queued answer was used. Each expected question and picker therefore really came up.
  EXPECT_TRUE(seam->allAnswersUsed());
}

TEST_F(DocumentsTest, SaveWritesArchivesUploadsAndClearsTheMarkOnlyWhenUploaded) {
  writeFile(serverFile(kTui + "Main.vxa"), "Main = JavaState\r\n{\r\n}\r\n");
  makeForm();
  form->editing().opening().LoadUpFile(kTui + "Main.vxa");
  edit(form->findChild<CodeEditor*>("CodeMaxVXA"));
  ASSERT_EQ(tabs().caption(1), "Main.vxa *");
  // mirrorFile gives the local working copy. It is what gets uploaded and what the archive folder
  // is derived from.
  const QString local = mirrorFile(kTui + "Main.vxa");
  const QByteArray saved = form->findChild<CodeEditor*>("CodeMaxVXA")->text().toUtf8();

  // SaveFile returns true only when the upload succeeded. The mark clears and Save turns off only
  // in that case.
  EXPECT_TRUE(form->editing().saving().SaveFile(true));
  EXPECT_EQ(server.uploads, (QList<Upload>{{local, kTui + "Main.vxa", true, true}}));
  // The folder server turns DOS line ends into Unix ones on upload, so "}\r\n" in the editor
  // arrives as "}\n" on the server.
  EXPECT_EQ(readFile(serverFile(kTui + "Main.vxa")), QByteArray(saved).replace("\r\n", "\n"));
  EXPECT_EQ(tabs().caption(1), "Main.vxa");
  EXPECT_FALSE(form->commands().save.button().isEnabled());
  const QString revisions = strArchiveFolderFor(local, strArchiveRoot());
  EXPECT_EQ(archivedRevisionNumbers(revisions), QList<int>{1});
  // Revision 1 is the text with "\r\n" line ends, as written to the local copy.
  EXPECT_EQ(readFile(revisions + "/1"), saved) << "the revision is the text as written, before the upload";

  // Unchanged: uploaded again, no new revision.
  EXPECT_TRUE(form->editing().saving().SaveFile(true));
  EXPECT_EQ(server.uploads.size(), 2);
  EXPECT_EQ(archivedRevisionNumbers(revisions), QList<int>{1});

  // An upload that fails keeps the mark and says so.
  server.failUploads = true;
  edit(form->findChild<CodeEditor*>("CodeMaxVXA"));
  seam->answerMessage(Answer::OK, kTui + "Main.vxa could not be uploaded to the server.  The text is kept in the "
                                         "editor and in the local copy, and the file stays marked as changed.");
  EXPECT_FALSE(form->editing().saving().SaveFile(true));
  EXPECT_TRUE(form->findChild<CodeEditor*>("CodeMaxVXA")->modified());
  EXPECT_EQ(tabs().caption(1), "Main.vxa *");
}

TEST_F(DocumentsTest, ReadOnlyWorkingCopyIsSavedOnlyWithLeave) {
  writeFile(serverFile(kTui + "Main.vxa"), "Main = JavaState\r\n");
  makeForm();
  form->editing().opening().LoadUpFile(kTui + "Main.vxa");
  const QString local = mirrorFile(kTui + "Main.vxa");
  edit(form->findChild<CodeEditor*>("CodeMaxVXA"));
  // The local copy becomes read-only for owner and group. The next save must ask before changing
  // that.
  QFile::setPermissions(local, QFile::ReadOwner | QFile::ReadGroup);
  const QString question = "Main.vxa is marked read only.  Mark it read write and save?";

  // A No means no upload and no write to the local copy, whose bytes stay as first fetched, and
  // the edit stays marked.
  seam->answerMessage(Answer::No, question);
  EXPECT_FALSE(form->editing().saving().SaveFile(true));
  EXPECT_TRUE(server.uploads.isEmpty());
  EXPECT_EQ(readFile(local), "Main = JavaState\r\n");
  EXPECT_EQ(tabs().caption(1), "Main.vxa *");

  // A Yes gives the owner write permission back, then saves and uploads once.
  seam->answerMessage(Answer::Yes, question);
  EXPECT_TRUE(form->editing().saving().SaveFile(true));
  EXPECT_EQ(server.uploads.size(), 1);
  EXPECT_TRUE(QFile::permissions(local) & QFile::WriteOwner);
  EXPECT_EQ(tabs().caption(1), "Main.vxa");
}

TEST_F(DocumentsTest, SaveAllReportsWhetherEverythingWasSaved) {
  writeFile(serverFile(kTui + "Main.vxa"), "Main = JavaState\r\n");
  writeFile(serverFile(kTui + "Main_ENU.ps"), "[Main]\r\n");
  writeFile(serverFile(kTui + "Inc.vxh"), "Inc = JavaState\r\n");
  makeForm();
  form->editing().opening().LoadUpFile(kTui + "Main.vxa");
  // SaveAll needs the registered phrase path to know where the phrase tab's text goes on the
  // server.
  programVariables().strCurrentPhrasePath = kTui + "Main_ENU.ps";
  tabs().addTab("TAB2", "Main_ENU.ps", 3, form->findChild<CodeEditor*>("CodeMaxPhrase"), TabDocument::Phrase);
  // The phrase editor is loaded from the local working copy fetched for Main_ENU.ps. The read-only
  // mark set later therefore applies to this editor's file.
  form->findChild<CodeEditor*>("CodeMaxPhrase")->loadFile(server.strOpenRemoteFileLocally(kTui + "Main_ENU.ps", false, true));
  int line = 0;
  form->editing().extras().OpenNewBonusTab(kTui + "Inc.vxh", line);

  // With nothing modified, SaveAll reports success without a single upload.
  EXPECT_TRUE(form->editing().saving().SaveAll(true)) << "nothing modified";
  EXPECT_TRUE(server.uploads.isEmpty());

  // The three editors are edited: script, phrase and first extra.
  for (CodeEditor* editor : {form->findChild<CodeEditor*>("CodeMaxVXA"), form->findChild<CodeEditor*>("CodeMaxPhrase"), form->editing().extras().codeMaxBonus(0)}) edit(editor);
  // Only the phrase file's local copy becomes read-only, so only its save asks the question.
  QFile::setPermissions(mirrorFile(kTui + "Main_ENU.ps"), QFile::ReadOwner);
  seam->answerMessage(Answer::No);
  // SaveAll goes in tab order. The script is uploaded, No is given for the phrase file, and the
  // run ends there: the extra file is neither uploaded nor cleared.
  EXPECT_FALSE(form->editing().saving().SaveAll(true));
  ASSERT_EQ(server.uploads.size(), 1) << "a No ends the run";
  EXPECT_EQ(server.uploads[0].remote, kTui + "Main.vxa");
  EXPECT_TRUE(form->editing().extras().codeMaxBonus(0)->modified());

  seam->answerMessage(Answer::Yes);
  // After a Yes the phrase file and the extra file are uploaded too. That makes three uploads
  // counting the script's earlier one, and no editor is left modified.
  EXPECT_TRUE(form->editing().saving().SaveAll(false));
  EXPECT_EQ(server.uploads.size(), 3);
  EXPECT_FALSE(form->editing().anyEditorModified());
  EXPECT_EQ(tabs().caption(3), "Inc.vxh");

  // A failed upload anywhere makes the answer false; the rest are saved.
  server.failUploads = true;
  edit(form->editing().extras().codeMaxBonus(0));
  seam->answerMessage(Answer::OK, notUploadedText(kTui + "Inc.vxh"));
  EXPECT_FALSE(form->editing().saving().SaveAll(true));
  EXPECT_TRUE(form->editing().extras().codeMaxBonus(0)->modified());
}

TEST_F(DocumentsTest, SaveAndSaveAllReportAPhraseServerWithoutAPathAlike) {
  writeFile(serverFile(kTui + "Main.vxa"), "Main = JavaState\r\n");
  writeFile(serverFile(kTui + "Inc.vxh"), "Inc = JavaState\r\n");
  makeForm();
  form->editing().opening().LoadUpFile(kTui + "Main.vxa");
  // A phrase tab whose server path was never registered.
  programVariables().strCurrentPhrasePath.clear();
  tabs().addTab("TAB2", "Main_ENU.ps", 3, form->findChild<CodeEditor*>("CodeMaxPhrase"), TabDocument::Phrase);
  int line = 0;
  form->editing().extras().OpenNewBonusTab(kTui + "Inc.vxh", line);
  for (CodeEditor* editor : {form->findChild<CodeEditor*>("CodeMaxVXA"), form->findChild<CodeEditor*>("CodeMaxPhrase"), form->editing().extras().codeMaxBonus(0)}) edit(editor);
  const QString missingPath =
      "Error, phrase server loaded but no file name registered in Form1.SaveFile().  Please report this problem.";

  // The phrase tab is selected, so SaveFile saves that tab and reports the missing path.
  tabs().selectTab(2);
  seam->answerMessage(Answer::OK, missingPath);
  EXPECT_FALSE(form->editing().saving().SaveFile(true));

  // Save All says the same, keeps the phrase edits marked and still saves
  // the others.
  seam->answerMessage(Answer::OK, missingPath);
  // SaveAll shows the same message and returns false for the phrase tab. It still uploads the
  // script and the extra file in tab order and clears their marks.
  EXPECT_FALSE(form->editing().saving().SaveAll(true));
  EXPECT_TRUE(form->findChild<CodeEditor*>("CodeMaxPhrase")->modified());
  EXPECT_EQ(tabs().caption(2), "Main_ENU.ps *");
  EXPECT_FALSE(form->findChild<CodeEditor*>("CodeMaxVXA")->modified());
  EXPECT_FALSE(form->editing().extras().codeMaxBonus(0)->modified());
  QStringList uploaded;
  for (const auto& upload : server.uploads) uploaded << upload.remote;
  EXPECT_EQ(uploaded, (QStringList{kTui + "Main.vxa", kTui + "Inc.vxh"}));
}

TEST_F(DocumentsTest, ViewArchivesSavesTheEditedDocumentFirst) {
  writeFile(serverFile(kTui + "Main.vxa"), "Main = JavaState\r\n");
  makeForm();
  QStringList shown;
  QList<int> revisionsWhenShown;
  const QString local = mirrorFile(kTui + "Main.vxa");
  // The viewer comes up modal, loaded with the mirror copy of the document.
  auto answerViewer = [&] {
    seam->answerForm([&](QWidget* shownForm) {
      auto* viewer = dynamic_cast<frmViewFileArchives*>(shownForm);
      ASSERT_NE(viewer, nullptr);
      shown << viewer->strFilePath;
      revisionsWhenShown << archivedRevisionNumbers(strArchiveFolderFor(local, strArchiveRoot())).size();
    });
  };
  form->editing().opening().LoadUpFile(kTui + "Main.vxa");

  // Unchanged: nothing is saved, the archives are shown. Nothing but the
  // viewer's own word on what it found: no archive before the save, one
  // after it (the newest revision is the document itself).
  seam->answerMessage(Answer::OK, "No archived files found in: " + strArchiveRoot());
  answerViewer();
  // Unchanged document: no save, so no upload, before the viewer opens.
  form->fileHistory().mnuViewArchives_Click();
  EXPECT_TRUE(server.uploads.isEmpty());
  edit(form->findChild<CodeEditor*>("CodeMaxVXA"));
  seam->answerMessage(Answer::OK, "No archives found for the currently loaded file");
  answerViewer();
  // Edited document: the save comes first, one upload and the mark cleared. The viewer then sees
  // one archived revision where it saw none before.
  form->fileHistory().mnuViewArchives_Click();
  EXPECT_EQ(server.uploads.size(), 1);
  EXPECT_FALSE(form->findChild<CodeEditor*>("CodeMaxVXA")->modified());
  EXPECT_EQ(shown, (QStringList{local, local}));
  EXPECT_TRUE(seam->allAnswersUsed());
  EXPECT_EQ(revisionsWhenShown, (QList<int>{0, 1})) << "the edit is archived before the viewer opens";
}

TEST_F(DocumentsTest, SavingAScriptWithoutAFileAsksForTheServerPathAndKeepsTheText) {
  makeForm();
  // Text typed into an editor with no script loaded, so the save has no server path and must ask
  // for one.
  form->findChild<CodeEditor*>("CodeMaxVXA")->insertAt("New = JavaState\r\n{\r\n}\r\n", 0, 0);
  const QString typed = form->findChild<CodeEditor*>("CodeMaxVXA")->text();

  // A cancelled input ends the save with false and no upload.
  seam->answerInput(std::nullopt);
  EXPECT_FALSE(form->editing().saving().SaveFile(true));
  EXPECT_TRUE(server.uploads.isEmpty());
  // "New.vxa" alone is no server path: it is refused with a message and nothing is saved.
  seam->answerInput("New.vxa");
  seam->answerMessage(Answer::OK, "Not a server file path: New.vxa");
  EXPECT_FALSE(form->editing().saving().SaveFile(true));

  writeFile(serverFile(kTui + "Taken.vxa"), "theirs\n");
  seam->answerInput(kTui + "Taken.vxa");
  // The target already exists. A No leaves the server copy untouched, still "theirs\n".
  seam->answerMessage(Answer::No, kTui + "Taken.vxa already exists on the server.  Replace it?");
  EXPECT_FALSE(form->editing().saving().SaveFile(true));
  EXPECT_EQ(readFile(serverFile(kTui + "Taken.vxa")), "theirs\n");

  // Taken as typed: with blanks around it, it is no server path.
  seam->answerInput(" " + kTui + "New.vxa");
  // The input is not trimmed. The message shows two spaces after the colon: one from the message
  // and the leading blank that was typed.
  seam->answerMessage(Answer::OK, "Not a server file path:  " + kTui + "New.vxa");
  EXPECT_FALSE(form->editing().saving().SaveFile(true));
  seam->answerInput(kTui + "New.vxa");
  // A good path saves the typed text. On the server it arrives with Unix line ends, and the path
  // becomes the current script with a plain caption.
  EXPECT_TRUE(form->editing().saving().SaveFile(true));
  EXPECT_EQ(form->findChild<CodeEditor*>("CodeMaxVXA")->text(), typed);
  EXPECT_EQ(readFile(serverFile(kTui + "New.vxa")), "New = JavaState\n{\n}\n");
  EXPECT_EQ(programVariables().strCurrentScriptPath, kTui + "New.vxa");
  EXPECT_EQ(tabs().caption(1), "New.vxa");
  EXPECT_TRUE(seam->allAnswersUsed());
}

TEST_F(DocumentsTest, LockMakesEditorsReadOnlyAndKeepsTheirEditsMarked) {
  writeFile(serverFile(kTui + "Main.vxa"), "Main = JavaState\r\n");
  makeForm();
  form->editing().opening().LoadUpFile(kTui + "Main.vxa");
  edit(form->findChild<CodeEditor*>("CodeMaxVXA"));

  // Triggering the menu item toggles the lock. The spare extra editor is made read-only too, even
  // with no extra tab open.
  form->findChild<QAction*>("mnuLockFile")->trigger();
  EXPECT_TRUE(form->findChild<QAction*>("mnuLockFile")->isChecked());
  for (CodeEditor* editor : {form->findChild<CodeEditor*>("CodeMaxVXA"), form->findChild<CodeEditor*>("CodeMaxPhrase"), form->editing().extras().codeMaxBonus(0)})
    EXPECT_TRUE(editor->isReadOnly()) << editor->objectName().toStdString();
  EXPECT_TRUE(form->findChild<CodeEditor*>("CodeMaxVXA")->modified());
  // Locking keeps the modified flag and the star, but clears the undo history.
  EXPECT_FALSE(form->findChild<CodeEditor*>("CodeMaxVXA")->canUndo());
  EXPECT_EQ(tabs().caption(1), "Main.vxa *");
  EXPECT_TRUE(form->editing().anyEditorModified());
  // The lock blocks typing, not saving: SaveAll still uploads the locked, edited script once.
  EXPECT_TRUE(form->editing().saving().SaveAll(true));
  EXPECT_EQ(server.uploads.size(), 1);

  form->findChild<QAction*>("mnuLockFile")->trigger();
  EXPECT_FALSE(form->findChild<QAction*>("mnuLockFile")->isChecked());
  for (CodeEditor* editor : {form->findChild<CodeEditor*>("CodeMaxVXA"), form->findChild<CodeEditor*>("CodeMaxPhrase"), form->editing().extras().codeMaxBonus(0)})
    EXPECT_FALSE(editor->isReadOnly());
}

// The mark set by the stored settings locks the editors too; a layout run
// keeps it; an editor made while it is set starts locked.
TEST_F(DocumentsTest, LockMarkAndEditorsAlwaysAgree) {
  writeFile(serverFile(kTui + "Main.vxa"), "Main = JavaState\r\n");
  writeFile(serverFile(kTui + "Inc.vxh"), "Inc = JavaState\r\n");
  writeFile(serverFile(kTui + "Inc2.vxh"), "Inc2 = JavaState\r\n");
  makeForm();
  form->editing().opening().LoadUpFile(kTui + "Main.vxa");
  // Setting the check mark directly, without triggering the item, already locks the editors.
  form->findChild<QAction*>("mnuLockFile")->setChecked(true);
  EXPECT_TRUE(form->findChild<CodeEditor*>("CodeMaxVXA")->isReadOnly());
  // A layout run must leave the check mark set.
  form->Form_Resize();
  EXPECT_TRUE(form->findChild<QAction*>("mnuLockFile")->isChecked());
  int line = 0;
  form->editing().extras().OpenNewBonusTab(kTui + "Inc.vxh", line);
  form->editing().extras().OpenNewBonusTab(kTui + "Inc2.vxh", line);
  // The second extra editor is created only now, while the lock is set, and must start read-only.
  ASSERT_TRUE(form->editing().extras().codeMaxBonus(1));
  EXPECT_TRUE(form->editing().extras().codeMaxBonus(1)->isReadOnly());

  // Unlocking frees all four editors, including the one created under the lock.
  form->findChild<QAction*>("mnuLockFile")->trigger();
  for (CodeEditor* editor : {form->findChild<CodeEditor*>("CodeMaxVXA"), form->findChild<CodeEditor*>("CodeMaxPhrase"), form->editing().extras().codeMaxBonus(0), form->editing().extras().codeMaxBonus(1)})
    EXPECT_FALSE(editor->isReadOnly()) << editor->objectName().toStdString();
}

TEST_F(DocumentsTest, RecentMenuListsNewestFirstAndReopens) {
  writeFile(serverFile(kTui + "A.vxa"), "A = JavaState\r\n");
  writeFile(serverFile(kTui + "B.vxa"), "B = JavaState\r\n");
  makeForm();
  // Each item is rendered as "text|Tag", so caption and stored path are compared together.
  auto menu = [&] {
    QStringList items;
    for (QAction* item : form->editing().files().mnuRecentFileList) items << item->text() + "|" + item->property("Tag").toString();
    return items;
  };
  // With no history there is a single "(none)" item with an empty Tag, and it is the Recent menu's
  // only action.
  EXPECT_EQ(menu(), QStringList{"(none)|"});
  EXPECT_EQ(form->editing().files().mnuRecent->actions().size(), 1);

  form->editing().opening().LoadUpFile(kTui + "A.vxa");
  form->editing().opening().LoadUpFile(kTui + "B.vxa");
  // Newest first: B, opened last, comes before A. Each item shows the full path as both caption
  // and Tag.
  EXPECT_EQ(menu(), QStringList({kTui + "B.vxa|" + kTui + "B.vxa", kTui + "A.vxa|" + kTui + "A.vxa"}));

  // Reopening A from the second item opens it and moves it to the top. The Recent menu now holds
  // two actions.
  form->editing().files().mnuRecentFileList[1]->trigger();
  EXPECT_EQ(programVariables().strCurrentScriptPath, kTui + "A.vxa");
  EXPECT_EQ(menu().value(0), kTui + "A.vxa|" + kTui + "A.vxa");
  EXPECT_EQ(form->editing().files().mnuRecent->actions().size(), 2);

  // "(none)" with an edit: the question comes, and nothing is opened.
  clearFileHistory();
  EXPECT_EQ(menu(), QStringList{"(none)|"});
  edit(form->findChild<CodeEditor*>("CodeMaxVXA"));
  // "(none)" still asks the discard question. Even after an OK nothing is opened and the edit
  // stays.
  seam->answerMessage(Answer::OK, kDiscardText);
  form->editing().files().mnuRecentFileList[0]->trigger();
  EXPECT_TRUE(form->findChild<CodeEditor*>("CodeMaxVXA")->modified());
  EXPECT_TRUE(seam->allAnswersUsed());
}

TEST_F(DocumentsTest, PositionCodeViewOpensSelectsAndRecordsWhereTheUserWas) {
  QByteArray script;
  for (int i = 0; i < 30; ++i) script += (i == 12 ? "Menu = PlayPhrase" : "line " + QByteArray::number(i)) + "\r\n";
  writeFile(serverFile(kTui + "Main.vxa"), script);
  writeFile(serverFile(kTui + "Inc.vxh"), "a\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng\r\nh\r\n");
  writeFile(serverFile(kTui + "Cached.vxh"), "a\r\nb\r\n");
  writeFile(serverFile(kTui + "Late.vxh"), "a\r\nb\r\nc\r\n");
  makeForm();
  form->editing().opening().LoadUpFile(kTui + "Main.vxa");
  form->findChild<CodeEditor*>("CodeMaxVXA")->setCaretPosition(3, 0);

  // A state searched upward from line 20, in the script's tab.
  QString path = kTui + "Main.vxa";
  int line = 20;
  EXPECT_EQ(form->editing().PositionCodeView(path, line, "Menu"), 1);
  EXPECT_EQ(form->findChild<CodeEditor*>("CodeMaxVXA")->selection().startLine, 12);
  EXPECT_EQ(form->editing().jumpHistory().entries(), QStringList{"1,3"});
  EXPECT_TRUE(form->editing().files().mnuBack->isEnabled());

  // A file without a working copy is fetched into a new tab and positioned.
  path = kTui + "Inc.vxh";
  line = 4;
  const int tab = form->editing().PositionCodeView(path, line);
  ASSERT_EQ(tab, 2);
  EXPECT_EQ(tabs().selectedTab(), 2);
  EXPECT_EQ(form->editing().extras().codeMaxBonus(0)->selection().startLine, 5);
  EXPECT_EQ(form->editing().jumpHistory().entries(), QStringList({"1,3", "1,12"}));

  // Line -1 without a state reaches the first line.
  line = -1;
  EXPECT_EQ(form->editing().PositionCodeView(path, line), 2);
  EXPECT_EQ(form->editing().extras().codeMaxBonus(0)->selection().startLine, 0);

  // A working copy that no tab holds opens unselected, and nothing is
  // positioned, for a caller that selects the tab itself.
  server.strOpenRemoteFileLocally(kTui + "Cached.vxh", false, true);
  path = kTui + "Cached.vxh";
  line = 1;
  // With tab creation off, the call adds no tab and returns 1.
  EXPECT_EQ(form->editing().PositionCodeView(path, line, QString(), {.createTabOnTheFly = false}), 1) << "without tab creation";
  // With moving off, a third tab is made for the file, but the call returns 0 and tab 1 stays
  // selected.
  EXPECT_EQ(form->editing().PositionCodeView(path, line, QString(), {.moveTab = false}), 0);
  EXPECT_EQ(tabs().tabCount(), 3);
  EXPECT_EQ(tabs().selectedTab(), 1);
  // A jump that moves to its tab shows such a file at once, positioned.
  server.strOpenRemoteFileLocally(kTui + "Late.vxh", false, true);
  path = kTui + "Late.vxh";
  line = 0;
  // Late.vxh gets tab 4 and the third extra editor, is selected, and is positioned at once.
  EXPECT_EQ(form->editing().PositionCodeView(path, line), 4);
  EXPECT_EQ(tabs().selectedTab(), 4);
  EXPECT_EQ(form->editing().extras().codeMaxBonus(2)->selection().startLine, 1);

  // Back returns to the positions left, newest first.
  form->editing().jumpHistory().clear();
  form->editing().back().AddJump(1, 3);
  form->editing().back().AddJump(2, 6);
  form->editing().back().JumpBack();
  EXPECT_EQ(tabs().selectedTab(), 2);
  EXPECT_EQ(form->editing().extras().codeMaxBonus(0)->selection().startLine, 6);
  form->editing().back().JumpBack();
  EXPECT_EQ(tabs().selectedTab(), 1);
  EXPECT_EQ(form->findChild<CodeEditor*>("CodeMaxVXA")->selection().startLine, 3);
  // Back goes off only when a Back finds nothing left.
  EXPECT_TRUE(form->editing().files().mnuBack->isEnabled());
  // The third Back finds the history empty, and only then does the Back item turn off.
  form->editing().back().JumpBack();
  EXPECT_FALSE(form->editing().files().mnuBack->isEnabled());
  EXPECT_TRUE(seam->messages().isEmpty()) << seam->messages().join("\n").toStdString();
}

TEST_F(DocumentsTest, ExitKeepsRunningWhenAnAcceptedSaveFails) {
  writeFile(serverFile(kTui + "Main.vxa"), "Main = JavaState\r\n");
  makeForm();
  makeItTheMainWindow();
  form->editing().opening().LoadUpFile(kTui + "Main.vxa");
  edit(form->findChild<CodeEditor*>("CodeMaxVXA"));
  server.failUploads = true;

  form->show();
  // close() returns false and starts the timeShutdown timer. The exit procedure runs on its tick,
  // which is invoked directly here in place of an event loop.
  EXPECT_FALSE(form->close());
  ASSERT_TRUE(form->findChild<QTimer*>("timeShutdown")->isActive());
  // The answers are queued in order: Yes to saving, then OK to the upload failure message.
  seam->answerMessage(Answer::Yes, "Save pending changes?");
  seam->answerMessage(Answer::OK, notUploadedText(kTui + "Main.vxa"));
  QMetaObject::invokeMethod(form->findChild<QTimer*>("timeShutdown"), "timeout", Qt::DirectConnection);
  // The failed save stops the timer and the program goes on, with the edit still marked.
  EXPECT_FALSE(form->findChild<QTimer*>("timeShutdown")->isActive());
  EXPECT_TRUE(form->findChild<CodeEditor*>("CodeMaxVXA")->modified());

  // Once it can be saved, the same answer ends the program.
  server.failUploads = false;
  seam->answerMessage(Answer::Yes, "Save pending changes?");
  // Exit with a save that works ends the program. The end surfaces as a ProcessEnded exception,
  // thrown only after the edit was saved and cleared.
  EXPECT_THROW(form->findChild<QAction*>("mnuExit")->trigger(), ProcessEnded);
  EXPECT_FALSE(form->findChild<CodeEditor*>("CodeMaxVXA")->modified());
  form->hide();
  // The start-up services are put back before the test ends, so they no longer point at this
  // fixture's window.
  wireQuindleServices();
}

TEST_F(DocumentsTest, QuickViewOpensANewTabUnlessANamesakeIsOpen) {
  writeFile(serverFile(kTui + "Main.vxa"), "Main = JavaState\r\n");
  writeFile(serverFile(kTui + "Inc.vxh"), "Inc = JavaState\r\n");
  writeFile(serverFile(kTui + "other/Main.vxa"), "elsewhere\r\n");
  makeForm();
  form->editing().opening().LoadUpFile(kTui + "Main.vxa");

  answerPicker("");
  // A cancelled picker opens no tab.
  form->editing().files().mnuQuickView_Click();
  EXPECT_EQ(tabs().tabCount(), 1);

  answerPicker(kTui + "Inc.vxh");
  form->editing().files().mnuQuickView_Click();
  ASSERT_EQ(tabs().tabCount(), 2);
  EXPECT_EQ(tabs().selectedTab(), 2);
  EXPECT_EQ(tabs().caption(2), "Inc.vxh");
  // The window list gets the new file as its second entry, with the accelerator "&2".
  EXPECT_EQ(form->editing().extras().windowList().items().value(1)->text(), "&2 Inc.vxh");

  // By name alone: the script's namesake from another folder is "open".
  answerPicker(kTui + "other/Main.vxa");
  seam->answerMessage(Answer::OK, "That file is already open");
  // Only the file name is compared. Main.vxa from another folder counts as already open: the user
  // is told, no tab is added and tab 1 is selected.
  form->editing().files().mnuQuickView_Click();
  EXPECT_EQ(tabs().tabCount(), 2);
  EXPECT_EQ(tabs().selectedTab(), 1);
  // All three Quick View pickers started with an empty start folder.
  EXPECT_EQ(pickerStarts, QStringList({"", "", ""}));
}

namespace {

// Plays a user who closes the window again while the exit question is open
// (the question's own event loop would deliver that request and the ticks).
class ClosingAgainWhileAsked : public test::ScriptedInteraction {
public:
  Form1* form = nullptr;
  int questions = 0;
  // Each question is counted. While the question is open, a second close and a timer tick arrive.
  Answer message(const MessageRequest& request) override {
    ++questions;
    form->close();
    QMetaObject::invokeMethod(form->findChild<QTimer*>("timeShutdown"), "timeout", Qt::DirectConnection);
    // Cancel answers the Yes/No/Cancel exit question, and OK answers any other message.
    return request.buttons == Buttons::YesNoCancel ? Answer::Cancel : Answer::OK;
  }
};

}  // namespace

TEST_F(DocumentsTest, ACloseRequestWhileTheExitQuestionIsOpenChangesNothing) {
  writeFile(serverFile(kTui + "Main.vxa"), "Main = JavaState\r\n");
  makeForm();
  makeItTheMainWindow();
  form->editing().opening().LoadUpFile(kTui + "Main.vxa");
  edit(form->findChild<CodeEditor*>("CodeMaxVXA"));

  // Shared ownership, so setInteraction can keep the scripted user alive for as long as the window
  // may ask it.
  auto user = std::make_shared<ClosingAgainWhileAsked>();
  user->form = form.get();
  setInteraction(user);
  form->close();
  QMetaObject::invokeMethod(form->findChild<QTimer*>("timeShutdown"), "timeout", Qt::DirectConnection);
  // The fixture's seam is handed back with a deleter that does nothing, because the fixture itself
  // owns the seam.
  setInteraction(std::shared_ptr<Interaction>(&*seam, [](Interaction*) {}));
  // The nested close and tick raised no second question. The timer is stopped, the cancel keeps
  // the program running, and the edit is still marked.
  EXPECT_EQ(user->questions, 1);
  EXPECT_FALSE(form->findChild<QTimer*>("timeShutdown")->isActive());
  EXPECT_TRUE(form->findChild<CodeEditor*>("CodeMaxVXA")->modified());
  wireQuindleServices();
}
