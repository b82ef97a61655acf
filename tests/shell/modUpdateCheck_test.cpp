// The update check against a small HTTP server in the test: the texts the
// user sees for a newer, the same, an older, a missing and an unreachable
// version, and for a reply too long to be the page.
#include "shell/Module1.h"
#include "shell/RegistryAPI.h"
#include "shell/modUpdateCheck.h"
#include "support/scriptedinteraction.h"

#include <QCoreApplication>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

namespace {

using namespace vxa;
using namespace vxa::test;

const QString kUnreachable =
    "Unable to contact application home page to check for version.  You can access the home page and check for "
    "updated versions of all tools by going to 127.0.0.1";
const QString kNewer =
    "An updated version of this tool is available on 127.0.0.1.  Click OK to open the application home page now";
const QString kUpToDate = "You have the most up to date version of this tool installed";

QByteArray pageAnnouncing(const QByteArray& version) {
  return "<html><body><table><tr><td>Version</td></tr><tr><td><b>VERSION</b></td>"
         "<td><font face=\"Helvetica\">" +
         version + "</font> is out.</td></tr></table></body></html>";
}

// Answers every request with the one page and records the paths asked for.
class PageServer {
public:
  explicit PageServer(QByteArray page) : page_(std::move(page)) {
    server_.listen(QHostAddress::LocalHost);
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
      QTcpSocket* socket = server_.nextPendingConnection();
      QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
        const QByteArray request = socket->readAll();
        paths_ << QString::fromLatin1(request.split(' ').value(1));
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\nContent-Length: " +
                      QByteArray::number(page_.size()) + "\r\n\r\n" + page_);
        socket->disconnectFromHost();
      });
    });
  }
  QString site() const { return QString("http://127.0.0.1:%1/").arg(server_.serverPort()); }
  QStringList paths_;

private:
  QByteArray page_;
  QTcpServer server_;
};

class UpdateCheck : public testing::Test {
protected:
  void SetUp() override {
    QCoreApplication::setApplicationVersion("3.9.5");
    updatePageOpener() = [this](const QString& address) { opened_ << address; };
  }
  void TearDown() override { EXPECT_TRUE(seam_->allAnswersUsed()); }
  void useSite(const QString& site) {
    CreateRegKey(HKEY_LOCAL_MACHINE, kProductSettingsKey);
    SetRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, kUpdateSiteValue, 1, site);
  }

  ScopedScriptedInteraction seam_;
  QStringList opened_;
};

TEST_F(UpdateCheck, PageVersionsGiveThePartsTexts) {
  struct Case { QByteArray page; QString text; };
  const Case cases[] = {
      {pageAnnouncing("3.10.0"), kNewer},        // number by number, not as text
      {pageAnnouncing("3.09.0005"), kUpToDate},  // leading zeros mean nothing
      {pageAnnouncing("3.9.5."), kUpToDate},     // a full stop after the version
      {pageAnnouncing("3.8.99"), kUpToDate},
      {pageAnnouncing("3.9"), kUnreachable},     // too short to be a version
      {"<html><body>No version here at all</body></html>", kUnreachable},
  };
  for (const Case& c : cases) {
    PageServer server(c.page);
    useSite(server.site());
    seam_->answerMessage(Answer::Cancel, c.text);
    CheckForUpdatedVersion();
    EXPECT_EQ(server.paths_, QStringList{"/App_VXAStudio_QD.htm"}) << c.page.toStdString();
  }
  EXPECT_TRUE(opened_.isEmpty()) << "Cancel opens nothing";
}

TEST_F(UpdateCheck, OkOpensThePageAndAnUnreachableSiteSaysSo) {
  {
    PageServer server(pageAnnouncing("4.0.0"));
    useSite(server.site());
    seam_->answerMessage(Answer::OK, kNewer);
    CheckForUpdatedVersion();
    EXPECT_EQ(opened_, QStringList{server.site() + "App_VXAStudio_QD.htm"});
  }
  QTcpServer closed;
  closed.listen(QHostAddress::LocalHost);
  const quint16 port = closed.serverPort();
  closed.close();
  useSite(QString("http://127.0.0.1:%1").arg(port));
  seam_->answerMessage(Answer::OK, kUnreachable);
  CheckForUpdatedVersion();
}

TEST_F(UpdateCheck, ABodyPastTheBoundIsNoPage) {
  // The version comes first; what follows only makes the reply long.
  const QByteArray page = pageAnnouncing("3.9.5");
  struct Case { qint64 size; QString text; };
  const Case cases[] = {
      {kUpdatePageMaxBytes, kUpToDate},
      {kUpdatePageMaxBytes + 1, kUnreachable},
  };
  for (const Case& c : cases) {
    PageServer server(page + QByteArray(c.size - page.size(), ' '));
    useSite(server.site());
    seam_->answerMessage(Answer::OK, c.text);
    CheckForUpdatedVersion();
  }
}

// Sends a page that never ends and counts what it sent.
class EndlessServer {
public:
  EndlessServer() {
    server_.listen(QHostAddress::LocalHost);
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
      QTcpSocket* socket = server_.nextPendingConnection();
      auto more = [this, socket] {
        // Stops by itself far past any bound, so a test of a reader that
        // does not stop still ends.
        while (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < 256 * 1024 &&
               sent_ < 64 * kUpdatePageMaxBytes)
          sent_ += socket->write(QByteArray(64 * 1024, ' '));
      };
      QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, more] {
        socket->readAll();
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\n\r\n" +
                      pageAnnouncing("3.9.5"));
        more();
      });
      QObject::connect(socket, &QTcpSocket::bytesWritten, socket, more);
    });
  }
  QString address() const { return QString("http://127.0.0.1:%1/").arg(server_.serverPort()); }
  qint64 sent() const { return sent_; }

private:
  QTcpServer server_;
  qint64 sent_ = 0;
};

TEST(UpdateCheckFetch, AnEndlessBodyIsLeftUnreadPastTheBound) {
  EndlessServer server;
  EXPECT_EQ(strHttpGet(server.address(), 10000), QString());
  // The reader let go soon after the bound, not at the time limit.
  EXPECT_LT(server.sent(), 16 * kUpdatePageMaxBytes);
}

TEST(UpdateCheckRules, VersionsCompareNumberByNumber) {
  EXPECT_LT(compareVersions(*versionNumbers("3.9.0"), *versionNumbers("3.10.0")), 0);
  EXPECT_EQ(compareVersions(*versionNumbers("3.0.5"), *versionNumbers("3.00.0005")), 0);
  EXPECT_EQ(compareVersions(*versionNumbers("3.10"), *versionNumbers("3.10.0")), 0);
  EXPECT_GT(compareVersions(*versionNumbers("10.0"), *versionNumbers("9.99")), 0);
  for (const QString bad : {"", "3.1", "1234", "3.x.1"}) EXPECT_FALSE(versionNumbers(bad)) << bad.toStdString();
}

}  // namespace
