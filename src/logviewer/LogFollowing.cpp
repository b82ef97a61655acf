#include "logviewer/LogFollowing.h"

#include "remote/ShellQuote.h"


namespace vxa::tailwick {

const QList<LogItem>& logItems() {
  static const QList<LogItem> items = {
      {"mnu_OutCsMgr", "out_TlCsMgr.txt (debug output)", "out_TlCsMgr.txt"},
      {"mnu_out_OSSserver", "out_OSSserver.txt ", "out_OSSserver.txt"},
      {"mnu_LatestTlCsMgrDiag", "diag_TlCsMgr_xxx.uc", "diag_TlCsMgr_*.uc"},
      {"mnu_diag_TlGalSvc", "diag_TlGalSvc_xxx.uc", nullptr},
      {"mnu_diag_TlImapSvr", "diag_TlImapSvr_xxx.uc", nullptr},
      {"mnu_diag_TlLicenseServer", "diag_TlLicenseServer_xxx.uc", nullptr},
      {"mnu_diag_TlNotifier", "diag_TlNotifier_xxx.uc", nullptr},
      {"mnu_diag_TlReportDataHarvester", "diag_TlReportDataHarvester_xxx.uc", nullptr},
      {"mnu_diag_TlSysAgent", "diag_TlSysAgent_xxx.uc", nullptr},
      {"mnu_diag_tlvrt", "diag_tlvrt_xxx.uc", nullptr},
      {"mnu_diag_MTA", "diag_MTA_xxx.uc", nullptr},
      {"mnu_diag_Tomcat", "diag_Tomcat_xxx.uc", "diag_Tomcat_*.uc"},
  };
  return items;
}

QString logPath(const LogItem& item) {
  return item.file ? kServerLogFolder + QString::fromLatin1(item.file) : QString();
}

QString followCommandForItem(const LogItem& item) { return QStringLiteral("tail -f ") + logPath(item); }

QString followCommandForPath(const QString& path) {
  return QStringLiteral("tail -f -- ") + shellQuote(path);
}

QString singleFileOf(const LogItem& item) {
  const QString path = logPath(item);
  return path.contains(QLatin1Char('*')) ? QString() : path;
}

QString reconnectGaveUpText(qint64 seconds) {
  // Whole minutes from a minute and a half on, as a reader would say it.
  const QString duration = seconds >= 90 ? QStringLiteral("%1 minutes").arg((seconds + 30) / 60)
                           : seconds == 1 ? QStringLiteral("1 second")
                                          : QStringLiteral("%1 seconds").arg(seconds);
  return QStringLiteral(
             "Not connected: reconnecting gave up after trying for %1. To connect again, choose File > Connect to "
             "new server.")
      .arg(duration);
}

QString notAFileText(const QString& path, bool folder, bool fifo) {
  const QString what = folder ? QStringLiteral("a folder")
                       : fifo ? QStringLiteral("a FIFO (named pipe)")
                              : QStringLiteral("not a regular file");
  return QStringLiteral("Cannot follow \"%1\": it is %2. Tailwick follows log files only.")
      .arg(path, what);
}

QString waitingForFileText(const QString& path) {
  return QStringLiteral("Not following \"%1\": it is not there; waiting for a file to appear under that name.")
      .arg(path);
}

QString notOpenedText(const QString& path, bool missing) {
  return missing ? QStringLiteral("Cannot follow \"%1\": there is no file of that name on the server.").arg(path)
                 : QStringLiteral("Cannot follow \"%1\": it is there but could not be opened; the server's reason "
                                  "is in the pane.")
                       .arg(path);
}

QString unreadableFileText(const QString& path) {
  return QStringLiteral("Not following \"%1\": it is there but cannot be read; waiting until it can be.").arg(path);
}

QString noMatchText(const QString& pattern) {
  return QStringLiteral("Not following \"%1\": no file on the server matches it; the follow starts once one does.")
      .arg(pattern);
}

QString notFollowedText(const QString& path) {
  return QStringLiteral(
             "The log \"%1\" is not being followed: the server has not said that the follow began. What the server "
             "sends is shown as it comes.")
      .arg(path);
}

QString followFailedText(const QString& path, const QString& reason) {
  // The server's words as text: a control character would edit the line.
  QString words = reason.trimmed();
  for (QChar& character : words)
    if (character.category() == QChar::Other_Control) character = QChar::ReplacementCharacter;
  return QStringLiteral("The log \"%1\" is not being followed: the server said \"%2\".").arg(path, words);
}

QString followStoppedText(const QString& path) {
  return QStringLiteral(
             "The log \"%1\" is no longer being followed: the follow stopped on the server (what the server said "
             "of it is shown above).")
      .arg(path);
}

bool commandLineNamesLog(const QString& commandLine) { return commandLine.size() > 5; }

QString captionForItem(const QString& host, const LogItem& item) {
  return kProgramTitle + QStringLiteral(" [") + host + QStringLiteral("]:") + logPath(item);
}

QString captionForPath(const QString& host, const QString& path) {
  return kProgramTitle + QStringLiteral(" [") + host + QStringLiteral("]: ") + path;
}

}  // namespace vxa::tailwick
