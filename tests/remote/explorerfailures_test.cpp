// A change the explorer cannot make says why; a drop goes on past a file it
// cannot copy; links are deleted as links; after the connection drops the
// commands say so and Refresh connects again. Against the test server.
#include "explorer_fixture.h"

#include "platform/remotenames.h"
#include "remote/ExplorerChangeFailure.h"
#include "remote/ExplorerFileOperations.h"

#include <QCoreApplication>
#include <QProcess>
#include <QScopeGuard>
#include <QTcpServer>

namespace {

using namespace vxa;
using namespace vxa::test;
using testing::HasSubstr;

// Runs a helper program and waits up to 30 seconds; it is true only when the program finished in
// time, exited normally and returned exit code 0, so a hang, a crash or a failing exit code all
// count as failure.
bool run(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Runs a step when a message whose text starts with the given words is shown.
class SideEffectSeam : public ScriptedInteraction {
public:
  // The step runs while the question is still open, before the scripted answer is returned, so a
  // test can change the server between a question and the action its answer starts. std::exchange
  // leaves step null, so each assigned step fires at most once.
  Answer message(const MessageRequest& request) override {
    if (!when.isEmpty() && request.text.startsWith(when))
      if (const std::function<void()> once = std::exchange(step, nullptr)) once();
    return ScriptedInteraction::message(request);
  }
  // Prefix of the message text that triggers step; while it is empty, no step ever runs.
  QString when;
  // Starts as a no-op so a message that matches before any test sets a step does nothing; a test
  // assigns a new step each time it needs one.
  std::function<void()> step = [] {};
};

using ExplorerFailures = ExplorerCommandTest;

// The same refusal of a name, whichever command the name was typed for,
// before anything reaches the server.
TEST_F(ExplorerFailures, NamesTooLongOrWithALineBreakAreRefusedForEveryCommand) {
  // old.vxa is the row that Rename picks in every round of refusals.
  writeFile(server("old.vxa"), "x");
  const QString e = QString::fromUtf8("\xc3\xa9");  // two bytes
  const QString kanji = QString::fromUtf8("\xe6\x97\xa5");  // three bytes
  // Each refusal shows the name in its escaped form: a line feed is shown as \x0A, a carriage
  // return as \x0D and a tab as \x09.
  const struct {
    QString name;
    QString refusal;
  } refused[] = {
      {QString(256, u'a'), nameTooLongText(QString(256, u'a'))},
      {e.repeated(128), nameTooLongText(e.repeated(128))},  // 128 characters, 256 bytes
      {"line\nbreak.vxa", "The name \"line\\x0Abreak.vxa\" cannot hold a line break. Nothing was changed."},
      {"cr\rname", "The name \"cr\\x0Dname\" cannot hold a line break. Nothing was changed."},
      {"tab\there", "The name \"tab\\x09here\" cannot hold a control character (such as a tab). Nothing was changed."},
  };
  // The byte count is reported: QString(256, u'a') is 256 bytes against a limit of 255.
  EXPECT_THAT(nameTooLongText(QString(256, u'a')).toStdString(), HasSubstr("is too long: at most 255 bytes (it has 256)"));
  // A 300-character name yields exactly 60 q characters, so the message holds one shortened copy
  // of the name and not the full name.
  EXPECT_EQ(nameTooLongText(QString(300, u'q')).count(u'q'), 60) << "the name is shown once, cut short";
  QTemporaryDir local;
  inExplorer(serverDir_, [&](frmSFTPFileExplore& form) {
    for (const auto& n : refused) {
      SCOPED_TRACE(shownRemoteName(n.name).toStdString());
      // New Folder takes a single name; the refusal ends the command.
      seam_->answerInput(n.name);
      seam_->answerMessage(Answer::OK, n.refusal);
      click(form, "cmdNewFolderRemote");

      // Create New is given a second input answer after its refusal; std::nullopt is that second
      // answer, so the command ends without a file.
      seam_->answerInput(n.name);
      seam_->answerMessage(Answer::OK, n.refusal);
      seam_->answerInput(std::nullopt);
      click(form, "cmdCreateNewFile");

      // Rename needs a selected row; old.vxa stays in place because each refusal comes before
      // anything is changed.
      selectRow(form, "old.vxa");
      seam_->answerInput(n.name);
      seam_->answerMessage(Answer::OK, n.refusal);
      click(form, "cmdRenameRemote");
    }
    // At the limit, counted in bytes, a name is taken.
    for (const QString& longest : {QString(255, u'b'), kanji.repeated(85)}) {
      seam_->answerInput(longest);
      click(form, "cmdNewFolderRemote");
      EXPECT_TRUE(names(form).contains(longest));
    }
  });
  // Three entries: old.vxa and the two folders made at the limit. A refused name left nothing
  // behind under any command.
  EXPECT_EQ(QDir(serverDir_).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(), 3);
}

// Each file of a drop is tried; the closing message names those copied and
// those not.
TEST_F(ExplorerFailures, ADropTriesEveryFileAndNamesThoseNotCopied) {
  QTemporaryDir local;
  const QString folder = local.filePath("a folder");
  QDir().mkpath(folder);
  const QString lineBreak = local.filePath("line\nbreak.vxa");
  const QString quote = local.filePath("it's \"quoted\".vxa");
  const QString dash = local.filePath("-rf.vxa");
  const QString fresh = local.filePath("new5.vxa");
  for (const QString& file : {lineBreak, quote, dash, fresh}) writeFile(file, "state\r\n");
  inExplorer(serverDir_, [&](frmSFTPFileExplore& form) {
    // The answers are consumed in order: one refusal for each failing entry, given as that entry
    // is reached, then a single summary. The summary lists the copied files, and then the ones not
    // copied, in drop order.
    seam_->answerMessage(Answer::OK, "The name \"line\\x0Abreak.vxa\" cannot hold a line break. Nothing was changed.");
    seam_->answerMessage(Answer::OK, "\"a folder\" is a folder: only files can be copied to the server.");
    seam_->answerMessage(Answer::OK, "3 files copied: it's \"quoted\".vxa, -rf.vxa, new5.vxa\n"
                                     "Not copied: line\\x0Abreak.vxa, a folder");
    // The failing entries come first and in the middle, so the files after them show that the drop
    // goes on.
    form.gridLinuxFiles_OLEDragDrop({lineBreak, quote, folder, dash, fresh});
    EXPECT_TRUE(names(form).contains("-rf.vxa"));

    // A drop that copies nothing still closes with a summary, which begins with "No files copied."
    seam_->answerMessage(Answer::OK, "\"a folder\" is a folder: only files can be copied to the server.");
    seam_->answerMessage(Answer::OK, "No files copied.\nNot copied: a folder");
    form.gridLinuxFiles_OLEDragDrop({folder});
  });
  // "state\r\n" arrives as "state\n": the upload turns CRLF into LF.
  for (const char* name : {"it's \"quoted\".vxa", "-rf.vxa", "new5.vxa"}) EXPECT_EQ(readAll(server(name)), "state\n") << name;
  EXPECT_FALSE(QFile::exists(server("a folder")));
}

// A folder that cannot be written: its file system is mounted read-only.
TEST_F(ExplorerFailures, ChangesInAFolderThatCannotBeWrittenSayWhy) {
  const QString ro = server("ro");
  // The scope guard unmounts on every exit from the test, including a failed ASSERT further down.
  ASSERT_TRUE(mountSmallDisk(ro, 1024));
  const auto unmount = qScopeGuard([&] { unmountDisk(ro); });
  // The file and the subfolder are made before the remount, so Delete and Rename have real entries
  // to fail on.
  writeFile(ro + "/kept.vxa", "kept\n");
  ASSERT_TRUE(QDir().mkpath(ro + "/sub"));
  ASSERT_TRUE(run("mount", {"-o", "remount,ro", ro}));
  // Every refusal below ends with this same reason, which names the folder as read-only.
  const QString why = "the folder " + ro + " cannot be written (the server's file system there is read-only).";
  QTemporaryDir local;
  writeFile(local.filePath("drop.txt"), "d");
  inExplorer(ro, [&](frmSFTPFileExplore& form) {
    seam_->answerInput(QString("newdir"));
    seam_->answerMessageThat(Answer::OK, HasSubstr(("Cannot create the folder " + ro + "/newdir: " + why).toStdString()));
    click(form, "cmdNewFolderRemote");

    seam_->answerInput(QString("new.vxa"));
    seam_->answerMessageThat(Answer::OK, HasSubstr(("Cannot create the file " + ro + "/new.vxa: " + why).toStdString()));
    click(form, "cmdCreateNewFile");
    // A failed Create New leaves the explorer open; it does not close as if a file had been
    // created.
    ASSERT_TRUE(form.isVisible()) << "a file not created is no result";

    // Each entry, one file and one folder, is tried with Delete and then with Rename. Both
    // questions are answered Yes, so the failure comes from the server and not from the dialog.
    for (const char* entry : {"kept.vxa", "sub"}) {
      selectRow(form, entry);
      seam_->answerMessage(Answer::Yes, "Are you sure you want to delete: " + ro + "/" + entry + "?");
      seam_->answerMessageThat(Answer::OK, HasSubstr(("Cannot delete " + ro + "/" + entry + ": " + why).toStdString()));
      click(form, "cmdDeleteRemote");

      selectRow(form, entry);
      seam_->answerInput(QString("other"));
      seam_->answerMessageThat(Answer::Yes, HasSubstr("Are you sure you want to rename"));
      // A Rename failure comes with the "Error renaming file:" prefix ahead of the reason.
      seam_->answerMessage(Answer::OK, "Error renaming file: Cannot rename " + ro + "/" + entry + ": " + why);
      click(form, "cmdRenameRemote");
    }

    // A drop first shows the refusal for the file, then the closing summary.
    seam_->answerMessageThat(Answer::OK, HasSubstr(("Cannot upload to " + ro + "/drop.txt: " + why).toStdString()));
    seam_->answerMessage(Answer::OK, "No files copied.\nNot copied: drop.txt");
    form.gridLinuxFiles_OLEDragDrop({local.filePath("drop.txt")});
  });
  EXPECT_EQ(readAll(ro + "/kept.vxa"), "kept\n");
}

// A folder whose permissions keep this user out (a user who is not the
// administrator: the administrator may write anywhere).
TEST_F(ExplorerFailures, ChangesInAFolderThisUserMayNotWriteSayWhy) {
  const QString locked = server("locked");
  writeFile(locked + "/kept.vxa", "kept\n");
  // Read and execute for everyone, with no write bit, so only an administrator could still write
  // here.
  ASSERT_TRUE(QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                                QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
  // The explorer's session is opened again as an unprivileged user, so the permission bits take
  // effect.
  SshEndpoint plainUser = endpoint();
  plainUser.user = "plainuser";
  ASSERT_TRUE(service_->SftpClient().open(plainUser, trustFirstContact))
      << service_->SftpClient().lastError().toStdString();
  const std::string why = ("the folder " + locked + " cannot be written (permission denied).").toStdString();
  inExplorer(locked, [&](frmSFTPFileExplore& form) {
    seam_->answerInput(QString("newdir"));
    // Only the reason is matched, because the command's own wording comes ahead of it.
    seam_->answerMessageThat(Answer::OK, HasSubstr(why));
    click(form, "cmdNewFolderRemote");

    selectRow(form, "kept.vxa");
    seam_->answerMessage(Answer::Yes, "Are you sure you want to delete: " + locked + "/kept.vxa?");
    seam_->answerMessageThat(Answer::OK, HasSubstr(why));
    click(form, "cmdDeleteRemote");
  });
  EXPECT_EQ(readAll(locked + "/kept.vxa"), "kept\n");
  EXPECT_FALSE(QFile::exists(locked + "/newdir"));
}

// What another author did meanwhile is what the message names.
TEST_F(ExplorerFailures, ChangesOverTakenByAnotherAuthorSayWhatHappened) {
  writeFile(server("was a file.vxa"), "x");
  writeFile(server("source.vxa"), "source\n");
  writeFile(server("gone.vxa"), "x");
  auto seam = std::make_shared<SideEffectSeam>();
  // The side-effect seam answers every question in this test, and it is passed on to inExplorer as
  // well.
  setInteraction(seam);
  inExplorer(
      serverDir_,
      [&](frmSFTPFileExplore& form) {
        // Replaced by a folder after it was listed: nothing is deleted.
        QFile::remove(server("was a file.vxa"));
        QDir().mkpath(server("was a file.vxa/inside"));
        selectRow(form, "was a file.vxa");
        seam->answerMessage(Answer::OK, server("was a file.vxa") +
                                            " is now a folder, no longer the file that was listed (another author "
                                            "may have replaced it). Nothing was deleted.  Hit refresh");
        click(form, "cmdDeleteRemote");

        // The new name taken between the check and the rename.
        selectRow(form, "source.vxa");
        seam->answerInput(QString("target.vxa"));
        // While the rename question is open, another author takes target.vxa, after the explorer's
        // check that the name is free.
        seam->when = "Are you sure you want to rename";
        seam->step = [&] { writeFile(server("target.vxa"), "the other author's\n"); };
        seam->answerMessage(Answer::Yes,
                            "Are you sure you want to rename the file: " + server("source.vxa") + " to target.vxa?");
        seam->answerMessage(Answer::OK, "Error renaming file: Cannot rename " + server("source.vxa") +
                                            ": the name target.vxa is taken (another author may have just used it).");
        click(form, "cmdRenameRemote");

        // Removed between the question and the delete.
        selectRow(form, "gone.vxa");
        // While the delete question is open, the file is removed, so the delete finds nothing
        // there.
        seam->when = "Are you sure you want to delete";
        seam->step = [&] { QFile::remove(server("gone.vxa")); };
        seam->answerMessage(Answer::Yes, "Are you sure you want to delete: " + server("gone.vxa") + "?");
        seam->answerMessageThat(Answer::OK,
                                HasSubstr(("Cannot delete " + server("gone.vxa") +
                                           ": it is no longer there (another author may have removed or renamed it)")
                                              .toStdString()));
        click(form, "cmdDeleteRemote");
      },
      seam.get());
  EXPECT_TRUE(QFileInfo(server("was a file.vxa/inside")).isDir());
  EXPECT_EQ(readAll(server("source.vxa")), "source\n");
  // The rename failed, so source.vxa keeps its text and target.vxa keeps the other author's.
  EXPECT_EQ(readAll(server("target.vxa")), "the other author's\n");
}

// While Delete or Rename asks, another author renames the listed file away
// and moves another file to its name: Yes then changes neither file. The
// other file differs from the listed one in its size, or only in its time,
// or only in its mode bits.
TEST_F(ExplorerFailures, DeleteAndRenameActOnlyOnTheEntryTheQuestionNamed) {
  enum class Differs { Size, TimeOnly, ModeOnly };
  const bool deletes[] = {true, false};
  const Differs differences[] = {Differs::Size, Differs::TimeOnly, Differs::ModeOnly};
  auto seam = std::make_shared<SideEffectSeam>();
  setInteraction(seam);
  int number = 0;
  for (const bool isDelete : deletes) {
    for (const Differs differs : differences) {
      SCOPED_TRACE(number);
      const QString folder = server(QString::number(++number));
      const QString picked = folder + "/b.vxa", other = folder + "/x.vxa";
      writeFile(picked, "picked b\n");
      // "picked b\n" and "other x!\n" are both 9 bytes, so only Differs::Size gives x.vxa a
      // different size.
      writeFile(other, differs == Differs::Size ? "the other author's x\n" : "other x!\n");
      const QDateTime time = QFileInfo(picked).lastModified();
      QFile x(other);
      ASSERT_TRUE(x.open(QIODevice::ReadWrite));
      // x.vxa gets the same modification time as b.vxa, except with TimeOnly, where it is 60
      // seconds later.
      ASSERT_TRUE(x.setFileTime(differs == Differs::TimeOnly ? time.addSecs(60) : time, QFileDevice::FileModificationTime));
      x.close();
      // Only ModeOnly narrows x.vxa to owner read and write. This is set after the time, so the
      // time change above can still open the file.
      if (differs == Differs::ModeOnly) ASSERT_TRUE(x.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
      // The text is read before the swap, so the check can show that the file now named b.vxa is
      // untouched.
      const QByteArray otherText = readAll(other);
      inExplorer(
          folder,
          [&](frmSFTPFileExplore& form) {
            selectRow(form, "b.vxa");
            // The prefix matches both the delete and the rename question. While that question is
            // open, b.vxa is moved aside and x.vxa is moved onto its name, so the name survives
            // but the entry behind it is different.
            seam->when = "Are you sure";
            seam->step = [&] {
              ASSERT_TRUE(QFile::rename(picked, folder + "/b_other.vxa"));
              ASSERT_TRUE(QFile::rename(other, picked));
            };
            if (isDelete) {
              seam->answerMessage(Answer::Yes, "Are you sure you want to delete: " + picked + "?");
            } else {
              seam->answerInput(QString("renamed.vxa"));
              seam->answerMessage(Answer::Yes,
                                  "Are you sure you want to rename the file: " + picked + " to renamed.vxa?");
            }
            seam->answerMessage(Answer::OK, picked +
                                                " is no longer the entry that was listed (another author may have "
                                                "replaced or changed it). Nothing was " +
                                                (isDelete ? "deleted" : "renamed") + ".  Hit refresh");
            click(form, isDelete ? "cmdDeleteRemote" : "cmdRenameRemote");
            // After the refusal the folder is listed again, showing the moved file under b.vxa and
            // the original under b_other.vxa.
            EXPECT_EQ(names(form), QStringList({"..", "b.vxa", "b_other.vxa"})) << "listed again";
          },
          seam.get());
      EXPECT_EQ(readAll(picked), otherText) << "the other author's file is untouched";
      EXPECT_EQ(readAll(folder + "/b_other.vxa"), "picked b\n");
      EXPECT_FALSE(QFile::exists(folder + "/renamed.vxa"));
    }
  }
}

// A link, to a folder, to a file or to nothing, is deleted as a link: its
// target stays.
TEST_F(ExplorerFailures, DeletingALinkRemovesTheLinkAndKeepsItsTarget) {
  writeFile(server("real/inside.vxa"), "inside\n");
  writeFile(server("file.vxa"), "file\n");
  ASSERT_TRUE(QFile::link(server("real"), server("to folder")));
  ASSERT_TRUE(QFile::link(server("file.vxa"), server("to file.vxa")));
  // "nowhere" is never created, so this link dangles.
  ASSERT_TRUE(QFile::link(server("nowhere"), server("dangling")));
  const struct {
    const char* link;
    const char* kept;
  } links[] = {
      {"to folder", "The folder it points to is kept."},
      {"to file.vxa", "The file it points to is kept."},
      {"dangling", "It points to nothing."},
  };
  inExplorer(serverDir_, [&](frmSFTPFileExplore& form) {
    for (const auto& l : links) {
      selectRow(form, l.link);
      // Answering No first shows that the question comes before any change. The closing sentence
      // differs for a folder, a file or no target.
      seam_->answerMessage(Answer::No, server(l.link) + " is a link. Are you sure you want to delete the link? " + l.kept);
      click(form, "cmdDeleteRemote");
      EXPECT_TRUE(names(form).contains(l.link));
      selectRow(form, l.link);
      seam_->answerMessage(Answer::Yes, server(l.link) + " is a link. Are you sure you want to delete the link? " + l.kept);
      click(form, "cmdDeleteRemote");
      EXPECT_FALSE(names(form).contains(l.link)) << l.link;
    }
  });
  EXPECT_EQ(readAll(server("real/inside.vxa")), "inside\n");
  EXPECT_EQ(readAll(server("file.vxa")), "file\n");
  // The folder link and the dangling link are gone as links, while their targets, checked above,
  // remain.
  EXPECT_FALSE(QFileInfo(server("to folder")).isSymLink());
  EXPECT_FALSE(QFileInfo(server("dangling")).isSymLink());
}

// A relay between the session and the server that the test can take away
// and bring back, so only this test's connection breaks.
class Relay {
public:
  ~Relay() { stop(); }
  // VXA_BUILD_DIR, if set, gives the location of the relay program. The first output from the
  // relay counts as ready, with a wait of up to 30 seconds.
  bool start(int port, int serverPort) {
    const QString program = qEnvironmentVariable("VXA_BUILD_DIR", QCoreApplication::applicationDirPath() + "/..") +
                            "/testserver/delay-relay";
    process_.start(program, {QString::number(port), QString::number(serverPort), "0"});
    return process_.waitForReadyRead(30000);
  }
  // Stopping a relay that is not running does nothing, so the destructor can stop a relay the test
  // already stopped. Waiting for the kill to finish frees the port for the restart.
  void stop() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.kill();
    process_.waitForFinished();
  }

private:
  QProcess process_;
};

// Port 0 from listen picks an unused local port; the probe closes when it leaves scope, which
// leaves the port for the relay.
int freePort() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost);
  return probe.serverPort();
}

// After the server went away the commands say the connection is down;
// once it is back, Refresh connects again, and an upload the break cut off
// leaves nothing behind.
TEST_F(ExplorerFailures, AfterTheConnectionDropsCommandsSaySoAndRefreshConnectsAgain) {
  Relay relay;
  const int port = freePort();
  ASSERT_TRUE(relay.start(port, endpoint().port));
  SshEndpoint viaRelay = endpoint();
  viaRelay.port = port;
  SftpClient& client = service_->SftpClient();
  // Only the session through the relay is opened on the relay's port, so stopping the relay breaks
  // just this connection.
  ASSERT_TRUE(client.open(viaRelay, trustFirstContact)) << client.lastError().toStdString();

  writeFile(server("a.vxa"), "old text\n");
  QTemporaryDir local;
  const QString big = local.filePath("big.wav");
  // 8 MiB ensures the progress callback runs while data is still being sent.
  writeFile(big, QByteArray(8 * 1024 * 1024, 'w'));
  const auto down = HasSubstr("The connection to the server is down and could not be opened again");
  inExplorer(serverDir_, [&](frmSFTPFileExplore& form) {
    // An upload the break cuts off.
    bool stopped = false;
    // The first progress call stops the relay; std::exchange makes later calls do nothing. The
    // cut-off upload throws RuntimeError.
    EXPECT_THROW(client.upload(big, server("a.vxa"),
                               [&](qint64, qint64) {
                                 if (!std::exchange(stopped, true)) relay.stop();
                               }),
                 RuntimeError);
    // Commands check the session only after the client has noticed that the session is gone.
    ASSERT_TRUE(waitFor([&] { return !client.isActive(); }));
    // Two files: a.vxa and the partial upload under a name of its own, which is why a.vxa still
    // holds its old text.
    EXPECT_EQ(QDir(serverDir_).entryList(QDir::Files | QDir::Hidden).size(), 2) << "the partial upload is there";

    selectRow(form, "a.vxa");
    seam_->answerMessageThat(Answer::OK, down);
    click(form, "cmdRenameRemote");
    seam_->answerMessageThat(Answer::OK, down);
    click(form, "cmdDeleteRemote");
    seam_->answerMessageThat(Answer::OK, down);
    click(form, "cmdNewFolderRemote");
    seam_->answerMessageThat(Answer::OK, down);
    // A drop first reports that the connection is down, then its summary.
    seam_->answerMessage(Answer::OK, "No files copied.\nNot copied: big.wav");
    form.gridLinuxFiles_OLEDragDrop({big});
    seam_->answerMessageThat(Answer::OK, down);
    click(form, "cmdRefreshRemote");

    // The relay comes back on the same port, so the stored endpoint reaches the server again.
    ASSERT_TRUE(relay.start(port, endpoint().port));
    // A failed attempt waits as long again before the next one: Refresh
    // until the session is back.
    seam_->setAcknowledgeNotices(true);
    ASSERT_TRUE(waitFor([&] {
      click(form, "cmdRefreshRemote");
      return client.isActive();
    }));
    seam_->setAcknowledgeNotices(false);
    EXPECT_EQ(names(form), QStringList({"..", "a.vxa"}));
  });
  EXPECT_EQ(readAll(server("a.vxa")), "old text\n");
  // Once the session is back, only a.vxa is left; the partial upload file has been removed.
  EXPECT_EQ(QDir(serverDir_).entryList(QDir::Files | QDir::Hidden), QStringList{"a.vxa"})
      << "the partial upload is removed once the session is back";
}

}  // namespace
