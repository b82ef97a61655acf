/*
 * Reads the tool's home page and compares the version it announces with the program's own.
 * CheckForUpdatedVersion chains the pieces: updatePageAddress, then strHttpGet, pageVersionText
 * and versionNumbers for the page. It runs versionNumbers on programVersion as well, and
 * compareVersions then picks one of three message boxes. The fetch is bounded both in size and in
 * time. The browser is opened through the replaceable updatePageOpener, and only after the user
 * answers OK.
 */
#include "shell/modUpdateCheck.h"

#include "platform/interaction.h"
#include "shell/Module1.h"
#include "shell/ProgramVersion.h"
#include "shell/RegistryAPI.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <QUrl>

namespace vxa {

QString updatePageAddress() {
  QString site = GetRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, kUpdateSiteValue, 1, kDefaultUpdateSite)
                     .toString();
  while (site.endsWith(u'/')) site.chop(1);
  return site + kUpdatePagePath;
}

QString strHttpGet(const QString& address, int milliseconds) {
  QNetworkAccessManager network;
  QNetworkRequest request{QUrl(address)};
  // The transfer timeout aborts a reply that stalls; the single-shot timer below bounds the whole
  // wait.
  request.setTransferTimeout(milliseconds);
  QNetworkReply* reply = network.get(request);
  // The body is taken as it comes, so the reply never holds more than a
  // piece of it, and one past the bound ends the fetch.
  QByteArray body;
  bool tooLong = false;
  auto take = [&] {
    // Each read asks only for what fits one byte past the bound. With the 1,048,576-byte bound and
    // 1,048,570 bytes held, at most 7 bytes are read, which makes 1,048,577 and trips the check.
    body += reply->read(kUpdatePageMaxBytes + 1 - body.size());
    if (body.size() > kUpdatePageMaxBytes && !tooLong) {
      tooLong = true;
      reply->abort();
    }
  };
  QObject::connect(reply, &QNetworkReply::readyRead, reply, take);
  // The wait keeps the menus live; the transfer limit ends a silent server.
  QEventLoop loop;
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  // If the timer wins, the reply is still unfinished, so `whole` is false and "" is returned.
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  if (!reply->isFinished()) loop.exec();
  const bool whole = reply->isFinished() && reply->error() == QNetworkReply::NoError;
  // A last read collects bytes that arrived after the final readyRead.
  if (whole && !tooLong) take();
  // Disconnecting first keeps the abort's signals from reaching `take` and the loop, both of which
  // end with this function.
  reply->disconnect();
  reply->abort();
  reply->deleteLater();
  return whole && !tooLong ? QString::fromUtf8(body) : QString();
}

QString pageVersionText(const QString& page) {
  if (page.size() < 10) return {};
  const qsizetype marker = page.indexOf(QStringLiteral(">version<"), 0, Qt::CaseInsensitive);
  if (marker < 0) return {};
  const qsizetype font = page.indexOf(QStringLiteral("Helvetica"), marker, Qt::CaseInsensitive);
  if (font < 0) return {};
  QString version;
  // The word, then the tag's closing quote and angle bracket.
  for (qsizetype i = font + 11; i < page.size() && (page[i].isDigit() || page[i] == u'.'); ++i) version += page[i];
  return version;
}

std::optional<QList<int>> versionNumbers(const QString& text) {
  // "1.2" is refused for its length; "1.22" passes on.
  if (text.size() < 4 || !text.contains(u'.')) return std::nullopt;
  QList<int> numbers;
  for (const QString& part : text.split(u'.')) {
    // A sentence's full stop right after the version adds an empty part.
    if (part.isEmpty()) continue;
    bool ok = false;
    const int n = part.toInt(&ok);
    // One part that is not a number, such as "3a", rejects the whole text.
    if (!ok) return std::nullopt;
    numbers << n;
  }
  // A text of dots alone, like "....", has only empty parts and yields nothing.
  if (numbers.isEmpty()) return std::nullopt;
  return numbers;
}

int compareVersions(const QList<int>& a, const QList<int>& b) {
  for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
    // Missing numbers count as 0: 3.10 and 3.10.0 are equal, while 3.9 against 3.10 meets 9 < 10
    // and gives -1.
    const int x = a.value(i, 0), y = b.value(i, 0);
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

std::function<void(const QString&)>& updatePageOpener() {
  // The static std::function lasts for the process, so a test's replacement stays in force.
  static std::function<void(const QString&)> opener = [](const QString& address) {
    QDesktopServices::openUrl(QUrl(address));
  };
  return opener;
}

void CheckForUpdatedVersion() {
  const QString address = updatePageAddress();
  const QString host = QUrl(address).host();
  const std::optional<QList<int>> page = versionNumbers(pageVersionText(strHttpGet(address)));
  const std::optional<QList<int>> own = versionNumbers(programVersion());
  // An unreachable page and an unreadable own version both end in the same message.
  if (!page || !own) {
    msgBox(QStringLiteral("Unable to contact application home page to check for version.  You can access the home "
                          "page and check for updated versions of all ") +
           QStringLiteral("tools by going to ") + host);
    return;
  }
  // Only an own version older than the page's offers the page; an equal or newer one falls through
  // to "up to date".
  if (compareVersions(*own, *page) < 0) {
    const Answer answer = msgBox(QStringLiteral("An updated version of this tool is available on ") + host +
                                     QStringLiteral(".  Click OK to open the application home page now"),
                                 Buttons::OKCancel, QStringLiteral("Updated version is available"));
    if (answer == Answer::OK) updatePageOpener()(address);
    return;
  }
  msgBox(QStringLiteral("You have the most up to date version of this tool installed"));
}

}  // namespace vxa
