// The remote file explorer as a small file manager, against the test server:
// each command driven from the window's buttons, answered through the seam,
// and checked in the next listing and on the server's disk.
#include "explorer_fixture.h"
#include "recordingstarter.h"

#include "platform/codeeditor.h"
#include "platform/forms.h"
#include "platform/grid.h"
#include "remote/ExplorerFileOperations.h"
#include "remote/frmSFTPFileExplore.h"
#include "remote/frmSSHConnProps.h"
#include "shell/DocumentTypes.h"
#include "shell/frmTextView.h"

#include "platform/remotenames.h"
#include "support/rawfiles.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QPushButton>
#include <QScopeGuard>
#include <algorithm>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using namespace vxa;
using namespace vxa::test;

// The refusal of a dropped file that is gone by the time it is uploaded;
// the reason in it is the system's own wording.
testing::Matcher<const std::string&> goneDropNotice(const QString& serverPath, const QString& localPath) {
  return testing::AllOf(
      testing::StartsWith(("Error 53 (Cannot upload to " + serverPath + ": the local file " + localPath +
                           " cannot be read (")
                              .toStdString()),
      testing::EndsWith(")) in procedure gridLinuxFiles_OLEDragDrop of Form frmSFTPFileExplore"));
}

// joinedRemotePath adds no second slash after the root, and serverPathOfRow folds the "//" that a
// root row's path carries into one slash. The summary has separate wording for zero, one and many
// files. Quotes, semicolons and "$(...)" pass as names, while a slash, a dot name, a line break or
// a tab is refused.
TEST(ExplorerFileOperationRules, NamesPathsAndSummaries) {
  EXPECT_EQ(joinedRemotePath("/opt", "a"), "/opt/a");
  EXPECT_EQ(joinedRemotePath("/", "a"), "/a");
  EXPECT_EQ(serverPathOfRow("//etc"), "/etc");
  EXPECT_EQ(serverPathOfRow("/opt/x"), "/opt/x");
  EXPECT_EQ(copiedFilesSummary(0), "No files copied.");
  EXPECT_EQ(copiedFilesSummary(1), "File copied.");
  EXPECT_EQ(copiedFilesSummary(12), "12 files copied.");
  EXPECT_FALSE(refusalOfEntryName("/opt", "notes.txt"));
  EXPECT_FALSE(refusalOfEntryName("/opt", "it's here; $(x)"));
  // Each refused name is streamed into the failure output, so a miss shows which name got through.
  for (const QString bad : {"../etc/passwd", "a/b", ".", "..", "line\nbreak", "tab\there"})
    EXPECT_TRUE(refusalOfEntryName("/opt", bad)) << bad.toStdString();
}

// The converted flag follows the type name that fileTypeName gives, not the extension alone:
// "h.csv" is converted and "f.wav" is not. A path that does not exist is never converted.
TEST(ExplorerFileOperationRules, TypeNamesDecideTheLineEndConversion) {
  struct Case { const char* name; const char* type; bool converted; };
  const Case cases[] = {
      {"a.txt", "Text Document", true},       {"b.INI", "Configuration Settings", true},
      {"c.vxa", "VXA File", true},            {"d.abnf", "ABNF File", true},
      {"e.js", "JScript Script File", true},  {"f.wav", "WAV File", false},
      {"g", "File", false},                   {"h.csv", "Microsoft Office Excel Comma Separated Values File", true},
  };
  // The files are made fresh in a temporary folder, so the first check on each path always sees no
  // file there.
  QTemporaryDir dir;
  for (const Case& c : cases) {
    const QString path = dir.filePath(c.name);
    EXPECT_EQ(fileTypeName(path), c.type) << c.name;
    // This check runs before the file is written, so it must be false for every type, even one
    // that would be converted.
    EXPECT_FALSE(frmSFTPFileExplore::bTypeRequiresDosToUnix(path)) << "missing file: " << c.name;
    writeFile(path, "x");
    // With a one-byte file now present, the result is decided by the type name alone.
    EXPECT_EQ(frmSFTPFileExplore::bTypeRequiresDosToUnix(path), c.converted) << c.name;
  }
}

// Each picture button must carry an accessible name equal to its tooltip.
TEST(ExplorerToolbar, EveryPictureButtonHasAnAccessibleName) {
  frmSFTPFileExplore explorer;
  for (const char* name : {"cmdMoveUpLevelRemote", "cmdDeleteRemote", "cmdNewFolderRemote", "cmdRefreshRemote",
                           "cmdRenameRemote", "cmdBookmarkRemote", "cmdBookmarkClear"}) {
    // The buttons are found by object name; the ASSERT ends the test when one is not found.
    auto* b = explorer.findChild<QPushButton*>(name);
    ASSERT_TRUE(b) << name;
    EXPECT_FALSE(b->accessibleName().isEmpty()) << name;
    EXPECT_EQ(b->accessibleName(), b->toolTip()) << name;
  }
}

using ExplorerFileManager = ExplorerCommandTest;

// Each answer is queued on the seam before the click that uses it, and the click takes them in
// order. The input comes first, then the message that follows from it.
TEST_F(ExplorerFileManager, NewFolderRenameAndDeleteShowInTheNextListing) {
  writeFile(server("a.txt"), "alpha\n");
  writeFile(server("Full/inside.txt"), "x");
  inExplorer(serverDir_, [&](frmSFTPFileExplore& form) {
    // This is the name typed into the new-folder prompt.
    seam_->answerInput(QString("Sub"));
    click(form, "cmdNewFolderRemote");
    EXPECT_TRUE(names(form).contains("Sub"));
    EXPECT_TRUE(QFileInfo(server("Sub")).isDir());

    // A new folder may not take the name of an existing file; the message is answered and nothing
    // is created.
    seam_->answerInput(QString("a.txt"));
    seam_->answerMessage(Answer::OK,
                         "That name corresponds to a file in the same folder - please choose a different name");
    click(form, "cmdNewFolderRemote");

    // Renaming onto a name that an existing folder holds is refused before any confirmation.
    selectRow(form, "a.txt");
    seam_->answerInput(QString("Sub"));
    seam_->answerMessage(Answer::OK, "That folder name already exists.  Select a different name");
    click(form, "cmdRenameRemote");

    selectRow(form, "a.txt");
    // A name that climbs out of the folder is refused with the name in the message, and the file
    // stays where it was.
    seam_->answerInput(QString("../../escape.txt"));
    seam_->answerMessage(Answer::OK, "A name may not hold \"/\" nor be \".\" or \"..\": ../../escape.txt");
    click(form, "cmdRenameRemote");
    EXPECT_TRUE(QFile::exists(server("a.txt")));

    selectRow(form, "a.txt");
    seam_->answerInput(QString("b.txt"));
    // The confirmation names the old file by its full server path and the new one by its bare
    // name.
    seam_->answerMessage(Answer::Yes, "Are you sure you want to rename the file: " + server("a.txt") + " to b.txt?");
    click(form, "cmdRenameRemote");
    EXPECT_TRUE(names(form).contains("b.txt"));
    EXPECT_FALSE(names(form).contains("a.txt"));
    EXPECT_EQ(readAll(server("b.txt")), "alpha\n");

    selectRow(form, "b.txt");
    // Answering No leaves the file both in the listing and on disk.
    seam_->answerMessage(Answer::No, "Are you sure you want to delete: " + server("b.txt") + "?");
    click(form, "cmdDeleteRemote");
    EXPECT_TRUE(QFile::exists(server("b.txt")));
    selectRow(form, "b.txt");
    seam_->answerMessage(Answer::Yes, "Are you sure you want to delete: " + server("b.txt") + "?");
    click(form, "cmdDeleteRemote");
    EXPECT_FALSE(names(form).contains("b.txt"));
    EXPECT_FALSE(QFile::exists(server("b.txt")));

    // "Full" holds a file, so removal fails after the Yes and the row stays listed.
    selectRow(form, "Full");
    seam_->answerMessage(Answer::Yes, "Are you sure you want to delete: " + server("Full") + "?");
    seam_->answerMessage(Answer::OK, "Folder removal failed - likely files or sub folders are present.");
    click(form, "cmdDeleteRemote");
    EXPECT_TRUE(names(form).contains("Full"));

    // "Sub" is empty, so the same steps remove it.
    selectRow(form, "Sub");
    seam_->answerMessage(Answer::Yes, "Are you sure you want to delete: " + server("Sub") + "?");
    click(form, "cmdDeleteRemote");
    EXPECT_FALSE(names(form).contains("Sub"));
  });
}

// The first name is taken, so after the message the prompt asks again and takes the second name.
// inExplorer returns the path the form hands back.
TEST_F(ExplorerFileManager, CreateNewAsksAgainForANameInUseAndReturnsTheNewFile) {
  writeFile(server("taken.vxa"), "x");
  const QString result = inExplorer(serverDir_, [&](frmSFTPFileExplore& form) {
    seam_->answerInput(QString("taken.vxa"));
    seam_->answerMessage(Answer::OK, "That file name already exists");
    seam_->answerInput(QString("fresh.vxa"));
    click(form, "cmdCreateNewFile");
  });
  // The new file is created on the server as an empty regular file.
  EXPECT_EQ(result, server("fresh.vxa"));
  EXPECT_TRUE(QFileInfo(server("fresh.vxa")).isFile());
  EXPECT_EQ(QFileInfo(server("fresh.vxa")).size(), 0);
}

// The folders are visited One, Two, One with the same file name each time. Each visit must show
// its own folder's text, so content fetched on an earlier visit must not be shown again.
TEST_F(ExplorerFileManager, EditLocallyShowsEachSameNamedFileItsOwnContent) {
  writeFile(server("One/notes.txt"), "first folder\n");
  writeFile(server("Two/notes.txt"), "second folder\n");
  for (const char* folder : {"One", "Two", "One"}) {
    inExplorer(server(folder), [&](frmSFTPFileExplore& form) {
      selectRow(form, "notes.txt");
      click(form, "cmdLaunchWindowsApp");
      // An ASSERT inside the lambda returns only from the lambda, so the remaining steps of that
      // visit are skipped.
      ASSERT_TRUE(textViewLoaded());
      EXPECT_EQ(textView().macroEditor()->text().trimmed(),
                QString(folder) == "One" ? "first folder" : "second folder")
          << folder;
      // The ".." row is not a file, so launching from it is refused with a message.
      selectRow(form, "..");
      seam_->answerMessage(Answer::OK, "You must select a file");
      click(form, "cmdLaunchWindowsApp");
    });
  }
}

// A wave (or any file whose type is not a text type) arrives byte for byte,
// a text file with DOS line ends; both in the viewing-copy folder, while the
// working copies an editor may hold keep their unsaved edits.
TEST_F(ExplorerFileManager, EditLocallyFetchesAViewingCopyByItsTypeAndLeavesTheWorkingCopy) {
  // The length of 11 is given because the literal holds a NUL byte, which would otherwise end it
  // at five bytes.
  const QByteArray wave("RIFF\n\0\x01\r\n\x7f\n", 11);
  writeFile(server("hello.wav"), wave);
  writeFile(server("notes.txt"), "one\ntwo\n");
  // Working copies sit under mirrorRoot followed by the full server path. They are pre-filled so
  // the test can tell whether the fetch overwrote them.
  const QString workingWave = mirrorRoot() + server("hello.wav");
  const QString workingText = mirrorRoot() + server("notes.txt");
  writeFile(workingWave, "unsaved edit");
  writeFile(workingText, "unsaved edit");
  // The recording starter is put in place of the process starter so that opening the wave only
  // records its path in opened. The previous starter is put back once the form has closed.
  auto starter = std::make_shared<RecordingStarter>();
  auto previous = setProcessStarter(starter);
  inExplorer(serverDir_, [&](frmSFTPFileExplore& form) {
    selectRow(form, "hello.wav");
    click(form, "cmdLaunchWindowsApp");
    selectRow(form, "notes.txt");
    click(form, "cmdLaunchWindowsApp");
  });
  setProcessStarter(previous);
  // Viewing copies land in the TempFile folder. The wave keeps its exact 11 bytes, and the text
  // turns "one\ntwo\n" into "one\r\ntwo\r\n".
  EXPECT_EQ(readAll(appPath("TempFile/hello.wav")), wave);
  // Only the wave is handed to the starter; the text file goes to the text view checked below.
  EXPECT_EQ(starter->opened, QStringList{appPath("TempFile/hello.wav")});
  EXPECT_EQ(readAll(appPath("TempFile/notes.txt")), "one\r\ntwo\r\n");
  ASSERT_TRUE(textViewLoaded());
  EXPECT_EQ(textView().macroEditor()->text(), "one\r\ntwo\r\n");
  EXPECT_EQ(readAll(workingWave), "unsaved edit");
  EXPECT_EQ(readAll(workingText), "unsaved edit");
  // Neither fetch shows a message.
  EXPECT_EQ(seam_->messages(), QStringList{});
}

// Notes whether the wait pointer was up when each message was shown.
class PointerNotingSeam : public ScriptedInteraction {
public:
  // Records the pointer shape at the moment each message is asked, then answers from the script as
  // usual.
  Answer message(const MessageRequest& request) override {
    // overrideCursor is null when no override is set, and that counts as the normal pointer.
    const QCursor* pointer = QApplication::overrideCursor();
    underHourglass << (pointer && pointer->shape() == Qt::WaitCursor);
    return ScriptedInteraction::message(request);
  }
  // Holds one flag per message, in the order the messages were shown.
  QList<bool> underHourglass;
};

// All three messages of one drop must come under the normal pointer: the overwrite question, the
// notice for the missing file and the closing summary. No override may be left once the drop is
// done.
TEST_F(ExplorerFileManager, DropQuestionsAndMessagesShowTheNormalPointer) {
  QTemporaryDir local;
  const QString kept = local.filePath("kept.txt");
  const QString missing = local.filePath("gone.bin");
  writeFile(kept, "new");
  writeFile(server("kept.txt"), "old");
  // The noting seam replaces the fixture's own seam and is also passed to inExplorer, so every
  // message goes through it.
  auto seam = std::make_shared<PointerNotingSeam>();
  setInteraction(seam);
  inExplorer(
      serverDir_,
      [&](frmSFTPFileExplore& form) {
        seam->answerMessage(Answer::Yes, "Overwrite remote file: " + server("kept.txt") + "?");
        // Only the fixed head and tail of the notice are matched, because the reason between them
        // comes from the system.
        seam->answerMessageThat(Answer::OK, goneDropNotice(server("gone.bin"), missing));
        seam->answerMessage(Answer::OK, "File copied: kept.txt\nNot copied: gone.bin");
        // The handler is called directly with local paths, without any drag events.
        form.gridLinuxFiles_OLEDragDrop({kept, missing});
      },
      seam.get());
  // There is one flag for each of the three messages, and none of them was raised under the wait
  // pointer.
  EXPECT_EQ(seam->underHourglass, QList<bool>({false, false, false}));
  EXPECT_EQ(readAll(server("kept.txt")), "new");
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The first drop lands in an empty folder, so it asks nothing and reports 3. The second drop finds
// all three names taken and asks once per file; the No for the wave skips it, so the count is 2.
TEST_F(ExplorerFileManager, ADropOfThreeFilesUploadsThreeAndOnlyListedTypesAreConverted) {
  QTemporaryDir local;
  const QString text = local.filePath("readme.txt");
  const QString wave = local.filePath("hello.wav");
  const QString script = local.filePath("Main.vxa");
  writeFile(text, "one\r\ntwo\r\n");
  writeFile(wave, "RIFF\r\n\x01\x02");
  writeFile(script, "state\r\n");
  inExplorer(serverDir_, [&](frmSFTPFileExplore& form) {
    seam_->answerMessage(Answer::OK, "3 files copied.");
    form.gridLinuxFiles_OLEDragDrop({text, wave, script});
    EXPECT_TRUE(names(form).contains("hello.wav"));

    seam_->answerMessage(Answer::Yes, "Overwrite remote file: " + server("readme.txt") + "?");
    seam_->answerMessage(Answer::No, "Overwrite remote file: " + server("hello.wav") + "?");
    seam_->answerMessage(Answer::Yes, "Overwrite remote file: " + server("Main.vxa") + "?");
    seam_->answerMessage(Answer::OK, "2 files copied.");
    form.gridLinuxFiles_OLEDragDrop({text, wave, script});
  });
  // Text and script types arrive with LF line ends, while the wave keeps its CR LF bytes because
  // its type is not converted.
  EXPECT_EQ(readAll(server("readme.txt")), "one\ntwo\n");
  EXPECT_EQ(readAll(server("Main.vxa")), "state\n");
  EXPECT_EQ(readAll(server("hello.wav")), QByteArray("RIFF\r\n\x01\x02"));
  // The conversion works on what is sent, never on the local source.
  EXPECT_EQ(readAll(text), "one\r\ntwo\r\n") << "the dropped file itself is untouched";
}

// The missing middle file gets its own notice, the last file is still copied, and the summary
// lists the copied names and then the one left behind.
TEST_F(ExplorerFileManager, ADropGoesOnPastAFailureAndNamesWhatWasNotCopied) {
  QTemporaryDir local;
  const QString first = local.filePath("first.bin");
  const QString missing = local.filePath("gone.bin");
  const QString last = local.filePath("last.bin");
  writeFile(first, "1");
  writeFile(last, "3");
  inExplorer(serverDir_, [&](frmSFTPFileExplore& form) {
    seam_->answerMessageThat(Answer::OK, goneDropNotice(server("gone.bin"), missing));
    seam_->answerMessage(Answer::OK, "2 files copied: first.bin, last.bin\nNot copied: gone.bin");
    form.gridLinuxFiles_OLEDragDrop({first, missing, last});
  });
  EXPECT_TRUE(QFile::exists(server("first.bin")));
  EXPECT_EQ(readAll(server("last.bin")), "3");
}

// Only a regular file, or a link to one, is read and copied: each other
// kind is refused without being opened (a named pipe without a writer
// would hold the window for good), and the closing count names it. A local
// name that is no text is read and copied by its bytes, beside a twin that
// reads alike and without one.
TEST_F(ExplorerFileManager, ADropCopiesExactlyTheRegularFilesDroppedAndNamesEveryOtherKind) {
  // Makes one of each kind that is not a regular file (a FIFO, a bound socket, a folder, links to
  // each), plus names whose bytes are not valid UTF-8.
  QTemporaryDir local;
  // Paths are built as bytes so that file names which are no text can be created exactly.
  const QByteArray at = local.path().toUtf8() + '/';
  ASSERT_EQ(::mkfifo(at + "pipe.vxa", 0644), 0);
  const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const QByteArray socketPath = at + "sock";
  // sun_path has a fixed size, so the path must be strictly shorter to leave room for the
  // terminating zero that the zeroed address already supplies.
  ASSERT_LT(size_t(socketPath.size()), sizeof address.sun_path);
  std::copy(socketPath.cbegin(), socketPath.cend(), address.sun_path);
  ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  // The guard closes the listening socket on every exit, including a failed ASSERT further down.
  const auto closeSocket = qScopeGuard([&] { ::close(listener); });
  ASSERT_EQ(::mkdir(at + "sub", 0755), 0);
  writeRaw(at + "after.vxa", "after\r\n");
  writeRaw(at + "lx\xff.vxa", "picked\r\n");
  writeRaw(at + "lx\xef\xbf\xbd.vxa", "twin\r\n");  // reads alike as text
  writeRaw(at + "ly\xfe.vxa", "ly\r\n");
  writeRaw(at + "lz\xc0\xaf.vxa", "lz\r\n");
  // There is one link for each refused kind, and one link to a regular file, which must be copied
  // under the link's own name.
  const struct {
    const char* link;
    QByteArray target;
  } links[] = {{"to pipe", at + "pipe.vxa"}, {"to sock", socketPath}, {"to null", "/dev/null"},
               {"to folder", at + "sub"},    {"to file.vxa", at + "after.vxa"}};
  // A failed symlink reports which link could not be made.
  for (const auto& l : links) ASSERT_EQ(::symlink(l.target.constData(), at + l.link), 0) << l.link;

  // Refused and copied entries are mixed, so copying has to go on past each refusal. A folder is
  // told "only files", every other kind "only regular files", and a link names the kind it points
  // to.
  const struct {
    QByteArray dropped;  // below the local folder, or absolute
    QString refusal;     // "" for a file that is copied
    QByteArray copied;   // what the server then holds
  } drop[] = {
      {"pipe.vxa", "\"pipe.vxa\" is a named pipe: only regular files can be copied to the server.", ""},
      {"after.vxa", "", "after\n"},
      {"sock", "\"sock\" is a socket: only regular files can be copied to the server.", ""},
      {"/dev/null", "\"null\" is a device: only regular files can be copied to the server.", ""},
      {"to pipe", "\"to pipe\" is a link to a named pipe: only regular files can be copied to the server.", ""},
      {"to sock", "\"to sock\" is a link to a socket: only regular files can be copied to the server.", ""},
      {"to null", "\"to null\" is a link to a device: only regular files can be copied to the server.", ""},
      {"to folder", "\"to folder\" is a link to a folder: only regular files can be copied to the server.", ""},
      {"sub", "\"sub\" is a folder: only files can be copied to the server.", ""},
      {"lx\xff.vxa", "", "picked\n"},
      {"ly\xfe.vxa", "", "ly\n"},
      {"lz\xc0\xaf.vxa", "", "lz\n"},
      {"to file.vxa", "", "after\n"},
  };
  // This drop goes through real drag-enter and drop events on the grid rather than a direct call.
  inExplorer(serverDir_, [&](frmSFTPFileExplore& form) {
    // Dropped as the desktop drops files: a list of URLs, each byte of a
    // name that is no text percent-encoded.
    QByteArray uris;
    QStringList copied, notCopied;
    for (const auto& d : drop) {
      // Relative names are joined to the local folder; "/dev/null" is taken as it stands.
      const QByteArray path = d.dropped.startsWith('/') ? d.dropped : at + d.dropped;
      // Slashes are kept and every other reserved or non-ASCII byte is escaped: "lx\xff.vxa"
      // becomes "lx%FF.vxa" and "to pipe" becomes "to%20pipe".
      uris += "file://" + path.toPercentEncoding("/") + "\r\n";
      // The summary names each file in its shown form, built here from the bytes of its last path
      // part.
      const QString name = shownRemoteName(remoteNameFromBytes(path.mid(path.lastIndexOf('/') + 1)));
      (d.refusal.isEmpty() ? copied : notCopied) << name;
      // One refusal is queued per refused entry, in drop order, ahead of the summary.
      if (!d.refusal.isEmpty()) seam_->answerMessage(Answer::OK, d.refusal);
    }
    // Five entries are copied here: after.vxa, the three byte-named files and "to file.vxa".
    seam_->answerMessage(Answer::OK, QString::number(copied.size()) + " files copied: " + copied.join(", ") +
                                         "\nNot copied: " + notCopied.join(", "));
    QMimeData data;
    data.setData("text/uri-list", uris);
    // Drag events go to the grid's viewport, the widget that receives them.
    QWidget* viewport = form.gridLinuxFiles()->viewport();
    const QPoint at = viewport->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    // A drop is only delivered after the enter event has been accepted, so the grid must accept a
    // URI list.
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent event(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &event);
  });

  // The server folder is read by bytes so that byte-named files can be found again.
  const QByteArray there = serverDir_.toUtf8() + '/';
  for (const auto& d : drop) {
    // The server name is the last part of what was dropped: "/dev/null" is looked for as "null",
    // and "to file.vxa" should hold the content of after.vxa.
    const QByteArray name = d.dropped.mid(d.dropped.lastIndexOf('/') + 1);
    // "<missing>" is what readRaw gives for a file that is not there, which is expected for each
    // refused entry.
    EXPECT_EQ(readRaw(there + name), d.copied.isEmpty() ? QByteArray("<missing>") : d.copied) << name.toStdString();
  }
  // The twin was never dropped, so the server must not receive it in place of the byte-named file.
  EXPECT_EQ(readRaw(there + "lx\xef\xbf\xbd.vxa"), "<missing>") << "the local twin stays where it is";
  // The local source keeps its CR LF.
  EXPECT_EQ(readRaw(at + "lx\xff.vxa"), "picked\r\n") << "a dropped file is never changed";
}

}  // namespace
