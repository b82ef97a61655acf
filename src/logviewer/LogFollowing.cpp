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
             "if [ -f %1 ]; then echo \"%2$(( $(wc -c < %1) - $(tail -n 10 %1 | wc -c) )) $(stat -L -c '%d %i' %1)\"; "
             "else echo %2none; fi")
      .arg(file, kPositionTag);
}

std::optional<FollowStart> positionFromProbeReply(const QString& output) {
  static const QRegularExpression reply(QRegularExpression::escape(kPositionTag) +
                                        QStringLiteral("(?:(\\d+) (\\d+) (\\d+)|none)\\r?\\n"));
  const QRegularExpressionMatch match = reply.match(output);
  if (!match.hasMatch()) return std::nullopt;
  if (!match.hasCaptured(1)) return FollowStart{};
  return FollowStart{match.captured(1).toLongLong(),
                     FileIdentity{match.captured(2).toULongLong(), match.captured(3).toULongLong()}};
}

QString resumeCommand(const QString& path, const ResumePoint& point) {
  const QString file = shellQuote(path);
  const QString offset = QString::number(point.offset);
  // The descriptor the checks look at (the group's standard input) is the
  // one the tail reads, so a file replaced between check and tail cannot
  // be taken for the old one.
  QString sameFile = QStringLiteral(
                         "stat -L -c '%d %i %s' /dev/stdin 2>/dev/null | "
                         "{ read d i s && [ \"$d $i\" = '%1 %2' ] && [ \"$s\" -ge %3 ]; }")
                         .arg(QString::number(point.identity.device), QString::number(point.identity.inode), offset);
  // A log cut short and written again up to beyond the old length is the
  // same file; after a whole line, the byte before the position tells.
  if (point.afterLineEnd && point.offset > 0)
    sameFile += QStringLiteral(" && dd if=/dev/stdin bs=1 skip=%1 count=1 2>/dev/null | grep -q '^$'")
                    .arg(point.offset - 1);
  // The tag's verdict comes straight after it only in the reply, never in
  // the echo of this line.
  return QStringLiteral(
             "if [ -e %1 ]; then { if %2; then echo \"%3\"same; tail -s 0.1 -c +%4 -f; "
             "else echo \"%3\"new $(stat -L -c '%d %i' /dev/stdin); tail -s 0.1 -c +1 -f; fi; } < %1; "
             "else echo \"%3\"new; tail -c +1 -F -- %1; fi")
      .arg(file, sameFile, kResumeTag, QString::number(point.offset + 1));
}

std::optional<ResumeVerdict> resumeVerdictFromLine(QByteArrayView line) {
  static const QRegularExpression verdict(QRegularExpression::anchoredPattern(
      QRegularExpression::escape(kResumeTag) + QStringLiteral("(?:(same)|new(?: (\\d+) (\\d+))?) ?\\r?")));
  const QRegularExpressionMatch match = verdict.match(QString::fromUtf8(line));
  if (!match.hasMatch()) return std::nullopt;
  if (match.hasCaptured(1)) return ResumeVerdict{true, std::nullopt};
  if (!match.hasCaptured(2)) return ResumeVerdict{};
  return ResumeVerdict{false, FileIdentity{match.captured(2).toULongLong(), match.captured(3).toULongLong()}};
}

QString reconnectGaveUpText(int attempts) {
  return QStringLiteral("Not connected: reconnecting gave up after %1 tries. To connect again, choose File > Connect to new server.")
      .arg(attempts);
}

bool commandLineNamesLog(const QString& commandLine) { return commandLine.size() > 5; }

QString captionForItem(const QString& host, const LogItem& item) {
  return kProgramTitle + QStringLiteral(" [") + host + QStringLiteral("]:") + logPath(item);
}

QString captionForPath(const QString& host, const QString& path) {
  return kProgramTitle + QStringLiteral(" [") + host + QStringLiteral("]: ") + path;
}

}  // namespace vxa::tailwick
