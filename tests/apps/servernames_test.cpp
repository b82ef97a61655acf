// A server file is named by its exact bytes from the listing to the main
// window: each name below (bytes that are no text, with and without twins
// that read alike, names as long as the server allows) opens its own text
// through every way in, its tab and title show it with escapes, a save
// writes that file and no other, the Recent menu reopens it, and its
// viewing copy holds its text. Run in the IDE against the test server; the
// files are laid out and read through the server's disk by their bytes.
#include "apps/quindlefixture.h"
#include "editor/Editing.h"
#include "editor/EditorTabStrip.h"
#include "editor/FileCommands.h"
#include "filehistory/FileArchive.h"
#include "mainwindow/Form1.h"
#include "platform/codeeditor.h"
#include "platform/forms.h"
#include "platform/grid.h"
#include "platform/recordset.h"
#include "platform/remotenames.h"
#include "remote/LocalMirror.h"
#include "remote/ProgramSftpService.h"
#include "remote/ServerFiles.h"
#include "remote/frmSFTPFileExplore.h"
#include "shell/Module1.h"
#include "shell/ProgramVariables.h"
#include "shell/RegistryAPI.h"
#include "shell/StoredServerPath.h"
#include "support/rawfiles.h"

#include <QAction>
#include <QPushButton>
#include <filesystem>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

using namespace vxa;
using namespace vxa::test;

namespace {

QByteArray readLocal(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// How a row's file is opened in the main window.
enum class Way {
  OpenByPath,     // the open every caller with a path uses (search's hit, a jump)
  PickerSelect,   // the remote file picker's row, then Select
};

struct Row {
  QByteArray name;
  Way way;
};

// Texts of 10 characters or fewer open without a compile.
QByteArray textOf(int row) { return "; f" + QByteArray::number(row) + "\n"; }
QByteArray editOf(int row) { return "; e" + QByteArray::number(row) + "\n"; }

class ServerNamesTest : public OwnScriptAppTest {
protected:
  ServerNamesTest() : OwnScriptAppTest(kTui + "ServerNames.vxa") {}
  void SetUp() override {
    OwnScriptAppTest::SetUp();
    if (IsSkipped()) return;
    std::filesystem::remove_all(folder_.toStdString());
    std::filesystem::create_directories(folder_.toStdString());
  }
  void TearDown() override {
    if (!IsSkipped()) std::filesystem::remove_all(folder_.toStdString());
    OwnScriptAppTest::TearDown();
  }

  // The picker starts in the open script's folder; its row is picked by
  // the name as the picker shows it.
  void answerPickerWithRow(const QString& shownName) {
    seam->answerForm([shownName](QWidget* shown) {
      auto* picker = qobject_cast<frmSFTPFileExplore*>(shown);
      ASSERT_NE(picker, nullptr);
      picker->show();
      Grid* grid = picker->gridLinuxFiles();
      int row = 0;
      for (int r = 1; r < grid->rows() && row == 0; ++r)
        if (grid->text(r, "Name") == shownName) row = r;
      ASSERT_GT(row, 0) << shownName.toStdString() << " is not listed";
      grid->setRow(row);
      picker->findChild<QPushButton*>("cmdSelect")->click();
    });
  }

  CodeEditor& script() { return *form1().findChild<CodeEditor*>("CodeMaxVXA"); }

  const QByteArray folder_ = (kTui + "ServerNames").toUtf8();
};

TEST_F(ServerNamesTest, EachNameOpensSavesAndReopensItsOwnFile) {
  const Row rows[] = {
      {"sel\xFF.vxa", Way::OpenByPath},
      {"sel\xEF\xBF\xBD.vxa", Way::PickerSelect},  // its twin: the same read as text
      {"sel%FF.vxa", Way::PickerSelect},           // its twin: the spelling of its escape
      {"two\xC3\x28\xFE.vxa", Way::OpenByPath},    // several bad bytes, no twin
      {"over\xC0\xAF.vxa", Way::PickerSelect},     // an overlong "/", no twin
      {QByteArray(251, 'n') + ".vxa", Way::PickerSelect},                      // 255 bytes
      {QString(84, QChar(0x65E5)).toUtf8() + "xvx", Way::OpenByPath},          // 255 bytes
      {QByteArray(251, '\xFF') + ".vxa", Way::PickerSelect},                   // 255 bytes, no text
  };
  for (int i = 0; i < int(std::size(rows)); ++i) writeRaw(folder_ + '/' + rows[i].name, textOf(i));
  CreateRegKey(HKEY_LOCAL_MACHINE, kProductSettingsKey);
  SetRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, kMaxArchivedFilesValue, 4, 3);
  startAndOpen(kTui + "ServerNames.vxa");
  Form1& form = form1();

  for (int i = 0; i < int(std::size(rows)); ++i) {
    const Row& row = rows[i];
    const QString path = remoteNameFromBytes(folder_ + '/' + row.name);
    const QString shownName = shownRemoteName(remoteNameFromBytes(row.name));
    SCOPED_TRACE(shownRemoteName(path).toStdString());
    if (row.way == Way::OpenByPath) {
      form.editing().files().OpenRemoteFile(path);
    } else {
      answerPickerWithRow(shownName);
      form.commands().newFile.run();
    }
    EXPECT_TRUE(seam->allAnswersUsed());
    EXPECT_EQ(remoteNameBytes(programVariables().strCurrentScriptPath), remoteNameBytes(path));
    EXPECT_EQ(script().text().toUtf8(), QByteArray(textOf(i)).replace("\n", "\r\n"));
    EXPECT_EQ(tabs().caption(1), shownName);
    EXPECT_EQ(form.windowTitle(), "VXA Studio Quindle- [" + shownRemoteName(path) + "]");

    script().insertAt(QString::fromUtf8(QByteArray(editOf(i)).replace("\n", "\r\n")), 0, 0);
    form.editing().files().mnuSave->trigger();
    EXPECT_EQ(tabs().caption(1), shownName) << "saved, no change mark";
    EXPECT_EQ(readRaw(folder_ + '/' + row.name), editOf(i) + textOf(i));
    // Its revision is kept in a folder of its own, not its twin's.
    const QString revisions = strArchiveFolderFor(serverMirror().strGetLocalPathFromRemotePath(path), strArchiveRoot());
    EXPECT_EQ(archivedRevisionNumbers(revisions), QList<int>{1});
    EXPECT_EQ(readLocal(revisions + "/1").replace("\r\n", "\n"), editOf(i) + textOf(i));
    EXPECT_TRUE(seam->messages().isEmpty()) << seam->messages().join("\n").toStdString();
    seam->clear();
  }
  // Each file holds its own text and its own edit, the twins' included,
  // and has a file history row of its own.
  QList<QByteArray> historyRows;
  Recordset history;
  history.open(programVariables().strFileHistoryConnect, "SELECT * FROM FileHistory");
  for (; !history.eof(); history.moveNext())
    historyRows << remoteNameBytes(serverPathOfStored(history.field("RemotePath")));
  for (int i = 0; i < int(std::size(rows)); ++i) {
    EXPECT_EQ(readRaw(folder_ + '/' + rows[i].name), editOf(i) + textOf(i)) << i;
    EXPECT_EQ(historyRows.count(folder_ + '/' + rows[i].name), 1) << i;
  }

  // The Recent menu keeps each path's bytes, through the settings store.
  for (int i = 0; i < int(std::size(rows)); ++i) {
    const QString path = remoteNameFromBytes(folder_ + '/' + rows[i].name);
    SCOPED_TRACE(shownRemoteName(path).toStdString());
    QAction* item = nullptr;
    for (QAction* recent : form.editing().files().mnuRecentFileList)
      if (remoteNameBytes(recent->property("Tag").toString()) == remoteNameBytes(path)) item = recent;
    ASSERT_NE(item, nullptr) << "not in the Recent menu";
    EXPECT_EQ(item->text().remove('&'), shownRemoteName(path).remove('&'));
    item->trigger();
    // What was saved, whichever line ends the kept copy has.
    EXPECT_EQ(script().text().toUtf8().replace("\r\n", "\n"), editOf(i) + textOf(i));
    EXPECT_EQ(tabs().caption(1), shownRemoteName(remoteNameFromBytes(rows[i].name)));

    // A viewing copy of its own, fetched fresh, holding its text.
    sftpServerFiles().EditRemoteFile(path, true);
    const QString copy = appPath("TempFile/" + localNameOfServerName(remoteNameFromBytes(rows[i].name)));
    EXPECT_EQ(readLocal(copy).replace("\r\n", "\n"), editOf(i) + textOf(i));
    EXPECT_TRUE(seam->messages().isEmpty()) << seam->messages().join("\n").toStdString();
    seam->clear();
  }
}

}  // namespace
