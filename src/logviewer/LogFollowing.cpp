#include "logviewer/LogFollowing.h"

#include "remote/ShellQuote.h"

#include <QRegularExpression>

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

QString positionProbeCommand(const QString& path) {
  const QString file = shellQuote(path);
  // The tag's digits come straight after it only in the reply, never in the
  // echo of this line.
  return QStringLiteral(
             "if [ -f %1 ]; then echo \"%2$(( $(wc -c < %1) - $(tail -n 10 %1 | wc -c) ))\"; else echo %2none; fi")
      .arg(file, kPositionTag);
}

std::optional<qint64> positionFromProbeReply(const QString& output) {
  static const QRegularExpression reply(QRegularExpression::escape(kPositionTag) +
                                        QStringLiteral("(\\d+|none)\\r?\\n"));
  const QRegularExpressionMatch match = reply.match(output);
  if (!match.hasMatch()) return std::nullopt;
  return match.captured(1) == QLatin1String("none") ? -1 : match.captured(1).toLongLong();
}

QString resumeCommand(const QString& path, qint64 offset) {
  return QStringLiteral("tail -c +%1 -F -- ").arg(offset + 1) + shellQuote(path);
}

bool commandLineNamesLog(const QString& commandLine) { return commandLine.size() > 5; }

QString captionForItem(const QString& host, const LogItem& item) {
  return kProgramTitle + QStringLiteral(" [") + host + QStringLiteral("]:") + logPath(item);
}

QString captionForPath(const QString& host, const QString& path) {
  return kProgramTitle + QStringLiteral(" [") + host + QStringLiteral("]: ") + path;
}

}  // namespace vxa::tailwick
