#include "logviewer/FollowCommands.h"

#include "remote/ShellQuote.h"

#include <QCryptographicHash>
#include <QRegularExpression>

namespace vxa::tailwick {
namespace {

// The last lines of a file are looked for in this much of its end; a log
// whose last ten lines are longer starts within its last line.
constexpr qint64 kStartWindowBytes = 1024 * 1024;

// Runs `body` in a subshell whose standard input is the file, opened once.
// A name that cannot be opened runs `otherwise` instead, without the shell's
// own complaint (the body's errors still show). The body ends with true, so
// only a failed open leads to `otherwise`; Ctrl-C ends the whole line.
QString onceOpened(const QString& quotedPath, const QString& body, const QString& otherwise) {
  return QStringLiteral("{ ( %1; true ) 2>&3 3>&-; } 3>&2 2>/dev/null < %2 || { %3; }")
      .arg(body, quotedPath, otherwise);
}

// The follow of the open file from a byte (counted from 1). In the C
// locale tail's own messages have one known wording, which the viewer keeps
// out of its count of the file's bytes; it looks for growth ten times a
// second, as it cannot be told of it for a descriptor.
QString tailFrom(const QString& firstByte) {
  return QStringLiteral("LC_ALL=C tail -s 0.1 -c +%1 -f").arg(firstByte);
}

// Prints the tag and then `verdict`: the quote between them keeps the echo
// of the typed line from reading as the verdict.
QString say(const QString& verdict) { return QStringLiteral("echo \"%1\"%2").arg(kFollowTag, verdict); }

const QString kIdentityOfOpenFile = QStringLiteral("$(stat -L -c '%d %i' /dev/stdin)");

}  // namespace

QString followStartCommand(const QString& path) {
  const QString file = shellQuote(path);
  const QString window = QString::number(kStartWindowBytes);
  // Where "tail -n 10" of the first s bytes begins: the size is taken once,
  // so lines written meanwhile come after it, in the follow.
  const QString body =
      QStringLiteral(
          "s=$(stat -L -c %s /dev/stdin) && "
          "o=$(( s - $(tail -c +$(( s > %1 ? s - %1 + 1 : 1 )) /dev/stdin | head -c $(( s > %1 ? %1 : s )) | "
          "tail -n %2 | wc -c) )) && %3 && %4")
          .arg(window, QString::number(kFollowStartLines), say(QStringLiteral("from $o ") + kIdentityOfOpenFile),
               tailFrom(QStringLiteral("$(( o + 1 ))")));
  return onceOpened(file, body, say(QStringLiteral("none")) + QStringLiteral("; tail -f -- ") + file);
}

QString resumeCommand(const QString& path, const ResumePoint& point) {
  const QString file = shellQuote(path);
  const QString offset = QString::number(point.offset);
  QString sameFile = QStringLiteral("[ \"%1\" = '%2 %3' ] && [ \"$(stat -L -c %s /dev/stdin)\" -ge %4 ]")
                         .arg(kIdentityOfOpenFile, QString::number(point.identity.device),
                              QString::number(point.identity.inode), offset);
  // The same name and inode do not make the same log: a log cut short and
  // written again, or deleted and made anew on the freed inode, has other
  // bytes before the position.
  if (!point.lastBytes.isEmpty()) {
    const QByteArray digest = QCryptographicHash::hash(point.lastBytes, QCryptographicHash::Md5).toHex();
    sameFile += QStringLiteral(" && [ \"$(tail -c +%1 /dev/stdin | head -c %2 | md5sum)\" = '%3  -' ]")
                    .arg(QString::number(point.offset - point.lastBytes.size() + 1),
                         QString::number(point.lastBytes.size()), QString::fromLatin1(digest));
  }
  const QString body = QStringLiteral("if %1; then %2; %3; else %4; %5; fi")
                           .arg(sameFile, say(QStringLiteral("same")), tailFrom(QString::number(point.offset + 1)),
                                say(QStringLiteral("new ") + kIdentityOfOpenFile), tailFrom(QStringLiteral("1")));
  return onceOpened(file, body, say(QStringLiteral("new")) + QStringLiteral("; LC_ALL=C tail -c +1 -F -- ") + file);
}

std::optional<FollowVerdict> followVerdictFromLine(QByteArrayView line) {
  static const QRegularExpression verdict(QRegularExpression::anchoredPattern(
      QRegularExpression::escape(kFollowTag) +
      QStringLiteral("(?:from (\\d+) (\\d+) (\\d+)|(none)|(same)|new(?: (\\d+) (\\d+))?) ?\\r?")));
  const QRegularExpressionMatch match = verdict.match(QString::fromUtf8(line));
  if (!match.hasMatch()) return std::nullopt;
  auto identity = [&](int first) {
    return FileIdentity{match.captured(first).toULongLong(), match.captured(first + 1).toULongLong()};
  };
  using Kind = FollowVerdict::Kind;
  if (match.hasCaptured(1)) return FollowVerdict{Kind::From, match.captured(1).toLongLong(), identity(2)};
  if (match.hasCaptured(4)) return FollowVerdict{Kind::None, 0, std::nullopt};
  if (match.hasCaptured(5)) return FollowVerdict{Kind::Same, 0, std::nullopt};
  if (match.hasCaptured(6)) return FollowVerdict{Kind::New, 0, identity(6)};
  return FollowVerdict{Kind::New, 0, std::nullopt};
}

}  // namespace vxa::tailwick
