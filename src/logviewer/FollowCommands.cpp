#include "logviewer/FollowCommands.h"

#include "platform/errorstep.h"
#include "remote/ShellQuote.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>

namespace vxa::tailwick {
namespace {

// The last lines of a file are looked for in this much of its end; a log
// whose last ten lines are longer starts within its last line.
constexpr qint64 kStartWindowBytes = 1024 * 1024;

// Every follow runs as "sh -c SCRIPT tailwick PATH ARGS...": the path is
// typed once, whatever its length, and the script is the same text for every
// path, so the typed line stays far inside the terminal's width. The script
// is POSIX sh. $$ is the pid tail gets by exec, so tail's own messages name
// "/proc/PID/fd/0", which no log writer can know beforehand.
const QString kPrologue = QStringLiteral("LC_ALL=C; export LC_ALL; f=$1; t=%1; ").arg(kFollowTag);

// A folder, a FIFO or a device is not followed: reading a FIFO would wait for
// a writer, and a folder only gives tail's complaint. Checked before the open.
const QString kRefuseNonFile = QStringLiteral(
    "if [ -e \"$f\" ] && [ ! -f \"$f\" ]; then if [ -d \"$f\" ]; then k=folder; elif [ -p \"$f\" ]; then k=fifo; "
    "else k=other; fi; echo \"$t\"\"notfile $k\"; exit 0; fi; ");

// Whether the path can be opened, asked in a subshell, whose failed
// redirection ends only itself; then the file is opened once, as the
// shell's standard input, which tail inherits.
const QString kIfOpens = QStringLiteral("if ( exec <\"$f\" ) 2>/dev/null; then exec <\"$f\"; ");

// The follow of the open file from a byte (counted from 1). It looks for
// growth ten times a second.
QString tailFrom(const QString& firstByte) {
  return QStringLiteral("exec tail -s 0.1 -c +%1 -f /proc/$$/fd/0").arg(firstByte);
}

// The line that says what was found: the tag, then the verdict.
QString say(const QString& verdict) { return QStringLiteral("echo \"$t\"\"%1\"").arg(verdict); }

const QString kIdentity = QStringLiteral("$(stat -L -c \"%d %i\" /dev/stdin)");

QByteArray quotedArgument(const QByteArray& bytes) {
  // Each byte as the character of the same number: quoting touches only ' and
  // refuses control bytes, so the bytes come back exactly, valid UTF-8 or not.
  const QString asLatin1 = QString::fromLatin1(bytes);
  if (containsControlCharacter(asLatin1))
    throw RuntimeError(kErrUnsafeShellText, controlCharacterRefusalText(QFile::decodeName(bytes)));
  return shellQuote(asLatin1).toLatin1();
}

QByteArray runScript(const QString& script, const QByteArray& path, const QStringList& arguments = {}) {
  QByteArray command = "sh -c " + shellQuote(script).toLatin1() + " tailwick " + quotedArgument(path);
  for (const QString& argument : arguments) command += ' ' + quotedArgument(argument.toLatin1());
  return command;
}

}  // namespace

QByteArray followStartCommand(const QByteArray& path) {
  const QString window = QString::number(kStartWindowBytes);
  // Where "tail -n 10" of the first s bytes begins: the size is taken once,
  // so lines written meanwhile come after it, in the follow.
  const QString start =
      QStringLiteral(
          "s=$(stat -L -c %s /dev/stdin) && "
          "o=$(( s - $(tail -c +$(( s > %1 ? s - %1 + 1 : 1 )) /dev/stdin | head -c $(( s > %1 ? %1 : s )) | "
          "tail -n %2 | wc -c) )) && %3 && %4; ")
          .arg(window, QString::number(kFollowStartLines), say(QStringLiteral("from $o ") + kIdentity + " $$"),
               tailFrom(QStringLiteral("$(( o + 1 ))")));
  // Nothing to open: tail says why, naming the path.
  const QString none = QStringLiteral("else %1; exec tail -f -- \"$f\"; fi").arg(say(QStringLiteral("none")));
  return runScript(kPrologue + kRefuseNonFile + kIfOpens + start + none, path);
}

QByteArray resumeCommand(const QByteArray& path, const ResumePoint& point) {
  // The same name and inode do not make the same log: a log cut short and
  // written again, or deleted and made anew on the freed inode, has other
  // bytes before the position ($4.. $6: where, how many, their checksum).
  const QString sameFile = QStringLiteral(
      "[ \"%1\" = \"$2\" ] && [ \"$(stat -L -c %s /dev/stdin)\" -ge \"$3\" ] && "
      "{ [ -z \"$6\" ] || [ \"$(tail -c +\"$4\" /dev/stdin | head -c \"$5\" | md5sum)\" = \"$6  -\" ]; }")
                               .arg(kIdentity);
  const QString open = QStringLiteral("if %1; then %2; %3; fi; %4; %5; fi; ")
                           .arg(sameFile, say(QStringLiteral("same $$")), tailFrom(QStringLiteral("$(( $3 + 1 ))")),
                                say(QStringLiteral("new ") + kIdentity + " $$"), tailFrom(QStringLiteral("1")));
  // A log deleted and not yet made anew is waited for, then followed by
  // descriptor like any other, so its identity is known for the next outage.
  const QString script = kPrologue + QStringLiteral("w=; while :; do ") + kRefuseNonFile + kIfOpens + open +
                         QStringLiteral("[ -n \"$w\" ] || { w=1; %1; }; sleep 0.2; done").arg(say(QStringLiteral("waiting")));
  QString digest;
  if (!point.lastBytes.isEmpty())
    digest = QString::fromLatin1(QCryptographicHash::hash(point.lastBytes, QCryptographicHash::Md5).toHex());
  return runScript(script, path,
                   {QStringLiteral("%1 %2").arg(point.identity.device).arg(point.identity.inode),
                    QString::number(point.offset), QString::number(point.offset - point.lastBytes.size() + 1),
                    QString::number(point.lastBytes.size()), digest});
}

std::optional<FollowVerdict> followVerdictFromLine(QByteArrayView line) {
  static const QRegularExpression verdict(QRegularExpression::anchoredPattern(
      QRegularExpression::escape(kFollowTag) +
      QStringLiteral("(?:from (\\d+) (\\d+) (\\d+) (\\d+)|(none)|same (\\d+)|new (\\d+) (\\d+) (\\d+)|(waiting)|"
                     "notfile (folder|fifo|other))\\r?")));
  const QRegularExpressionMatch match = verdict.match(QString::fromLatin1(line));
  if (!match.hasMatch()) return std::nullopt;
  auto number = [&](int at) { return match.captured(at).toULongLong(); };
  using Kind = FollowVerdict::Kind;
  FollowVerdict found;
  if (match.hasCaptured(1)) {
    found = {Kind::From, match.captured(1).toLongLong(), FileIdentity{number(2), number(3)}, number(4)};
  } else if (match.hasCaptured(5)) {
    found.kind = Kind::None;
  } else if (match.hasCaptured(6)) {
    found = {Kind::Same, 0, std::nullopt, number(6)};
  } else if (match.hasCaptured(7)) {
    found = {Kind::New, 0, FileIdentity{number(7), number(8)}, number(9)};
  } else if (match.hasCaptured(10)) {
    found.kind = Kind::Waiting;
  } else {
    found.kind = Kind::NotFile;
    const QString kind = match.captured(11);
    found.notFile = kind == QLatin1String("folder") ? NotFileKind::Folder
                    : kind == QLatin1String("fifo") ? NotFileKind::Fifo
                                                    : NotFileKind::Other;
  }
  return found;
}

QByteArrayList truncationNoticesOf(quint64 tailPid) {
  const QByteArray name = "/proc/" + QByteArray::number(tailPid) + "/fd/0";
  // Newer tails quote a name only where the shell would need it; older ones
  // always quote it.
  return {"tail: " + name + ": file truncated\r\n", "tail: '" + name + "': file truncated\r\n"};
}

}  // namespace vxa::tailwick
