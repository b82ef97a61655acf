// The remote file explorer as a picker, against the test server: shown
// through the scripted seam, driven by its controls as a user drives them.
#include "explorer_fixture.h"

#include "platform/grid.h"
#include "remote/ConnectionSettings.h"
#include "remote/frmSFTPFileExplore.h"
#include "remote/frmSSHConnProps.h"
#include "shell/RecentFiles.h"
#include "shell/RegistryAPI.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

namespace {

using namespace vxa;
using namespace vxa::test;

// The picker opens in this folder when it has no start folder, no usable recent file and no
// bookmark other than the root.
const QString kConversationFolder = "/opt/quarnel/sombreline/share/tui";

// The "<unset>" default tells a value that was never written apart from one stored as an empty
// string.
QString storedBookmarks() {
  return GetRegValue(HKEY_LOCAL_MACHINE, kConnectionSettingsKey, "Bookmarks", 1, QString("<unset>")).toString();
}

class ExplorerPicker : public ExplorerWindowTest {
protected:

  // Shows the picker modally through the seam; the script gets the window
  // once it is shown (and so prepared). Returns the picker's result.
  QString pick(bool foldersOnly, const QString& start, const std::function<void(frmSFTPFileExplore&)>& script) {
    // The options are set before the modal show, because preparing the window reads them.
    frmSFTPFileExplore& explorer = sftpFileExplore();
    explorer.bFoldersOnly = foldersOnly;
    explorer.strStartRemoteFolder = start;
    seam_->answerForm([&](QWidget* form) {
      form->show();
      script(*static_cast<frmSFTPFileExplore*>(form));
    });
    interaction().showModal(&explorer);
    // Every scripted answer, form and messages alike, must be used up by the time the modal show
    // returns.
    EXPECT_TRUE(seam_->allAnswersUsed());
    // The result is whatever the window left in strRemoteFile once the show ended.
    return explorer.strRemoteFile;
  }

  static Grid* grid(QWidget* form) { return form->findChild<Grid*>("gridLinuxFiles"); }
  static QComboBox* pathBox(QWidget* form) { return form->findChild<QComboBox*>("txtRemotePath"); }
  static QPushButton* button(QWidget* form, const char* name) { return form->findChild<QPushButton*>(name); }

  // Grid row 0 is the header, so the collected texts cover the data rows only.
  static QStringList column(QWidget* form, const QString& key) {
    QStringList texts;
    for (int r = 1; r < grid(form)->rows(); ++r) texts << grid(form)->text(r, key);
    return texts;
  }
  // The list index is shifted back by one to give the grid row; a name that is not listed fails
  // the expectation and yields row 0.
  static int rowOf(QWidget* form, const QString& name) {
    const int index = int(column(form, "Name").indexOf(name));
    EXPECT_GE(index, 0) << name.toStdString() << " is not listed";
    return index + 1;
  }
  // A left click on the row's name, then a double-click, as the mouse sends them.
  static void doubleClick(QWidget* form, const QString& name) {
    Grid* g = grid(form);
    const int row = rowOf(form, name);
    // Scrolling the cell into view first keeps its visual rect inside the viewport; the model
    // index uses row - 1 because model rows have no header row.
    g->showCell(row, g->colIndex("Name"));
    const QPoint at = g->visualRect(g->model()->index(row - 1, g->colIndex("Name"))).center();
    const QPoint global = g->viewport()->mapToGlobal(at);
    // Press, release, double-click, release is the order Qt delivers for a real double-click, and
    // each release carries no held button.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                              QEvent::MouseButtonRelease}) {
      QMouseEvent event(type, at, global, Qt::LeftButton,
                        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(g->viewport(), &event);
    }
  }
  static void select(QWidget* form, const QString& name) {
    grid(form)->setRow(rowOf(form, name));
    button(form, "cmdSelect")->click();
  }
  // Typed as a user types: the keys go to the box, which has the focus
  // (its text field passes the focus on to it).
  static void typePath(QWidget* form, const QString& path) {
    // The text goes in as edit text, and Return is then sent to the combo box itself.
    pathBox(form)->setEditText(path);
    // Because the line edit hands its focus to the box, a key sent to the box is where a typed key
    // would land.
    ASSERT_EQ(pathBox(form)->lineEdit()->focusProxy(), pathBox(form));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(pathBox(form), &enter);
  }
};

TEST_F(ExplorerPicker, OpensInTheConversationFolderAndReturnsTheChosenScript) {
  const QString archive = kConversationFolder + "/Archive";
  // Archive provides a second folder row besides "..", which the folders-first check needs.
  ASSERT_TRUE(QDir().mkpath(archive));
  const QString chosen = pick(false, "", [&](frmSFTPFileExplore& form) {
    EXPECT_EQ(form.windowTitle(), "Remote File Explorer - select file");
    EXPECT_TRUE(button(&form, "cmdLaunchWindowsApp")->isVisibleTo(&form));
    EXPECT_EQ(pathBox(&form)->currentText(), kConversationFolder);
    EXPECT_EQ(pathBox(&form)->itemText(0), "/") << "bookmarks loaded";

    const QStringList names = column(&form, "Name");
    const QStringList types = column(&form, "Type");
    // The listing puts every folder first, starting with "..", then the files in case-insensitive
    // order.
    const qsizetype folders = types.count("Directory");
    ASSERT_GE(folders, 2);
    EXPECT_EQ(types.mid(0, folders), QStringList(folders, "Directory")) << "folders first";
    EXPECT_EQ(names.value(0), "..");
    EXPECT_TRUE(names.mid(0, folders).contains("Archive"));
    QStringList files = names.mid(folders);
    QStringList sorted = files;
    std::sort(sorted.begin(), sorted.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(files, sorted);
    EXPECT_TRUE(files.contains("MainMenu.vxa") && files.contains("Orders.vxa")) << files.join(' ').toStdString();

    const int row = rowOf(&form, "MainMenu.vxa");
    // Size shows the byte count of the file, and Path the folder joined with the name.
    EXPECT_EQ(grid(&form)->text(row, "Size"),
              QString::number(QFileInfo(kConversationFolder + "/MainMenu.vxa").size()));
    EXPECT_EQ(grid(&form)->text(row, "Path"), kConversationFolder + "/MainMenu.vxa");
    // Attributes hold a mode string, which starts with "d" for a folder.
    EXPECT_TRUE(grid(&form)->text(rowOf(&form, "Archive"), "Attributes").startsWith("d"));

    // Double-clicking a file chooses it and hides the window, which ends the modal show.
    doubleClick(&form, "MainMenu.vxa");
    EXPECT_FALSE(form.isVisible()) << "a choice hides the window";
  });
  QDir(archive).removeRecursively();
  EXPECT_EQ(chosen, kConversationFolder + "/MainMenu.vxa");
  // Choosing a file stores the connection settings, here just the root bookmark.
  EXPECT_EQ(storedBookmarks(), "/") << "a chosen file stores the connection settings";
  EXPECT_EQ(seam_->messages(), QStringList{});
}

TEST_F(ExplorerPicker, ALinkToAFileIsListedAndPickedAsAFile) {
  writeFile(server("x.vxa"), "12345");
  ASSERT_TRUE(QDir().mkpath(server("A")));
  ASSERT_TRUE(QFile::link(server("x.vxa"), server("filelink.vxa")));
  ASSERT_TRUE(QFile::link(server("A"), server("folderlink")));
  const QString chosen = pick(false, serverDir_, [&](frmSFTPFileExplore& form) {
    const int link = rowOf(&form, "filelink.vxa");
    // A link to a file is typed File and shows its target's size, 5 bytes for "12345", while Path
    // keeps the link's own name.
    EXPECT_EQ(grid(&form)->text(link, "Type"), "File");
    EXPECT_EQ(grid(&form)->text(link, "Size"), "5");
    EXPECT_EQ(grid(&form)->text(link, "Path"), server("filelink.vxa"));
    EXPECT_EQ(grid(&form)->text(rowOf(&form, "folderlink"), "Type"), "Directory");
    select(&form, "filelink.vxa");
  });
  EXPECT_EQ(chosen, server("filelink.vxa"));
  EXPECT_EQ(seam_->messages(), QStringList{});
}

TEST_F(ExplorerPicker, FolderModeListsOnlyFoldersAndSelectReturnsAFolder) {
  for (const char* folder : {"b", "A", "10", "9"}) ASSERT_TRUE(QDir().mkpath(server(folder)));
  writeFile(server("x.vxa"), "x");
  writeFile(server("A/only-a-file.vxa"), "x");
  ASSERT_TRUE(QFile::link(server("A"), server("folderlink")));
  ASSERT_TRUE(QFile::link(server("x.vxa"), server("filelink")));

  // The start folder is resolved by the server: the box shows the absolute path.
  QString chosen = pick(true, server("b/.."), [&](frmSFTPFileExplore& form) {
    EXPECT_EQ(form.windowTitle(), "Remote File Explorer - select folder");
    EXPECT_FALSE(button(&form, "cmdLaunchWindowsApp")->isVisibleTo(&form));
    EXPECT_EQ(pathBox(&form)->currentText(), serverDir_);
    // Only folders are listed, in this order: "9" before "10" and "A" before "b", so names compare
    // by number and without case.
    EXPECT_EQ(column(&form, "Name"), QStringList({"..", "9", "10", "A", "b"}));
    // Selecting ".." returns the folder being shown, not its parent.
    select(&form, "..");
  });
  EXPECT_EQ(chosen, serverDir_) << "\"..\" stands for the folder shown";

  chosen = pick(true, serverDir_, [&](frmSFTPFileExplore& form) {
    doubleClick(&form, "A");
    // A holds only a file, so in folder mode just ".." is listed.
    EXPECT_EQ(column(&form, "Name"), QStringList({".."})) << "a folder of files lists only its parent";
    EXPECT_EQ(form.strCurrentRemoteFolder(), server("A"));
    doubleClick(&form, "..");
    select(&form, "10");
    EXPECT_FALSE(form.isVisible());
  });
  EXPECT_EQ(chosen, server("10"));
  // Folder mode stores nothing, so the value was never written.
  EXPECT_EQ(storedBookmarks(), "<unset>") << "only a chosen file stores the settings";
  EXPECT_EQ(seam_->messages(), QStringList{});
}

TEST_F(ExplorerPicker, NavigatesTypedAndMissingPathsAndCancelReturnsNothing) {
  ASSERT_TRUE(QDir().mkpath(server("sub")));
  writeFile(server("sub/inner.vxa"), "x");
  const QString parent = QFileInfo(serverDir_).path();

  const QString chosen = pick(false, serverDir_, [&](frmSFTPFileExplore& form) {
    doubleClick(&form, "sub");
    EXPECT_EQ(pathBox(&form)->currentText(), server("sub"));
    EXPECT_EQ(column(&form, "Name"), QStringList({"..", "inner.vxa"}));

    // Selecting a folder in file mode shows this message and keeps the window open.
    seam_->answerMessage(Answer::OK, "You must select a file");
    select(&form, "..");  // a folder in file mode
    EXPECT_TRUE(form.isVisible());

    doubleClick(&form, "..");
    // Double-clicking ".." shows the resolved parent, not a path ending in "/..".
    EXPECT_EQ(pathBox(&form)->currentText(), serverDir_) << "the parent step is resolved";

    button(&form, "cmdMoveUpLevelRemote")->click();
    EXPECT_EQ(pathBox(&form)->currentText(), parent);
    EXPECT_TRUE(column(&form, "Name").contains(QFileInfo(serverDir_).fileName()));

    // A typed path is resolved as well, and the box's tooltip follows the shown path.
    typePath(&form, server("sub/.."));
    EXPECT_EQ(pathBox(&form)->currentText(), serverDir_);
    EXPECT_EQ(pathBox(&form)->toolTip(), serverDir_);

    // A file is no folder to list either.
    for (const QString& notAFolder : {server("no-such-folder"), server("sub/inner.vxa")}) {
      // Clearing the seam drops earlier messages and answers, so at the end only the last
      // failure's message is counted.
      seam_->clear();
      seam_->answerMessage(Answer::OK, "That folder could not be found");
      typePath(&form, notAFolder);
      // A path that cannot be listed falls back to the root listing.
      EXPECT_EQ(pathBox(&form)->currentText(), "/");
      // Path joins folder and name with a slash, so at the root it reads "//opt".
      EXPECT_EQ(grid(&form)->text(rowOf(&form, "opt"), "Path"), "//opt");
    }

    doubleClick(&form, "..");
    // At the root, ".." and the up button both stay at the root.
    EXPECT_EQ(pathBox(&form)->currentText(), "/") << "the root's parent is the root";
    button(&form, "cmdMoveUpLevelRemote")->click();
    EXPECT_EQ(pathBox(&form)->currentText(), "/");

    button(&form, "cmdExit")->click();
    EXPECT_FALSE(form.isVisible());
    // Cancel unloads the window, and unloading empties the grid down to its header row.
    EXPECT_EQ(grid(&form)->rows(), 1) << "unloading empties the list";
  });
  EXPECT_EQ(chosen, "");
  EXPECT_EQ(seam_->messages().size(), 1) << seam_->messages().join(" | ").toStdString();

  // The options stay for the next show; the close box leaves the result empty.
  EXPECT_FALSE(sftpFileExplore().bFoldersOnly);
  EXPECT_EQ(sftpFileExplore().strStartRemoteFolder, serverDir_);
  // A stale result is set so that the close box has to clear it.
  sftpFileExplore().strRemoteFile = "left over";
  seam_->answerForm([](QWidget* form) {
    form->show();
    form->close();
  });
  interaction().showModal(&sftpFileExplore());
  EXPECT_EQ(sftpFileExplore().strRemoteFile, "");
}

TEST_F(ExplorerPicker, OpensBesideTheNewestRecentFileWithTheOpenScriptCurrent) {
  ASSERT_TRUE(QDir().mkpath(server("sub")));
  for (int i = 0; i < 40; ++i) writeFile(server(QString("sub/f%1.vxa").arg(i, 2, 10, QChar('0'))), "x");
  UpdateFileHistory(server("sub/f25.vxa"));
  // The current script is matched regardless of case (F25.VXA against f25.vxa) and becomes the
  // selected row.
  programVariables().strCurrentScriptPath = server("sub/F25.VXA");
  pick(false, "", [&](frmSFTPFileExplore& form) {
    EXPECT_EQ(pathBox(&form)->currentText(), server("sub"));
    EXPECT_EQ(grid(&form)->text(grid(&form)->row(), "Name"), "f25.vxa");
    form.cmdExit_Click();
  });

  // The recent file's folder is gone: the last bookmark is the start folder.
  SetRegValue(HKEY_LOCAL_MACHINE, kConnectionSettingsKey, "Bookmarks", 1, "/," + server("sub"));
  UpdateFileHistory(server("gone/x.vxa"));
  programVariables().strCurrentScriptPath.clear();
  pick(false, "", [&](frmSFTPFileExplore& form) {
    EXPECT_EQ(pathBox(&form)->currentText(), server("sub"));
    // Without a current script, the first data row is selected.
    EXPECT_EQ(grid(&form)->row(), 1);
    form.cmdExit_Click();
  });
}

// A bookmarked folder whose path holds a comma opens again as itself, after
// the settings were stored and read back by a fresh window.
TEST_F(ExplorerPicker, ABookmarkedFolderWithACommaComesBackWhole) {
  const QString comma = server("HD/x,y");
  ASSERT_TRUE(QDir().mkpath(comma));
  // "HD/x" exists too, so splitting the bookmark at its comma would open a real folder, and a
  // wrong split would go unnoticed without the checks below.
  ASSERT_TRUE(QDir().mkpath(server("HD/x")));
  pick(false, comma, [&](frmSFTPFileExplore& form) {
    button(&form, "cmdBookmarkRemote")->click();
    form.cmdExit_Click();
  });
  // Both windows are unloaded so the next show reads the bookmarks back from the stored settings.
  unloadSftpFileExplore();
  unloadSshConnProps();
  pick(false, "", [&](frmSFTPFileExplore& form) {
    // The box holds the root and the comma path as two whole items.
    EXPECT_EQ(pathBox(&form)->count(), 2);
    EXPECT_EQ(pathBox(&form)->itemText(1), comma);
    EXPECT_EQ(pathBox(&form)->currentText(), comma) << "the last bookmark is the start folder";
    EXPECT_EQ(form.strCurrentRemoteFolder(), comma);
    form.cmdExit_Click();
  });
}

TEST_F(ExplorerPicker, BookmarksRepeatAreStoredAndClearLeavesTheRoot) {
  pick(false, serverDir_, [&](frmSFTPFileExplore& form) {
    button(&form, "cmdBookmarkRemote")->click();
    // Bookmarking the same folder twice keeps both entries and stores them at once.
    button(&form, "cmdBookmarkRemote")->click();
    EXPECT_EQ(pathBox(&form)->count(), 3);
    EXPECT_EQ(storedBookmarks(), "/," + serverDir_ + "," + serverDir_);
    button(&form, "cmdExit")->click();
  });
  // An unloaded window still holds the bookmarks, so a save in between keeps them.
  sshConnProps().SaveSSHSettings();
  EXPECT_EQ(storedBookmarks(), "/," + serverDir_ + "," + serverDir_);

  pick(false, serverDir_, [&](frmSFTPFileExplore& form) {
    EXPECT_EQ(pathBox(&form)->count(), 3);
    seam_->answerMessage(Answer::OK, "Bookmarks cleared");
    // Clearing shows a message, keeps only the root, and stores just "/".
    button(&form, "cmdBookmarkClear")->click();
    EXPECT_EQ(pathBox(&form)->count(), 1);
    EXPECT_EQ(pathBox(&form)->itemText(0), "/");
    EXPECT_EQ(pathBox(&form)->currentText(), serverDir_) << "the box keeps its text";
    EXPECT_EQ(storedBookmarks(), "/");
    form.cmdExit_Click();
  });
  // With only the root marked and nothing recent, the conversation folder.
  pick(false, "", [&](frmSFTPFileExplore& form) {
    EXPECT_EQ(pathBox(&form)->currentText(), kConversationFolder);
    form.cmdExit_Click();
  });
}

TEST_F(ExplorerPicker, WithoutTheSessionItUnloadsAndAListingSaysNotConnected) {
  // With the session closed before the show, the window unloads itself once events are processed
  // and the stale result is cleared.
  service_->SftpClient().close();
  sftpFileExplore().strRemoteFile = "left over";
  const QString chosen = pick(false, serverDir_, [](frmSFTPFileExplore& form) {
    QCoreApplication::processEvents();
    EXPECT_FALSE(form.isVisible());
  });
  EXPECT_EQ(chosen, "");
  EXPECT_EQ(seam_->messages(), QStringList{});

  ASSERT_TRUE(service_->SftpClient().open(endpoint(), trustFirstContact));
  pick(false, serverDir_, [&](frmSFTPFileExplore& form) {
    // Closing the session while the window is shown makes Refresh report it, show "<not
    // connected>" and empty the current folder.
    service_->SftpClient().close();
    seam_->answerMessage(Answer::OK, "You must connect to a remote server first");
    button(&form, "cmdRefreshRemote")->click();
    EXPECT_EQ(pathBox(&form)->currentText(), "<not connected>");
    EXPECT_EQ(form.strCurrentRemoteFolder(), "");

    ASSERT_TRUE(service_->SftpClient().open(endpoint(), trustFirstContact));
    // After reconnecting, Refresh lists the root, because the current folder was emptied.
    button(&form, "cmdRefreshRemote")->click();
    EXPECT_EQ(pathBox(&form)->currentText(), "/");
    form.cmdExit_Click();
  });
}

}  // namespace

namespace {

// Shown modelessly (the SSH console's file manager), the window starts again
// from its start folder whenever the user comes back from another window.
TEST_F(ExplorerPicker, ModelessWindowIsPreparedAgainOnReturnFromAnotherWindow) {
  ASSERT_TRUE(QDir().mkpath(server("sub")));
  frmSFTPFileExplore& explorer = sftpFileExplore();
  explorer.strStartRemoteFolder = serverDir_;
  // Shown modelessly, the window is waited on until it is active, for up to 60 seconds.
  explorer.show();
  ASSERT_TRUE(waitFor([&] { return explorer.isActiveWindow(); }, 60000));
  doubleClick(&explorer, "sub");
  EXPECT_EQ(pathBox(&explorer)->currentText(), server("sub"));
  // Moving focus inside the window does not prepare it again.
  explorer.gridLinuxFiles()->setFocus();
  QCoreApplication::processEvents();
  EXPECT_EQ(pathBox(&explorer)->currentText(), server("sub")) << "staying in the window changes nothing";

  // Only activation coming back from another window prepares it again, which resets the box to the
  // start folder.
  QWidget other;
  other.show();
  other.activateWindow();
  ASSERT_TRUE(waitFor([&] { return other.isActiveWindow(); }, 60000));
  explorer.activateWindow();
  ASSERT_TRUE(waitFor([&] { return explorer.isActiveWindow(); }, 60000));
  EXPECT_EQ(pathBox(&explorer)->currentText(), serverDir_);
}

}  // namespace
