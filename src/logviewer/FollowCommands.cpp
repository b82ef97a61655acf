#include "logviewer/FollowCommands.h"

#include "logviewer/LogFrames.h"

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

// Every follow runs as "sh -c SCRIPT tailwick PATH CHECKSUM ARGS...": the
// path is typed once, whatever its length, and the script is the same text
// for every path, so the typed line stays far inside the terminal's width.
// The script is POSIX sh. It starts with a line end: what the terminal
// showed before need not end with one (a shell that reads typed lines
// through the terminal's own line editing shows the prompts of the lines
// typed ahead on the line of their echo), and the verdict is only read from
// a line of its own. Its first line says that the script runs: whatever the
// terminal shows after it that is not the script's own is someone else's
// text, shown as such. A step that cannot be done ends the script with the
// server's own words ("failed ..."), as one line.
// Ctrl-C, which stops a follow to start another, ends the script with
// success, from its first step on: a login shell run with "set -e" ends on
// a command that fails or dies of the signal, and would take the session
// with it. It ends the line the terminal's "^C" stands on, as a shell does
// for a command the signal ended, so the next prompt starts a line of its
// own. The terminal's modes come back in the exit trap.
// Perl is told nothing by the user's environment: the variables by which
// perl's settings come (PERL5OPT, PERL_UNICODE, PERLIO, PERL5LIB, ...)
// would give its handles layers the framer cannot read, load modules that
// print or refuse it, or start the debugger. Every PERL* variable is
// dropped, whatever perl version reads it.
// Then it checks that the path arrived as it was sent: a login script that
// reads a typed line takes the first piece of a path typed in pieces, and
// the rest would name another file. Then the terminal's output processing
// is turned off until the script ends, so the log's bytes reach the viewer
// as the file holds them whatever a login script set (tabs expanded, case
// changed, line ends rewritten).
const QString kPrologue =
    QStringLiteral(
        "trap \"echo; exit 0\" 2; export LC_ALL=C; unset $(env | sed -n \"s/^\\(PERL[0-9A-Z_a-z]*\\)=.*/\\1/p\"); "
        "f=$1; t=%1; echo; echo \"$t\"began; "
        "x() { set -f; set -- $*; echo \"$t\"\"failed $*\"; exit 0; }; "
        "c=$(printf %s \"$f\" | md5sum 2>&1) || x \"$c\"; "
        "[ \"$c\" = \"$2  -\" ] || { echo \"$t\"altered; exit 0; }; shift 2; "
        "if [ -t 1 ]; then g=$(stty -g 2>&1) || x \"$g\"; e=$(stty -opost 2>&1) || x \"$e\"; trap \"stty $g <&1\" 0; trap \"exit 129\" 1 15; fi; ")
        .arg(kFollowTag);

// Text as a Perl double-quoted string writes it.
QString perlStringOf(QByteArrayView text) {
  QString quoted;
  for (const char byte : text) {
    if (byte == '\x1b')
      quoted += QStringLiteral("\\e");
    else if (byte == '\\' || byte == '"' || byte == '$' || byte == '@')
      quoted += QStringLiteral("\\") + QLatin1Char(byte);
    else
      quoted += QLatin1Char(byte);
  }
  return quoted;
}

// A text as printf's format writes it, for a double-quoted word.
QString printfFormatOf(QByteArrayView text) {
  QString format;
  for (const char byte : text) {
    if (byte == '\x1b')
      format += QStringLiteral("\\\\033");
    else if (byte == '\\')
      format += QStringLiteral("\\\\\\\\");
    else if (byte == '%')
      format += QStringLiteral("%%");
    else
      format += QLatin1Char(byte);
  }
  return format;
}

// Sends the log in frames (see LogFrames.h), and follows the open file from
// a byte (counted from 1): "F BYTE", the script's end with it. With Perl,
// one process does either for the whole follow, no process per frame: "fr"
// frames what a pipe brings until it ends; "F" reads the file through the
// script's own descriptor, so the file followed is the one opened, and
// wakes as the file grows: inotify watches the open file's inode (through
// the descriptor's name, which the watch resolves), so a line shows as soon
// as it is written. It still looks ten times a second, for a file system
// whose writes inotify does not see, and only so where the kernel or Perl's
// system call numbers (syscall.ph) are missing. It reads up to a frame's
// most at once and writes header and bytes in one write.
// When the file became shorter than where it was, it says so in tail's
// words, naming "/proc/PID/fd/0" (which no log writer can know beforehand),
// in a frame in order with the file's bytes, and reads the file again from
// its start, as "tail -f" does.
// A server without Perl gets the slower way, said once ("fallback"): tail
// looks ten times a second (on a descriptor's name it uses no inotify), and
// its output is framed by programs for each frame: dd reading into a file
// behind room for the header (which it skips as one output block), wc
// counting, printf writing the header in front without cutting the file,
// and dd sending the frame in one write; the file is open as descriptor 4
// and at once removed, so nothing is left behind however the follow ends.
// Either says on the terminal why it stops when it cannot go on. When the
// follow ends by itself, the script says so after the last frame, in a
// header of the same kind, which no other writer to the terminal can make.
// $$ is the script's pid in the subshell too.
QString framer(bool pattern = false) {
  const QString header = QStringLiteral("%0") + QString::number(kFrameLengthDigits) + QLatin1Char('d');
  const QString end = QStringLiteral("printf \"%1%s%2\" $$; exit; ").arg(printfFormatOf(kFollowEndStart), printfFormatOf(kFrameEnd));
  // Writes header and bytes in one write.
  const QString write =
      QStringLiteral(
          "sub w{my$c=sprintf(\"%1$p %2\",length$_[0]).$_[0];"
          "for($o=0;$o<length$c;$o+=$w){$w=syswrite STDOUT,$c,1e9,$o;defined$w or die\"tailwick: $!\\n\"}}")
          .arg(perlStringOf(kFrameStart), header + perlStringOf(kFrameEnd));
  const QString pipe =
      QStringLiteral(
          "fr() { perl -e 'binmode STDIN;binmode STDOUT;$p=$ARGV[0];%1"
          "while($n=sysread STDIN,$b,%2){w($b)}defined$n or die\"tailwick: $!\\n\"' $$; }; ")
          .arg(write, QString::number(kFrameBytesMax));
  const QString follow =
      QStringLiteral(
          "F() { perl -e 'binmode STDIN;binmode STDOUT;($p,$a)=@ARGV;%1"
          "sysseek STDIN,--$a,0 or die\"tailwick: $!\\n\";"
          "$i=eval{require\"syscall.ph\";$i=syscall(&SYS_inotify_init1,0);"
          "syscall(&SYS_inotify_add_watch,$i,\"/proc/$$/fd/0\",6)<0?-1:$i}//-1;$i<0 or open I,\"<&=$i\" and vec($v,$i,1)=1;"
          "for(;;){$r=sysread STDIN,$b,%2;defined$r or w(\"tailwick: $!\\n\"),exit 1;if($r){w($b);$a+=$r;next}"
          "if((stat STDIN)[7]<$a){w(\"tail: /proc/$p/fd/0: file truncated\\n\");sysseek STDIN,$a=0,0;next}"
          "select($x=$v,undef,undef,.1)>0&&sysread I,$j,99}' $$ \"$1\"; %3}; ")
          .arg(write, QString::number(kFrameBytesMax), end);
  const QString perl = pattern ? pipe : follow;
  const qsizetype headerBytes =
      qsizetype(sizeof kFrameStart - 1) + 1 + kFrameLengthDigits + qsizetype(sizeof kFrameEnd - 1);
  const QString dd =
      QStringLiteral(
          "echo \"$t\"fallback; d=$(mktemp -d 2>&1) || x \"$d\"; command exec 4<>\"$d/f\" || x \"$d/f\"; rm -rf \"$d\"; "
          "fr() { p=$$; w=$(( ${#p} + %1 )); "
          "while e=$(dd ibs=%2 obs=$w count=1 seek=1 of=/dev/fd/4 2>&1) || { echo \"$e\" >&2; exit 1; }; "
          "n=$(( $(wc -c </dev/fd/4) - w )); [ $n -gt 0 ]; do "
          "printf \"%3%s %4%5\" $p $n 1<>/dev/fd/4 && dd if=/dev/fd/4 bs=%6 count=1 2>/dev/null || exit; done; }; "
          "F() { tail -s 0.1 -c +$1 -f /proc/$$/fd/0 2>&1 | fr; %7}; ")
          .arg(QString::number(headerBytes), QString::number(kFrameBytesMax), printfFormatOf(kFrameStart), header,
               printfFormatOf(kFrameEnd), QString::number(2 * kFrameBytesMax), end);
  return QStringLiteral("if command -v perl >/dev/null; then %1else %2fi; ").arg(perl, dd);
}

// A folder, a FIFO or a device is not followed: reading a FIFO would wait for
// a writer, and a folder only gives tail's complaint. Checked before the open.
const QString kRefuseNonFile = QStringLiteral(
    "if [ -e \"$f\" ] && [ ! -f \"$f\" ]; then if [ -d \"$f\" ]; then k=folder; elif [ -p \"$f\" ]; then k=fifo; "
    "else k=other; fi; echo \"$t\"\"notfile $k\"; exit 0; fi; ");

// Whether the path can be opened, asked in a subshell, whose failed
// redirection ends only itself; then the file is opened once, as the
// shell's standard input, which tail inherits.
const QString kIfOpens = QStringLiteral("if ( exec <\"$f\" ) 2>/dev/null; then exec <\"$f\"; ");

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

// The shell variable a long path is gathered in, and how much of the path
// one line gives it: quoting makes a byte four at most, so each such line
// stays far inside kTypedLineLimit.
const QByteArray kPathVariable = "tailwick_path";
constexpr qsizetype kPathPieceBytes = 384;

QByteArray runScript(const QString& script, const QByteArray& path, const QStringList& arguments = {}) {
  const QByteArray run = kOutOfHistory + ("sh -c " + shellQuote(script).toLatin1() + " tailwick ");
  const QByteArray quotedPath = quotedArgument(path);
  QByteArray rest = ' ' + quotedArgument(QCryptographicHash::hash(path, QCryptographicHash::Md5).toHex());
  for (const QString& argument : arguments) rest += ' ' + quotedArgument(argument.toLatin1());
  if (run.size() + quotedPath.size() + rest.size() < kTypedLineLimit) return run + quotedPath + rest;
  QByteArray lines = kOutOfHistory;
  for (qsizetype at = 0; at < path.size(); at += kPathPieceBytes) {
    const QByteArray before = at == 0 ? QByteArray() : "$" + kPathVariable;
    lines += kPathVariable + '=' + before + quotedArgument(path.mid(at, kPathPieceBytes)) + kEnter;
  }
  return lines + run.sliced(sizeof kOutOfHistory - 1) + "\"$" + kPathVariable + '"' + rest;
}

// A place as the resume's script checks it: where, where its last bytes
// begin, how many, their checksum.
QStringList placeArguments(const FilePlace& place) {
  QString digest;
  if (!place.lastBytes.isEmpty())
    digest = QString::fromLatin1(QCryptographicHash::hash(place.lastBytes, QCryptographicHash::Md5).toHex());
  return {QString::number(place.offset), QString::number(place.offset - place.lastBytes.size() + 1),
          QString::number(place.lastBytes.size()), digest};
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
               QStringLiteral("F $(( o + 1 ))"));
  // Nothing to open: whether anything is there, then tail says why, naming
  // the path.
  const QString none =
      QStringLiteral("else if [ -e \"$f\" ]; then k=unreadable; else k=missing; fi; %1; tail -f -- \"$f\"; fi")
          .arg(say(QStringLiteral("none $k")));
  return runScript(kPrologue + framer() + kRefuseNonFile + kIfOpens + start + none, path);
}

QByteArray followPatternCommand(const QByteArray& pattern) {
  // The pattern is expanded by the script, each time it looks: a file that
  // matches later is followed then. tail follows the files by name, in
  // frames, as the terminal would show them (with its headers when there
  // are several).
  const QString follow =
      QStringLiteral(
          "w=; while :; do set -- $f; if [ -e \"$1\" ]; then %1; tail -f -- \"$@\" 2>&1 | fr; "
          "printf \"%2%s%3\" $$; exit; fi; [ -n \"$w\" ] || { w=1; %4; }; sleep 0.2; done")
          .arg(say(QStringLiteral("match $$")), printfFormatOf(kFollowEndStart), printfFormatOf(kFrameEnd),
               say(QStringLiteral("nomatch")));
  return runScript(kPrologue + framer(true) + follow, pattern);
}

QByteArray resumeCommand(const QByteArray& path, const ResumePoint& point) {
  // The same name and inode do not make the same log: a log cut short and
  // written again, or deleted and made anew on the freed inode, has other
  // bytes before the position. A place is the file's when the open file is
  // at least that long and holds the bytes shown before it (none to compare
  // only at the file's start).
  const QString holds = QStringLiteral(
      "h() { [ \"$s\" -ge \"$1\" ] && { [ -z \"$4\" ] || "
      "[ \"$(tail -c +\"$2\" /dev/stdin | head -c \"$3\" | md5sum)\" = \"$4  -\" ]; }; }; ");
  const QString sameFile = QStringLiteral(
                               "o=; if [ \"%1\" = \"$1\" ]; then s=$(stat -L -c %s /dev/stdin); "
                               "if h \"$2\" \"$3\" \"$4\" \"$5\"; then o=$2; "
                               "elif [ -n \"$6\" ] && h \"$6\" \"$7\" \"$8\" \"$9\"; then o=$6; fi; fi; ")
                               .arg(kIdentity);
  const QString open = QStringLiteral("%1if [ -n \"$o\" ]; then %2; %3; fi; %4; %5; fi; ")
                           .arg(sameFile, say(QStringLiteral("same $o $$")), QStringLiteral("F $(( o + 1 ))"),
                                say(QStringLiteral("new ") + kIdentity + " $$"), QStringLiteral("F 1"));
  // A log deleted and not yet made anew, or one that cannot be read, is
  // waited for, then followed by descriptor like any other, so its identity
  // is known for the next outage. Each wait is said once it begins.
  const QString wait = QStringLiteral(
                           "if [ -e \"$f\" ]; then k=unreadable; else k=waiting; fi; "
                           "[ \"$w\" = \"$k\" ] || { w=$k; %1; }; sleep 0.2; done")
                           .arg(say(QStringLiteral("$k")));
  const QString script =
      kPrologue + framer() + holds + QStringLiteral("w=; while :; do ") + kRefuseNonFile + kIfOpens + open + wait;
  QStringList arguments{QStringLiteral("%1 %2").arg(point.identity.device).arg(point.identity.inode)};
  arguments += placeArguments({point.offset, point.lastBytes});
  if (point.ifTruncated) arguments += placeArguments(*point.ifTruncated);
  return runScript(script, path, arguments);
}

std::optional<FollowVerdict> followVerdictFromLine(QByteArrayView line) {
  static const QRegularExpression verdict(QRegularExpression::anchoredPattern(
      QRegularExpression::escape(kFollowTag) +
      QStringLiteral("(?:from (\\d+) (\\d+) (\\d+) (\\d+)|(none(?: missing| unreadable)?)|same (\\d+) (\\d+)|new (\\d+) (\\d+) (\\d+)|"
                     "(waiting)|(unreadable)|notfile (folder|fifo|other)|(altered)|failed (.*?)|(began)|"
                     "(fallback)|match (\\d+)|(nomatch))\\r?")));
  const QRegularExpressionMatch match = verdict.match(QString::fromLatin1(line));
  if (!match.hasMatch()) return std::nullopt;
  auto number = [&](int at) { return match.captured(at).toULongLong(); };
  using Kind = FollowVerdict::Kind;
  FollowVerdict found;
  if (match.hasCaptured(1)) {
    found = {Kind::From, match.captured(1).toLongLong(), FileIdentity{number(2), number(3)}, number(4)};
  } else if (match.hasCaptured(5)) {
    found.kind = Kind::None;
    if (match.captured(5).endsWith(QLatin1String("missing"))) found.unopened = FollowVerdict::Unopened::Missing;
    if (match.captured(5).endsWith(QLatin1String("unreadable"))) found.unopened = FollowVerdict::Unopened::Unreadable;
  } else if (match.hasCaptured(6)) {
    found = {Kind::Same, match.captured(6).toLongLong(), std::nullopt, number(7)};
  } else if (match.hasCaptured(8)) {
    found = {Kind::New, 0, FileIdentity{number(8), number(9)}, number(10)};
  } else if (match.hasCaptured(11)) {
    found.kind = Kind::Waiting;
  } else if (match.hasCaptured(12)) {
    found.kind = Kind::Unreadable;
  } else if (match.hasCaptured(14)) {
    found.kind = Kind::Altered;
  } else if (match.hasCaptured(15)) {
    found.kind = Kind::Failed;
    found.reason = match.captured(15).toLatin1();
  } else if (match.hasCaptured(16)) {
    found.kind = Kind::Began;
  } else if (match.hasCaptured(17)) {
    found.kind = Kind::Fallback;
  } else if (match.hasCaptured(18)) {
    found.kind = Kind::Match;
    found.followPid = number(18);
  } else if (match.hasCaptured(19)) {
    found.kind = Kind::NoMatch;
  } else {
    found.kind = Kind::NotFile;
    const QString kind = match.captured(13);
    found.notFile = kind == QLatin1String("folder") ? NotFileKind::Folder
                    : kind == QLatin1String("fifo") ? NotFileKind::Fifo
                                                    : NotFileKind::Other;
  }
  return found;
}

QByteArrayList truncationNoticesOf(quint64 followPid, TerminalLineEnd form) {
  const QByteArray name = "/proc/" + QByteArray::number(followPid) + "/fd/0";
  const QByteArray end = ": file truncated" + lineEndBytes(form);
  // Newer tails quote a name only where the shell would need it; older ones
  // always quote it.
  return {"tail: " + name + end, "tail: '" + name + "'" + end};
}

}  // namespace vxa::tailwick
