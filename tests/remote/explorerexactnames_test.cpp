// The explorer acts on the exact bytes of the name the server listed: a name
// with a byte that is no UTF-8 is shown with an escape, and every command on
// its row reaches that file, never a twin whose name reads alike as text.
#include "explorer_fixture.h"
#include "support/qtprinters.h"
#include "recordingstarter.h"

#include "platform/grid.h"
#include "platform/remotenames.h"
#include "remote/LocalMirror.h"
#include "remote/frmSFTPFileExplore.h"
#include "shell/frmTextView.h"

#include "remote/ConnectionSettings.h"
#include "remote/frmSSHConnProps.h"
#include "shell/RegistryAPI.h"
#include "support/rawfiles.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace vxa;
using namespace vxa::test;

QString storedSetting(const QString& name) {
  return GetRegValue(HKEY_LOCAL_MACHINE, kConnectionSettingsKey, name, 1, QString()).toString();
}

const QByteArray kPicked = "bad\xff.vxa";              // 0xFF is no UTF-8
const QByteArray kTwin = "bad\xef\xbf\xbd.vxa";       // the same read as text: U+FFFD
const QByteArray kPickedText = "the picked file\n";
const QByteArray kTwinText = "the twin spelled with U+FFFD\n";
const QString kPickedRow = QStringLiteral("bad\\xFF.vxa");

enum class Command { Delete, Rename, EditLocally, Select, DropOntoTheName };

using ExplorerExactNames = ExplorerCommandTest;

TEST_F(ExplorerExactNames, EachCommandOnTheRowOfANameThatIsNoTextReachesThatFile) {
  const struct Case {
    Command command;
    const char* label;
  } cases[] = {
      {Command::Delete, "delete"},       {Command::Rename, "rename"},
      {Command::EditLocally, "edit"},    {Command::Select, "select"},
      {Command::DropOntoTheName, "drop"},
  };
  QTemporaryDir local;
  auto starter = std::make_shared<RecordingStarter>();
  auto previous = setProcessStarter(starter);
  for (const Case& c : cases) {
    for (const bool twin : {true, false}) {
      const std::string label = std::string(c.label) + (twin ? " with twin" : " alone");
      SCOPED_TRACE(label);
      const QString folder = server(QString::fromLatin1(c.label) + (twin ? "-twin" : "-alone"));
      QDir().mkpath(folder);
      const QByteArray folderBytes = folder.toUtf8() + '/';
      writeRaw(folderBytes + kPicked, kPickedText);
      if (twin) writeRaw(folderBytes + kTwin, kTwinText);
      const QString pickedPath = folder + '/' + kPickedRow;  // as messages show it

      const QString result = inExplorer(folder, [&](frmSFTPFileExplore& form) {
        EXPECT_TRUE(names(form).contains(kPickedRow));
        EXPECT_EQ(names(form).contains(QString::fromUtf8(kTwin)), twin);
        selectRow(form, kPickedRow);
        switch (c.command) {
          case Command::Delete:
            seam_->answerMessage(Answer::Yes, "Are you sure you want to delete: " + pickedPath + "?");
            click(form, "cmdDeleteRemote");
            EXPECT_FALSE(names(form).contains(kPickedRow));
            break;
          case Command::Rename:
            seam_->answerInput(QString("renamed.vxa"));
            seam_->answerMessage(Answer::Yes,
                                 "Are you sure you want to rename the file: " + pickedPath + " to renamed.vxa?");
            click(form, "cmdRenameRemote");
            EXPECT_TRUE(names(form).contains("renamed.vxa"));
            break;
          case Command::EditLocally:
            click(form, "cmdLaunchWindowsApp");
            break;
          case Command::Select:
            form.cmdSelect_Click();
            break;
          case Command::DropOntoTheName: {
            // A local file whose name is the twin's: it goes to the twin's
            // name, never onto the file that only reads alike.
            const QString dropped = local.filePath(QString::fromUtf8(kTwin));
            writeFile(dropped, "dropped\n");
            if (twin)
              seam_->answerMessage(Answer::Yes,
                                   "Overwrite remote file: " + folder + '/' + QString::fromUtf8(kTwin) + "?");
            seam_->answerMessage(Answer::OK, "File copied.");
            form.gridLinuxFiles_OLEDragDrop({dropped});
            break;
          }
        }
      });

      const bool pickedStays = c.command != Command::Delete && c.command != Command::Rename;
      EXPECT_EQ(existsRaw(folderBytes + kPicked), pickedStays);
      if (pickedStays) EXPECT_EQ(readRaw(folderBytes + kPicked), kPickedText);
      if (c.command == Command::DropOntoTheName)
        EXPECT_EQ(readRaw(folderBytes + kTwin), "dropped\n");
      else if (twin)
        EXPECT_EQ(readRaw(folderBytes + kTwin), kTwinText) << "the twin is untouched";
      else
        EXPECT_FALSE(existsRaw(folderBytes + kTwin));
      if (c.command == Command::Rename) EXPECT_EQ(readRaw(folderBytes + "renamed.vxa"), kPickedText);
      if (c.command == Command::Select) EXPECT_EQ(remoteNameBytes(result), folderBytes + kPicked);
      if (c.command == Command::EditLocally) {
        // The viewing copy has a local name of its own; it holds the picked file's text.
        const QString copy = appPath("TempFile/" + localNameOfServerName(remoteNameFromBytes(kPicked)));
        EXPECT_EQ(readAll(copy), "the picked file\r\n");
      }
      seam_->clear();
    }
  }
  setProcessStarter(previous);
}

// A name that is no text shown as such everywhere the user reads it: in its
// row and in the questions about it; a name with a control character too.
TEST_F(ExplorerExactNames, RowsShowEscapesForWhatCannotBeShown) {
  const QByteArray folderBytes = serverDir_.toUtf8() + '/';
  writeRaw(folderBytes + "two\xfe\xfflow.txt", "x");
  writeRaw(folderBytes + "line\nbreak.txt", "y");
  writeRaw(folderBytes + QByteArray("caf\xc3\xa9.txt"), "z");
  inExplorer(serverDir_, [&](frmSFTPFileExplore& form) {
    const QStringList shown = names(form);
    EXPECT_TRUE(shown.contains("two\\xFE\\xFFlow.txt"));
    EXPECT_TRUE(shown.contains("line\\x0Abreak.txt"));
    EXPECT_TRUE(shown.contains(QString::fromUtf8("caf\xc3\xa9.txt")));
    // A name the server allows but the explorer cannot create can still be removed.
    selectRow(form, "line\\x0Abreak.txt");
    seam_->answerMessage(Answer::Yes, "Are you sure you want to delete: " + serverDir_ + "/line\\x0Abreak.txt?");
    click(form, "cmdDeleteRemote");
    EXPECT_FALSE(names(form).contains("line\\x0Abreak.txt"));
  });
  EXPECT_FALSE(existsRaw(folderBytes + "line\nbreak.txt"));
  EXPECT_TRUE(existsRaw(folderBytes + "two\xfe\xfflow.txt"));
}

}  // namespace

namespace {

// Folders whose names read alike as text, side by side: the byte 0xFF, "?",
// U+FFFD spelled out, a real backslash, x, F, F, two bad bytes and a
// control character.
const QByteArray kLookAlikeFolders[] = {"d\xff", "d?", "d\xef\xbf\xbd", "d\\xFF", "d\xfe\xff", "d\x01"};

class ExplorerExactFolders : public ExplorerCommandTest {
protected:
  void SetUp() override {
    ExplorerCommandTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    for (const QByteArray& name : kLookAlikeFolders) {
      const QByteArray folder = serverDir_.toUtf8() + '/' + name;
      ASSERT_EQ(::mkdir(folder.constData(), 0755), 0) << name.toHex().toStdString();
      writeRaw(folder + '/' + marker(name).toUtf8(), "x");
    }
  }
  // The one file in each folder, named after the folder's bytes.
  static QString marker(const QByteArray& folder) { return "in-" + QString::fromLatin1(folder.toHex()); }
  QString folderPath(const QByteArray& name) const { return remoteNameFromBytes(serverDir_.toUtf8() + '/' + name); }
  static QComboBox* pathBox(frmSFTPFileExplore& form) { return form.txtRemotePath(); }
  static void pressEnter(frmSFTPFileExplore& form) {
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(pathBox(form)->lineEdit(), &enter);
  }
  // Typed key by key, as a user types, so that anything that completes or
  // changes the text as it is typed takes part.
  static void typeKeys(frmSFTPFileExplore& form, const QString& text) {
    // The box has the focus, as it has while the user types.
    QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(pathBox(form), &focus);
    pathBox(form)->setEditText(QString());
    for (const QChar c : text) {
      QKeyEvent key(QEvent::KeyPress, c.toUpper().unicode(), Qt::NoModifier, QString(c));
      QApplication::sendEvent(pathBox(form)->lineEdit(), &key);
    }
  }
};

// Each place the path box and the bookmarks carry a folder, for every
// folder of a group that reads alike: typed in its shown form, listed,
// shown, bookmarked and opened again after a restart, it is that folder.
TEST_F(ExplorerExactFolders, ThePathBoxAndBookmarksNameEachFolderByItsBytes) {
  for (const QByteArray& name : kLookAlikeFolders) {
    SCOPED_TRACE(name.toHex().toStdString());
    const QString path = folderPath(name);
    const QString shown = shownRemoteName(path);
    inExplorer(serverDir_, [&](frmSFTPFileExplore& form) {
      typeKeys(form, shown);
      pressEnter(form);
      EXPECT_EQ(remoteNameBytes(form.strCurrentRemoteFolder()), remoteNameBytes(path));
      EXPECT_EQ(names(form), QStringList({"..", marker(name)}));
      EXPECT_EQ(pathBox(form)->currentText(), shown);
      click(form, "cmdBookmarkRemote");
      EXPECT_EQ(pathBox(form)->itemText(pathBox(form)->count() - 1), shown);
    });
    // A restart: both windows are made again from the stored settings.
    unloadSftpFileExplore();
    unloadSshConnProps();
    inExplorer(QString(), [&](frmSFTPFileExplore& form) {
      EXPECT_EQ(pathBox(form)->currentText(), shown) << "the last bookmark is the start folder";
      EXPECT_EQ(names(form), QStringList({"..", marker(name)}));
      // Picked from the list, a bookmark lists its own folder too.
      const int index = pathBox(form)->count() - 1;
      pathBox(form)->setEditText("/");
      pressEnter(form);
      pathBox(form)->setCurrentIndex(index);
      emit pathBox(form)->activated(index);
      EXPECT_EQ(remoteNameBytes(form.strCurrentRemoteFolder()), remoteNameBytes(path));
    });
    EXPECT_EQ(seam_->messages(), QStringList{});
  }
}

// Enter lists the folder typed, never a bookmark that starts with it; a
// path typed and not listed is never bookmarked.
TEST_F(ExplorerExactFolders, EnterListsTheFolderTypedAndOnlyTheListedFolderIsBookmarked) {
  const QString sub = server("HC/sub");
  ASSERT_TRUE(QDir().mkpath(sub + "/deeper"));
  writeFile(sub + "/in-sub.txt", "x");
  inExplorer(sub + "/deeper", [&](frmSFTPFileExplore& form) {
    click(form, "cmdBookmarkRemote");
    for (const QString& typed : {sub, server("HC")}) {
      typeKeys(form, typed);
      pressEnter(form);
      EXPECT_EQ(form.strCurrentRemoteFolder(), typed);
    }
    EXPECT_TRUE(names(form).contains("sub"));
    const QStringList marked = [&] {
      QStringList items;
      for (int i = 0; i < pathBox(form)->count(); ++i) items << pathBox(form)->itemText(i);
      return items;
    }();
    typeKeys(form, "/nonexistent/zz");
    seam_->answerMessage(Answer::OK, "Only the folder listed can be bookmarked: /nonexistent/zz is not listed. "
                                     "Press Enter to list it, then bookmark it.");
    click(form, "cmdBookmarkRemote");
    EXPECT_EQ(pathBox(form)->count(), marked.size()) << "nothing was marked";
  });
  EXPECT_FALSE(storedSetting("Bookmarks").contains("nonexistent"));
}

// A name typed for Rename means the bytes its escapes name: a file renamed
// to its own shown text keeps its bytes, and the user is told.
TEST_F(ExplorerExactNames, ANameTypedForRenameMeansTheBytesItShows) {
  const struct {
    QByteArray from;
    QString typed;
    QByteArray to;  // "" when the rename is refused as a name in use
  } cases[] = {
      {"lone\xff", "lone\\xFF", ""},
      {"lone\xff", "lone\\xff", ""},
      {"ff\\xFF.vxa", "ff\\\\xFF.vxa", ""},
      {"lone\xff", "new\\xFE.vxa", "new\xfe.vxa"},
      {"ff\\xFF.vxa", "ff\\xFF.vxa", "ff\xff.vxa"},
      {"twin\xef\xbf\xbd", "twin\\xFF", "twin\xff"},
  };
  int number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    const QString folder = server(QString::number(++number));
    QDir().mkpath(folder);
    const QByteArray folderBytes = folder.toUtf8() + '/';
    writeRaw(folderBytes + c.from, "kept\n");
    const QString fromRow = shownRemoteName(remoteNameFromBytes(c.from));
    inExplorer(folder, [&](frmSFTPFileExplore& form) {
      selectRow(form, fromRow);
      seam_->answerInput(c.typed);
      if (c.to.isEmpty()) {
        seam_->answerMessage(Answer::OK, "That file name already exists.  Select a different name");
      } else {
        seam_->answerMessage(Answer::Yes, "Are you sure you want to rename the file: " + shownRemoteName(folder) + '/' +
                                              fromRow + " to " + shownRemoteName(remoteNameFromBytes(c.to)) + "?");
      }
      click(form, "cmdRenameRemote");
    });
    EXPECT_EQ(readRaw(folderBytes + (c.to.isEmpty() ? c.from : c.to)), "kept\n");
    EXPECT_EQ(existsRaw(folderBytes + c.from), c.to.isEmpty());
    seam_->clear();
  }
}

// A name typed for Create New or New Folder means its bytes too, beside a
// twin that reads alike as text.
TEST_F(ExplorerExactNames, ANameTypedForANewFileOrFolderMeansItsBytes) {
  const QByteArray folderBytes = serverDir_.toUtf8() + '/';
  writeRaw(folderBytes + "c\xef\xbf\xbd.vxa", "twin\n");
  const QString created = inExplorer(serverDir_, [&](frmSFTPFileExplore& form) {
    seam_->answerInput(QString("f\\xFE\\xFF"));
    click(form, "cmdNewFolderRemote");
    EXPECT_TRUE(names(form).contains("f\\xFE\\xFF"));
    seam_->answerInput(QString("c\\xFF.vxa"));
    click(form, "cmdCreateNewFile");
  });
  EXPECT_EQ(remoteNameBytes(created), folderBytes + "c\xff.vxa");
  EXPECT_EQ(readRaw(folderBytes + "c\xff.vxa"), "");
  EXPECT_EQ(readRaw(folderBytes + "c\xef\xbf\xbd.vxa"), "twin\n");
  struct stat st {};
  EXPECT_TRUE(::stat(folderBytes + "f\xfe\xff", &st) == 0 && S_ISDIR(st.st_mode));
}

// A byte and a real backslash, x, F, F read differently in the rows and in
// the questions, and each command reaches its own file.
TEST_F(ExplorerExactNames, AByteAndARealBackslashNeverReadAlike) {
  const QByteArray folderBytes = serverDir_.toUtf8() + '/';
  writeRaw(folderBytes + "ff\xff.vxa", "byte\n");
  writeRaw(folderBytes + "ff\\xFF.vxa", "backslash\n");
  inExplorer(serverDir_, [&](frmSFTPFileExplore& form) {
    EXPECT_TRUE(names(form).contains("ff\\xFF.vxa"));
    EXPECT_TRUE(names(form).contains("ff\\\\xFF.vxa"));
    selectRow(form, "ff\\\\xFF.vxa");
    seam_->answerMessage(Answer::Yes, "Are you sure you want to delete: " + serverDir_ + "/ff\\\\xFF.vxa?");
    click(form, "cmdDeleteRemote");
    EXPECT_EQ(names(form), QStringList({"..", "ff\\xFF.vxa"}));
  });
  EXPECT_EQ(readRaw(folderBytes + "ff\xff.vxa"), "byte\n");
  EXPECT_FALSE(existsRaw(folderBytes + "ff\\xFF.vxa"));
}

}  // namespace
