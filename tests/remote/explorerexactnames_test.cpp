// The explorer acts on the exact bytes of the name the server listed: a name
// with a byte that is no UTF-8 is shown with an escape, and every command on
// its row reaches that file, never a twin whose name reads alike as text.
#include "explorer_fixture.h"
#include "recordingstarter.h"

#include "platform/grid.h"
#include "platform/remotenames.h"
#include "remote/LocalMirror.h"
#include "remote/frmSFTPFileExplore.h"
#include "shell/frmTextView.h"

#include <QPushButton>
#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace vxa;
using namespace vxa::test;

// Files whose names are no text are laid out and read by their bytes.
void writeRaw(const QByteArray& path, const QByteArray& bytes) {
  const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0) << path.toStdString();
  ASSERT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), bytes.size());
  ::close(fd);
}

QByteArray readRaw(const QByteArray& path) {
  const int fd = ::open(path.constData(), O_RDONLY);
  if (fd < 0) return "<missing>";
  QByteArray bytes(4096, '\0');
  const ssize_t n = ::read(fd, bytes.data(), size_t(bytes.size()));
  ::close(fd);
  return bytes.left(qsizetype(std::max<ssize_t>(n, 0)));
}

bool existsRaw(const QByteArray& path) {
  struct stat st {};
  return ::lstat(path.constData(), &st) == 0;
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
