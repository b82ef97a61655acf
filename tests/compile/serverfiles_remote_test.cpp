// The script model's and the compile runs' use of the SFTP service, against
// the test server (testserver/with-server). Without it these tests skip.
// They run inside the server's namespace, so server files are laid out
// through the local /opt.
#include "compile/PhraseServerFiles.h"
#include "platform/grid.h"
#include "platform/sftpclient.h"
#include "remote/ServerFiles.h"
#include "remote/ServerPaths.h"
#include "remote/frmSFTPDebug.h"
#include "remote/ProgramSftpService.h"
#include "scriptmodel/PromptWording.h"
#include "scriptmodel/RelatedFiles.h"
#include "support/localserverfiles.h"
#include "support/scriptedinteraction.h"

#include <QDirIterator>
#include <QScopeGuard>
#include <gtest/gtest.h>

namespace vxa {
namespace {

const QString kTui = QStringLiteral("/opt/quarnel/sombreline/share/tui");

class ServerFilesRemoteTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (qEnvironmentVariableIsEmpty("VXA_TEST_SSH_HOST"))
      GTEST_SKIP() << "VXA_TEST_SSH_HOST is not set: run inside testserver/with-server";
    SshEndpoint endpoint;
    endpoint.host = qEnvironmentVariable("VXA_TEST_SSH_HOST");
    endpoint.port = qEnvironmentVariableIntValue("VXA_TEST_SSH_PORT");
    if (endpoint.port == 0) endpoint.port = 22;
    endpoint.user = qEnvironmentVariable("VXA_TEST_SSH_USER");
    endpoint.password = qEnvironmentVariable("VXA_TEST_SSH_PASSWORD");
    unloadSftpService();
    unloadSftpDebug();
    ASSERT_TRUE(sftpService().SftpClient().open(endpoint, [](const HostKeyCheck&) { return true; }))
        << sftpService().SftpClient().lastError().toStdString();
    serverMirror().FlushLocalFiles();
    setUpFileListColumns(inherited_);
    setUpFileListColumns(included_);
  }
  void TearDown() override {
    for (const QString& path : created_) QFile::remove(path);
    unloadSftpService();
    unloadSftpDebug();
  }
  void serverFile(const QString& path, const QString& text) {
    test::writeTextFile(path, text);
    created_ << path;
  }
  QStringList listed(const Grid& list) const {
    QStringList paths;
    for (int row = list.fixedRows(); row < list.rows(); ++row) paths << list.text(row, relatedfiles::kFullPath);
    return paths;
  }

  test::ScopedScriptedInteraction seam_;
  Grid inherited_, included_;
  QStringList created_;
};

TEST_F(ServerFilesRemoteTest, PhraseServersAreFoundOverSftp) {
  pugi::xml_document script;
  script.append_child("Script").append_attribute("PhraseServer") = "MainMenu";
  const auto found =
      FetchPhraseServerFiles(sftpServerFiles(), script, kTui + "/MainMenu.vxa", kTui + QStringLiteral("/"));
  QStringList files = found.arrPhraseServerFiles;
  files.sort();
  EXPECT_EQ(files, (QStringList{kTui + "/MainMenu_DEU.ps", kTui + "/MainMenu_ENU.ps"}));
  EXPECT_EQ(strSelectPhraseServerLanguage(found.arrPhraseServerFiles, "DEU"), kTui + "/MainMenu_DEU.ps");
}

TEST_F(ServerFilesRemoteTest, RelatedFilesAreFetchedIntoTheMirrorOnly) {
  RelatedFiles related(inherited_, included_, sftpServerFiles());
  related.setCurrentDocuments(kTui + "/Orders.vxa", kTui + "/MainMenu_ENU.ps");
  related.LoadScriptImportFiles(kTui + "/Orders.vxa");  // no mirror copy yet: nothing
  EXPECT_EQ(listed(included_), QStringList{});

  const QString evil = kTui + "/EvilRemoteTest.vxa";
  serverFile(evil, "#include \"" + QStringLiteral("../").repeated(30) + "tmp/vxa-escape.vxh\"\n"
                   "#include \"MainMenu.vxh\"\n");
  serverFile("/tmp/vxa-escape.vxh", "outside\n");
  related.LoadIncludeFiles(evil);
  sftpServerFiles().myCopyFileRemoteToLocal(kTui + "/Orders.vxa",
                                            sftpServerFiles().strGetLocalPathFromRemotePath(kTui + "/Orders.vxa"));
  related.LoadScriptImportFiles(kTui + "/Orders.vxa");

  EXPECT_EQ(listed(included_), QStringList{kTui + "/MainMenu.vxh"});
  const QString mirrorCopy = serverMirror().strGetLocalPathFromRemotePath(kTui + "/MainMenu.vxh");
  EXPECT_TRUE(mirrorCopy.startsWith(serverMirror().strLocalPathRoot + "/"));
  EXPECT_TRUE(QFileInfo(mirrorCopy).isFile());
  // Nothing of the escaping name was fetched anywhere in the mirror.
  QDirIterator walk(serverMirror().strLocalPathRoot, QDir::Files, QDirIterator::Subdirectories);
  while (walk.hasNext()) EXPECT_FALSE(walk.next().endsWith("vxa-escape.vxh"));
  EXPECT_TRUE(seam_->messages().isEmpty()) << seam_->messages().join('\n').toStdString();
}

TEST_F(ServerFilesRemoteTest, APathThroughALinkAndDotDotIsRefused) {
  // On the server "tui/lnk/.." is the folder above the link's target; read
  // as text it would be "tui", and the other file would land in the mirror
  // copy of tui/Victim.vxa.
  const QString elsewhere = QStringLiteral("/opt/vxa-elsewhere");
  auto cleanUp = qScopeGuard([&] { QDir(elsewhere).removeRecursively(); });
  ASSERT_TRUE(QDir().mkpath(elsewhere + "/sub"));
  serverFile(elsewhere + "/Victim.vxa", "other file\n");
  serverFile(kTui + "/Victim.vxa", "real file\n");
  ASSERT_TRUE(QFile::link(elsewhere + "/sub", kTui + "/lnk"));
  created_ << kTui + "/lnk";
  const QString crafted = kTui + "/lnk/../Victim.vxa";
  ASSERT_TRUE(sftpServerFiles().bRemoteFileExists(crafted));

  EXPECT_EQ(sftpServerFiles().strGetLocalPathFromRemotePath(crafted), "");
  seam_->answerMessage(Answer::OK, kDotComponentRefusalText + crafted);
  EXPECT_EQ(sftpServerFiles().strOpenRemoteFileLocally(crafted), "");

  serverFile(kTui + "/Including.vxa", "#include \"lnk/../Victim.vxa\"\n");
  RelatedFiles related(inherited_, included_, sftpServerFiles());
  related.LoadIncludeFiles(kTui + "/Including.vxa");
  EXPECT_EQ(listed(included_), QStringList{});
  EXPECT_FALSE(QFileInfo::exists(sftpServerFiles().strGetLocalPathFromRemotePath(kTui + "/Victim.vxa")));
}

TEST_F(ServerFilesRemoteTest, PromptWordingComesFromTheServersPromptList) {
  const QString prompts = QStringLiteral("/opt/quarnel/sombreline/share/prompts/ENU/PCM");
  EXPECT_EQ(strFetchPromptWording(sftpServerFiles(), prompts + "/Greetings/GreetingsENU001.wav"),
            "Welcome to Quarnel Telecom.");
  EXPECT_EQ(strFetchPromptWording(sftpServerFiles(), prompts + "/NoSuchFolder/X.wav"),
            kNoPromptIniText + prompts + "/NoSuchFolder/prompt.ini");
  EXPECT_TRUE(seam_->messages().isEmpty());
}

}  // namespace
}  // namespace vxa
