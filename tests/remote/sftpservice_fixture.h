#pragma once
// Tests of the SFTP service against the test server: the service's session is
// logged in directly (no start-up), with the server's key trusted in the
// test's own known_hosts. The tests run in the server's namespace, so they
// lay out and inspect server files through the local /opt, independently of
// the code under test.
#include "remote/frmSFTPDebug.h"
#include "remote/ProgramSftpService.h"
#include "remote/testserver_env.h"
#include "support/scriptedinteraction.h"

#include "platform/forms.h"
#include "platform/sftpclient.h"
#include "shell/ProgramVariables.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace vxa::test {

inline QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

inline void writeFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
  f.write(bytes);
}

class SftpServiceTest : public RemoteTest {
protected:
  void SetUp() override {
    RemoteTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    if (server_->dir.isEmpty()) GTEST_SKIP() << "not inside the test server's namespace";
    resetProgramVariables();
    unloadSftpService();
    unloadSftpDebug();
    service_ = &sftpService();
    mirror_ = &serverMirror();
    transfers_ = &sftpTransfers();
    ASSERT_TRUE(service_->SftpClient().open(endpoint(), trustFirstContact))
        << service_->SftpClient().lastError().toStdString();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    serverDir_ = QStringLiteral("/opt/sftpservice/%1.%2").arg(info->test_suite_name(), info->name());
    QDir(serverDir_).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(serverDir_));
    QDir(mirrorRoot()).removeRecursively();
  }

  void TearDown() override {
    if (service_) {
      unloadSftpService();
      unloadSftpDebug();
    }
    resetProgramVariables();
    RemoteTest::TearDown();
  }

  // A server path below this test's own folder; also its local name.
  QString server(const QString& relative) const { return serverDir_ + u'/' + relative; }
  static QString mirrorRoot() { return QDir::cleanPath(vxa::appPath(QStringLiteral("LocalRoot"))); }

  ScopedScriptedInteraction seam_;
  SftpService* service_ = nullptr;
  ServerMirror* mirror_ = nullptr;
  SftpTransfers* transfers_ = nullptr;
  QString serverDir_;
};

}  // namespace vxa::test
