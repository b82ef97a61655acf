// Mapping between server paths and local mirror paths, and the text helpers
// that take server paths apart. Nothing here talks to a server.
#include "remote/ConnectionDown.h"
#include "remote/LocalMirror.h"
#include "remote/ServerFiles.h"
#include "remote/ServerPaths.h"
#include "remote/ViewingCopy.h"
#include "recordingstarter.h"
#include "sftpservice_fixture.h"

#include "platform/clock.h"
#include "platform/forms.h"
#include "platform/process.h"
#include "platform/remotenames.h"
#include "platform/codeeditor.h"
#include "shell/frmTextView.h"

#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <functional>
#include <sys/stat.h>

namespace {

const QString kRoot = QStringLiteral("/prog/LocalRoot");

// A fetch puts a new file in place; a kept copy keeps its inode.
ino_t inodeOf(const QString& path) {
  struct stat st {};
  return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}


TEST(MirrorMapping, ServerToMirror) {
  struct Case {
    const char* server;
    const char* mirror;  // "" = refused
  };
  const Case cases[] = {
      {"/opt/x/a.vxa", "/prog/LocalRoot/opt/x/a.vxa"},
      {"/opt/quarnel/sombreline/share/tui/Main.vxa",
       "/prog/LocalRoot/opt/quarnel/sombreline/share/tui/Main.vxa"},
      {"/Opt/X/MiXeD.vxa", "/prog/LocalRoot/Opt/X/MiXeD.vxa"},
      {"/opt/with blank/it's.vxa", "/prog/LocalRoot/opt/with blank/it's.vxa"},
      {"/opt//x/./a.vxa", "/prog/LocalRoot/opt/x/a.vxa"},
      {"/opt/x/../y/a.vxa", "/prog/LocalRoot/opt/y/a.vxa"},
      {"/opt/x/..", "/prog/LocalRoot/opt"},
      {"/opt/..", "/prog/LocalRoot"},
      {"/a..b/..c/c..", "/prog/LocalRoot/a..b/..c/c.."},
      {"/opt/x\\..\\..\\a", "/prog/LocalRoot/opt/x\\..\\..\\a"},  // "\" is a name character here
      // Refused: empty, relative, or climbing out of the mirror.
      {"", ""},
      {"opt/x/a.vxa", ""},
      {"a.vxa", ""},
      {"/..", ""},
      {"/../etc/passwd", ""},
      {"/opt/../../prog/LocalRoot/x", ""},
      {"/opt/x/../../../a", ""},
      {"/./../a", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(vxa::mirrorPathFromServerPath(kRoot, c.server), QString(c.mirror)) << c.server;
}

TEST(MirrorMapping, MirrorToServer) {
  struct Case {
    const char* local;
    const char* server;  // "" = not below the mirror root
  };
  const Case cases[] = {
      {"/prog/LocalRoot/opt/x/a.vxa", "/opt/x/a.vxa"},
      {"/prog/LocalRoot/opt/x/../y/./a.vxa", "/opt/y/a.vxa"},
      {"/prog/LocalRoot/a", "/a"},
      {"/prog/LocalRoot/opt/", "/opt"},
      {"/prog/LocalRoot", ""},
      {"/prog/LocalRoot/", ""},
      {"", ""},
      // As long as the root or longer, but not below it.
      {"/prog/LocalRootX/opt/a.vxa", ""},
      {"/prog/Elsewhere/opt/x/a.vxa", ""},
      {"/prog/LocalRoot/../secret/a.vxa", ""},
      {"/other/prog/LocalRoot/opt/a", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(vxa::serverPathFromMirrorPath(kRoot, c.local), QString(c.server)) << c.local;
}

TEST(MirrorMapping, RoundTrip) {
  for (const char* server : {"/opt/x/a.vxa", "/a", "/var/opt/quarnel/sombreline/log/VXAStudio.err",
                             "/opt/it's here/$(x);y.ps"}) {
    const QString mirror = vxa::mirrorPathFromServerPath(kRoot, server);
    EXPECT_EQ(vxa::serverPathFromMirrorPath(kRoot, mirror), QString(server));
  }
}

// Server names that are no text, that look alike, and that are as long as a
// server allows: each gets a local name of its own that the disk can hold
// and that maps back to it alone.
TEST(MirrorMapping, EveryServerNameHasItsOwnLocalName) {
  const auto name = [](const QByteArray& bytes) { return vxa::remoteNameFromBytes(bytes); };
  const QByteArray longAscii = QByteArray(251, 'n') + ".vxa";                   // 255 bytes
  const QByteArray longWide = QString(84, QChar(0x65E5)).toUtf8() + "xvx";   // 255 bytes
  const QByteArray longBad = QByteArray(251, '\xFF') + ".vxa";                 // 255 bytes, 757 escaped
  struct Case {
    QByteArray server;  // one name's bytes
    const char* local;  // its local name; nullptr: shortened (checked below)
  };
  const Case cases[] = {
      {"plain.vxa", "plain.vxa"},
      {"sel\xFF.vxa", "sel%FF.vxa"},
      {"sel\xEF\xBF\xBD.vxa", "sel\xEF\xBF\xBD.vxa"},  // the U+FFFD twin keeps its spelling
      {"sel%FF.vxa", "sel%25FF.vxa"},                  // what the escape of the byte would read as
      {"sel%ff.vxa", "sel%25ff.vxa"},
      {"sel%25.vxa", "sel%2525.vxa"},
      {"50%.vxa", "50%.vxa"},  // a "%" that reads as no escape keeps its spelling
      {"a%zz%", "a%zz%"},
      {"d%~x", "d%25~x"},
      {"two\xC3\x28\xFE", "two%C3(%FE"},           // a cut sequence, then a byte that never starts one
      {"over\xC0\xAF.vxa", "over%C0%AF.vxa"},      // an overlong "/" is two bad bytes, never a separator
      {"%\xFF", "%%FF"},
      {"sur\xED\xA0\x80", "sur%ED%A0%80"},         // an encoded surrogate is no text
      {"ctl\x01\\xFF", "ctl\x01\\xFF"},
      {longAscii, nullptr},
      {longWide, nullptr},
      {longBad, nullptr},
      {QByteArray(200, 'k'), nullptr},  // exactly the longest kept as it is: not shortened
  };
  QSet<QString> seen;
  for (const Case& c : cases) {
    const QString server = QStringLiteral("/opt/x/") + name(c.server);
    const QString mirror = vxa::mirrorPathFromServerPath(kRoot, server);
    const QString local = mirror.mid(kRoot.size() + 7);
    SCOPED_TRACE(vxa::shownRemoteName(server).toStdString());
    ASSERT_TRUE(mirror.startsWith(kRoot + "/opt/x/"));
    if (c.local) EXPECT_EQ(local, QString::fromUtf8(c.local));
    if (!c.local && c.server.size() > vxa::kLongestLocalName) {
      // Cut to fit, ending in its digest and its extension.
      EXPECT_LE(local.toUtf8().size(), vxa::kLongestLocalName);
      EXPECT_TRUE(local.contains("%~"));
      if (c.server.endsWith(".vxa")) EXPECT_TRUE(local.endsWith(".vxa"));
    }
    // Text the disk takes as it is, back to the same bytes, and no other
    // name's.
    EXPECT_EQ(QString::fromUtf8(local.toUtf8()), local);
    EXPECT_EQ(vxa::serverPathFromMirrorPath(kRoot, mirror), server);
    EXPECT_EQ(vxa::remoteNameBytes(vxa::serverPathFromMirrorPath(kRoot, mirror)), "/opt/x/" + c.server);
    EXPECT_FALSE(seen.contains(local));
    seen.insert(local);
  }
}

// A local name that no server name maps to is no mirror copy of any.
TEST(MirrorMapping, LocalNamesOfNoServerName) {
  for (const char* local : {"/prog/LocalRoot/opt/x/sel%C3%A9.vxa", "/prog/LocalRoot/opt/x/sel%41.vxa",
                            "/prog/LocalRoot/opt/x/sel%fF.vxa", "/prog/LocalRoot/opt/x/a%~0123.vxa",
                            "/prog/LocalRoot/%~00112233445566778899aabbccddeeff/a.vxa"})
    EXPECT_EQ(vxa::serverPathFromMirrorPath(kRoot, local), "") << local;
}

// A server path deeper than a local path may be keeps its file's name in a
// folder that stands for its server folder; files of two such folders stay
// apart, and each maps back.
TEST(MirrorMapping, DeepServerPathsFitTheLocalLimit) {
  const QString folderA = "/opt" + QString("/" + QString(190, 'a')).repeated(22);
  const QString folderB = "/opt" + QString("/" + QString(190, 'a')).repeated(21) + "/" + QString(190, 'b');
  QSet<QString> seen;
  for (const QString& server : {folderA + "/Main.vxa", folderB + "/Main.vxa", folderA + "/Other.vxa"}) {
    const QString mirror = vxa::mirrorPathFromServerPath(kRoot, server);
    ASSERT_FALSE(mirror.isEmpty());
    EXPECT_LE(mirror.toUtf8().size(), vxa::kLongestLocalPath);
    EXPECT_EQ(mirror.section('/', -1), server.section('/', -1));
    EXPECT_EQ(vxa::serverPathFromMirrorPath(kRoot, mirror), server);
    EXPECT_FALSE(seen.contains(mirror));
    seen.insert(mirror);
  }
}

TEST(MirrorMapping, ServiceUsesTheProgramFolder) {
  vxa::test::ScopedScriptedInteraction seam;
  vxa::ServerMirror& sftp = vxa::serverMirror();
  const QString local = sftp.strGetLocalPathFromRemotePath("/opt/x/a.vxa");
  EXPECT_EQ(local, vxa::programFolder() + "/LocalRoot/opt/x/a.vxa");
  EXPECT_EQ(sftp.strLocalPathRoot, vxa::programFolder() + "/LocalRoot");
  EXPECT_EQ(sftp.strGetRemotePathFromLocalPath(local), "/opt/x/a.vxa");
  EXPECT_EQ(sftp.strGetLocalPathFromRemotePath(""), "");
  EXPECT_EQ(sftp.strGetLocalPathFromRemotePath("/../x"), "");
  EXPECT_EQ(sftp.strGetRemotePathFromLocalPath(sftp.strLocalPathRoot), "");
  vxa::unloadSftpService();
  vxa::unloadSftpDebug();
}

TEST(ServerPaths, TakenApartFromTheTextAlone) {
  struct Case {
    const char* path;
    const char* fileName;
    const char* parent;
    const char* extracted;
  };
  const Case cases[] = {
      {"/opt/x/a.vxa", "a.vxa", "/opt/x", "a.vxa"},
      {"/opt/a/", "", "/opt", ""},
      {"/opt", "opt", "/", "opt"},
      {"/", "", "", ""},
      {"a.vxa", "", "", "a.vxa"},
      {"", "", "", ""},
      {"C:\\work\\b.txt", "", "", "b.txt"},
      {"C:name", "", "", "name"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(vxa::holdsDotComponent(c.path)) << c.path;
    EXPECT_EQ(vxa::remoteFileName(c.path), QString(c.fileName)) << c.path;
    EXPECT_EQ(vxa::remoteParentFolderName(c.path), QString(c.parent)) << c.path;
    EXPECT_EQ(vxa::extractFileName(c.path), QString(c.extracted)) << c.path;
  }
}

TEST(ServerPaths, DotComponents) {
  for (const char* path : {"/opt/x/../a.vxa", "/opt/./a.vxa", "/opt/x/..", "..", ".", "/./", "a/.."})
    EXPECT_TRUE(vxa::holdsDotComponent(path)) << path;
  for (const char* path : {"/opt/a..b/.c/c./...", "/opt/.hidden", "/opt//x/", "/opt/x.. /a", "/opt/x\\..\\a"})
    EXPECT_FALSE(vxa::holdsDotComponent(path)) << path;
}

TEST(ServerPaths, FormatRights) {
  struct Case {
    bool folder;
    unsigned mode;
    const char* text;
  };
  const Case cases[] = {
      {true, 0755, "drwxr-xr-x"},
      {true, 0700, "drwx------"},
      {false, 0644, "rw-r--r--"},
      {false, 0, "---------"},
      {false, 0100777, "rwxrwxrwx"},  // type bits are not permissions
  };
  for (const auto& c : cases)
    EXPECT_EQ(vxa::SftpService::FormatRights(c.folder, c.mode), QString(c.text));
}

TEST(ViewingCopies, OnlyWavesGoToTheDesktopsDefault) {
  QTemporaryDir dir;
  const QString text = dir.filePath("notes.vxa"), wave = dir.filePath("hello.wav"),
                binary = dir.filePath("blob.bin");
  vxa::test::writeFile(text, "state Main\r\n");
  vxa::test::writeFile(wave, QByteArray("RIFF\x24\0\0\0WAVEfmt ", 16));
  vxa::test::writeFile(binary, QByteArray("\x7f" "ELF\0\0\x01\x02", 8));
  // Told by name, never by content: a script that looks like text stays here.
  EXPECT_EQ(vxa::viewerFor(text, false), vxa::Viewer::TextView);
  EXPECT_EQ(vxa::viewerFor(wave, false), vxa::Viewer::DesktopDefault);
  EXPECT_EQ(vxa::viewerFor(binary, false), vxa::Viewer::TextView);
  EXPECT_EQ(vxa::viewerFor(wave, true), vxa::Viewer::TextView);
}

// Records what would have been started or opened.
using vxa::test::RecordingStarter;

class MirrorFetch : public vxa::test::SftpServiceTest {};

TEST_F(MirrorFetch, CachedUnlessForcedAndFetchedAgainAfterAFlush) {
  using vxa::test::readAll;
  using vxa::test::writeFile;
  vxa::programVariables().bDebugMode = true;
  writeFile(server("Main.vxa"), "v1\n");
  const QString mirror = transfers_->strOpenRemoteFileLocally(server("Main.vxa"));
  EXPECT_EQ(mirror, mirrorRoot() + server("Main.vxa"));
  EXPECT_EQ(readAll(mirror), "v1\r\n");
  // Other local users can read neither the mirror nor its files.
  EXPECT_EQ(QFile::permissions(mirrorRoot()) & 0x0FFF, QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
  EXPECT_EQ(QFile::permissions(mirror) & 0x0FFF, QFile::ReadUser | QFile::WriteUser);

  writeFile(server("Main.vxa"), "v2\n");
  writeFile(mirror, "local edit\r\n");
  EXPECT_EQ(transfers_->strOpenRemoteFileLocally(server("Main.vxa")), mirror);
  EXPECT_EQ(readAll(mirror), "local edit\r\n");
  EXPECT_EQ(transfers_->strOpenRemoteFileLocally(server("Main.vxa"), true, false), mirror);
  EXPECT_EQ(readAll(mirror), "v2\n");
  EXPECT_EQ(QFile::permissions(mirror) & 0x0FFF, QFile::ReadUser | QFile::WriteUser);

  ASSERT_TRUE(QFile::setPermissions(mirror, QFile::ReadOwner));
  mirror_->FlushLocalFiles();
  EXPECT_FALSE(QFileInfo::exists(mirrorRoot()));
  EXPECT_EQ(vxa::sftpDebug().logText(), "Flushing local file root\n");
  EXPECT_EQ(transfers_->strOpenRemoteFileLocally(server("Main.vxa")), mirror);
  EXPECT_EQ(readAll(mirror), "v2\r\n");
  EXPECT_TRUE(seam_->messages().isEmpty());
}

// What a save compares with: the server file's size and modification time
// when its mirror copy was fetched, read ahead or last uploaded.
TEST_F(MirrorFetch, ChangesOnTheServerSinceTheCopyWasFetchedOrUploadedAreTold) {
  using vxa::test::writeFile;
  using Change = vxa::ServerFileChange;
  vxa::ServerFiles& files = vxa::sftpServerFiles();
  auto forget = qScopeGuard([&] { files.forgetReadAhead(); });
  const auto setModified = [](const QString& path, const QDateTime& time) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
  };
  const QDateTime anHourAgo = QDateTime::currentDateTime().addSecs(-3600);
  struct Case {
    const char* name;
    std::function<void(const QString&)> colleague;
    Change expected;
  } cases[] = {
      {"nothing", [](const QString&) {}, Change::Unchanged},
      {"same size, another time", [&](const QString& path) { setModified(path, anHourAgo); }, Change::Changed},
      {"another size, same time",
       [&](const QString& path) {
         const QDateTime time = QFileInfo(path).lastModified();
         writeFile(path, "v2, longer\n");
         setModified(path, time);
       },
       Change::Changed},
      {"removed", [](const QString& path) { QFile::remove(path); }, Change::Gone},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = server(QStringLiteral("case%1.vxa").arg(++n));
    writeFile(path, "v1\n");
    setModified(path, anHourAgo.addSecs(-60));
    const QString mirror = transfers_->strOpenRemoteFileLocally(path);
    ASSERT_FALSE(mirror.isEmpty());
    c.colleague(path);
    EXPECT_EQ(files.changeSinceMirrored(path), c.expected);
    // The upload of the copy is what the next save compares with.
    EXPECT_TRUE(files.myCopyFileLocalToRemote(mirror, path));
    EXPECT_EQ(files.changeSinceMirrored(path), Change::Unchanged);
  }

  // A copy read ahead carries the time it was read, not the time it was taken.
  writeFile(server("held.ps"), "held\n");
  writeFile(server("rider.ps"), "rider\n");
  files.readAhead({}, {server("held.ps")});
  files.fetchSeveralIntoMirror({server("rider.ps")});
  writeFile(server("held.ps"), "held, and later changed\n");
  EXPECT_EQ(files.fetchSeveralIntoMirror({server("held.ps")}), QList<vxa::ServerFiles::MirrorFetch>{vxa::ServerFiles::MirrorFetch::Fetched});
  EXPECT_EQ(files.changeSinceMirrored(server("held.ps")), Change::Changed);
  EXPECT_EQ(files.changeSinceMirrored(server("rider.ps")), Change::Unchanged);

  // A copy fetched anywhere else than its mirror place records nothing.
  QTemporaryDir elsewhere;
  writeFile(server("viewed.vxa"), "viewed\n");
  EXPECT_TRUE(transfers_->myCopyFileRemoteToLocal(server("viewed.vxa"), elsewhere.path() + "/viewed.vxa"));
  EXPECT_EQ(files.changeSinceMirrored(server("viewed.vxa")), Change::Unknown);
  EXPECT_TRUE(seam_->messages().isEmpty()) << seam_->messages().join(" | ").toStdString();
}

// An editor about to show a server file whose local copy is kept: the copy
// is fetched afresh when it holds only what was fetched or last saved and
// the server's file changed since; a copy holding text the server has not
// got is kept and the user is told. Whatever the outcome, a later save asks
// exactly when the server's file differs from what the copy came from.
TEST_F(MirrorFetch, AnEditorsOpenFetchesAfreshACopyThatHoldsNothingUnsaved) {
  using vxa::test::readAll;
  using vxa::test::writeFile;
  using Change = vxa::ServerFileChange;
  vxa::ServerFiles& files = vxa::sftpServerFiles();
  auto forget = qScopeGuard([&] { files.forgetReadAhead(); });
  const auto clock = std::make_shared<vxa::FixedClock>(QDateTime(QDate(2026, 12, 16), QTime(9, 30, 5)));
  auto previousClock = vxa::setClock(clock);
  auto restoreClock = qScopeGuard([&] { vxa::setClock(previousClock); });
  const auto setModified = [](const QString& path, const QDateTime& time) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
  };
  const QDateTime anHourAgo = QDateTime::currentDateTime().addSecs(-3600);

  enum class Came { Fetched, Saved, ReadAhead };
  enum class Copy { Untouched, SameSizeEdit, LongerEdit };
  enum class Colleague { Nothing, Appends, SameSizeOtherTime, OtherSizeSameTime, Removes };
  enum class Outcome { Kept, Fresh, KeptAndToldChanged, KeptAndToldGone, NotFound };
  struct Case {
    const char* name;
    Came came;
    Copy copy;
    Colleague colleague;
    Outcome outcome;
  } cases[] = {
      {"unchanged, untouched", Came::Fetched, Copy::Untouched, Colleague::Nothing, Outcome::Kept},
      {"appended, untouched", Came::Fetched, Copy::Untouched, Colleague::Appends, Outcome::Fresh},
      {"same size, another time", Came::Fetched, Copy::Untouched, Colleague::SameSizeOtherTime, Outcome::Fresh},
      {"another size, same time", Came::Fetched, Copy::Untouched, Colleague::OtherSizeSameTime, Outcome::Fresh},
      {"removed, untouched", Came::Fetched, Copy::Untouched, Colleague::Removes, Outcome::NotFound},
      {"unchanged, edited", Came::Fetched, Copy::LongerEdit, Colleague::Nothing, Outcome::Kept},
      {"appended, edited", Came::Fetched, Copy::LongerEdit, Colleague::Appends, Outcome::KeptAndToldChanged},
      // The copy's size and time say nothing: its bytes do.
      {"appended, edited to the same size", Came::Fetched, Copy::SameSizeEdit, Colleague::Appends,
       Outcome::KeptAndToldChanged},
      {"same size, another time, edited", Came::Fetched, Copy::SameSizeEdit, Colleague::SameSizeOtherTime,
       Outcome::KeptAndToldChanged},
      {"removed, edited", Came::Fetched, Copy::LongerEdit, Colleague::Removes, Outcome::KeptAndToldGone},
      {"own save, unchanged", Came::Saved, Copy::Untouched, Colleague::Nothing, Outcome::Kept},
      {"own save, appended", Came::Saved, Copy::Untouched, Colleague::Appends, Outcome::Fresh},
      {"own save, appended, edited", Came::Saved, Copy::SameSizeEdit, Colleague::Appends,
       Outcome::KeptAndToldChanged},
      {"read ahead, unchanged", Came::ReadAhead, Copy::Untouched, Colleague::Nothing, Outcome::Kept},
      {"read ahead, appended", Came::ReadAhead, Copy::Untouched, Colleague::Appends, Outcome::Fresh},
      {"read ahead, appended, edited", Came::ReadAhead, Copy::LongerEdit, Colleague::Appends,
       Outcome::KeptAndToldChanged},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    seam_->clear();
    const QString path = server(QStringLiteral("reopen%1.vxa").arg(++n));
    const QString mirror = mirrorRoot() + path;
    writeFile(path, "v1\n");
    setModified(path, anHourAgo.addSecs(-60));
    clock->set(QDateTime(QDate(2026, 12, 16), QTime(9, 30, n)));
    switch (c.came) {
      case Came::Fetched: ASSERT_EQ(files.openForEditing(path), mirror); break;
      case Came::Saved:
        ASSERT_EQ(files.openForEditing(path), mirror);
        writeFile(mirror, "v0\r\n");
        ASSERT_TRUE(files.myCopyFileLocalToRemote(mirror, path));
        break;
      case Came::ReadAhead:
        writeFile(server("rider.vxa"), "rider\n");
        files.readAhead({}, {path});
        files.fetchSeveralIntoMirror({server("rider.vxa")});
        ASSERT_EQ(files.fetchSeveralIntoMirror({path}), QList{vxa::ServerFiles::MirrorFetch::Fetched});
        QFile::remove(mirrorRoot() + server("rider.vxa"));
        break;
    }
    const QString since = QStringLiteral("%1 at 2026-12-16 09:30:%2")
                              .arg(c.came == Came::Saved ? "saved" : "fetched")
                              .arg(n, 2, 10, QChar('0'));
    EXPECT_EQ(files.whenMirrored(path), since);
    if (c.copy == Copy::SameSizeEdit) writeFile(mirror, readAll(mirror).toUpper());
    if (c.copy == Copy::LongerEdit) writeFile(mirror, "mine\r\n" + readAll(mirror));
    const QByteArray copyBefore = readAll(mirror);
    const QByteArray serverBefore = readAll(path);
    switch (c.colleague) {
      case Colleague::Nothing: break;
      case Colleague::Appends: writeFile(path, serverBefore + "theirs\n"); break;
      case Colleague::SameSizeOtherTime:
        writeFile(path, QByteArray(serverBefore).replace('v', 'w'));
        setModified(path, anHourAgo);
        break;
      case Colleague::OtherSizeSameTime: {
        const QDateTime time = QFileInfo(path).lastModified();
        writeFile(path, serverBefore + "theirs\n");
        setModified(path, time);
        break;
      }
      case Colleague::Removes: QFile::remove(path); break;
    }
    const QString changed = path + " has changed on the server since it was " + since +
                            ".  The local copy holds text not yet saved there and is opened as it stands; saving "
                            "it will ask before the server's version is replaced.";
    const QString gone = path + " is no longer on the server since it was " + since +
                         ".  The local copy holds text not yet saved there and is opened as it stands; saving it "
                         "will ask before the file is made there again.";
    if (c.outcome == Outcome::KeptAndToldChanged) seam_->answerMessage(vxa::Answer::OK, changed);
    if (c.outcome == Outcome::KeptAndToldGone) seam_->answerMessage(vxa::Answer::OK, gone);
    if (c.outcome == Outcome::NotFound) seam_->answerMessage(vxa::Answer::OK, "could not find remote file: " + path);
    const ino_t inodeBefore = inodeOf(mirror);  // a fetch puts a new file in place
    clock->set(QDateTime(QDate(2026, 12, 16), QTime(10, 0, 0)));

    EXPECT_EQ(files.openForEditing(path), c.outcome == Outcome::NotFound ? QString() : mirror);
    EXPECT_TRUE(seam_->allAnswersUsed());
    if (c.outcome == Outcome::Fresh) {
      EXPECT_EQ(readAll(mirror), readAll(path).replace("\n", "\r\n"));
      EXPECT_EQ(files.whenMirrored(path), "fetched at 2026-12-16 10:00:00");
    } else {
      EXPECT_EQ(readAll(mirror), copyBefore);
      EXPECT_EQ(inodeOf(mirror), inodeBefore);
      EXPECT_EQ(files.whenMirrored(path), since);
    }
    // What a save of the editor's text would then compare with.
    const Change expected = c.outcome == Outcome::KeptAndToldChanged ? Change::Changed
                            : c.colleague == Colleague::Removes      ? Change::Gone
                                                                     : Change::Unchanged;
    EXPECT_EQ(files.changeSinceMirrored(path), expected);
  }
  // The other callers keep a copy as it stands, as before.
  seam_->clear();
  const QString path = server("asitstands.vxa");
  writeFile(path, "v1\n");
  ASSERT_EQ(files.strOpenRemoteFileLocally(path), mirrorRoot() + path);
  writeFile(path, "v1, changed\n");
  EXPECT_EQ(files.strOpenRemoteFileLocally(path), mirrorRoot() + path);
  EXPECT_EQ(readAll(mirrorRoot() + path), "v1\r\n");
  EXPECT_TRUE(seam_->messages().isEmpty()) << seam_->messages().join(" | ").toStdString();
}

TEST_F(MirrorFetch, MissingOrEscapingServerPathsFetchNothing) {
  vxa::test::writeFile(server("a.vxa"), "x\n");
  // Found on the server (which resolves the ".."), but its mirror path would
  // lie outside LocalRoot; a ".." is refused before anything is asked.
  const QString escaping = "/.." + server("a.vxa");
  seam_->answerMessage(vxa::Answer::OK, "could not find remote file: " + server("missing.vxa"));
  EXPECT_EQ(transfers_->strOpenRemoteFileLocally(server("missing.vxa")), "");
  seam_->answerMessage(vxa::Answer::OK, vxa::kDotComponentRefusalText + escaping);
  EXPECT_EQ(transfers_->strOpenRemoteFileLocally(escaping), "");
  EXPECT_FALSE(QFileInfo::exists(mirrorRoot()));

  // Without a session a file that is there is not called missing.
  seam_->clear();
  service_->SftpClient().close();
  seam_->answerMessage(vxa::Answer::OK, vxa::kConnectionDownText);
  EXPECT_EQ(transfers_->strOpenRemoteFileLocally(server("a.vxa")), "");
  EXPECT_EQ(seam_->messages(), QStringList{vxa::kConnectionDownText});
}

TEST_F(MirrorFetch, ViewingCopiesLieFlatInTempFile) {
  auto starter = std::make_shared<RecordingStarter>();
  auto previous = vxa::setProcessStarter(starter);
  vxa::test::writeFile(server("notes.txt"), "hello\n");
  transfers_->EditRemoteFile(server("notes.txt"));
  const QString copy = vxa::appPath("TempFile/notes.txt");
  EXPECT_TRUE(starter->opened.isEmpty());
  EXPECT_EQ(vxa::test::readAll(copy), "hello\r\n");
  EXPECT_EQ(vxa::textView().macroEditor()->text(), "hello\r\n");
  EXPECT_EQ(vxa::textView().windowTitle(), "VXA Studio Quindle - notes.txt");
  vxa::unloadTextView();

  seam_->answerMessage(vxa::Answer::OK, "Could not access remote file: " + serverDir_ + "/..");
  transfers_->EditRemoteFile(serverDir_ + "/..");
  EXPECT_FALSE(vxa::textViewLoaded());
  vxa::setProcessStarter(previous);
}

}  // namespace
