#pragma once
// What the log viewer follows and how it says so: the server's logs behind
// the View menu, the "tail -f" commands typed into the shell, and the
// window captions that name the log.
#include "remote/ServerLayout.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <optional>

namespace vxa::tailwick {

// Ctrl-C: stops the command that runs in the shell.
inline const QString kInterrupt = QStringLiteral("\x03");

// One item of the View menu. Live items follow a file or a file pattern in
// the log folder; the others are listed, disabled, for logs this version
// does not follow.
struct LogItem {
  const char* name;     // the menu item's objectName
  const char* caption;  // exactly as the menu shows it
  const char* file;     // below kServerLogFolder; nullptr for a disabled item
};

// The twelve items in menu order; the first is the default log.
const QList<LogItem>& logItems();

// The full server path an item follows ("" for a disabled item).
QString logPath(const LogItem& item);

// The command of a live item. Its path is fixed text and its pattern is left
// for the shell to expand, so "tail -f" follows every matching file.
QString followCommandForItem(const LogItem& item);

// The command for a path given on the command line: quoted as one argument
// and behind "--", so a path that starts with "-" is not taken for an
// option. Throws RuntimeError for a path holding a control character, which
// would edit the terminal's line instead of reaching the shell.
QString followCommandForPath(const QString& path);

// The one file a live item or a command-line path follows, for following by
// position; "" for an item whose pattern the shell expands.
QString singleFileOf(const LogItem& item);

// Which file a path named when it was looked at: a file replaced under the
// same name (a rotated log) has another device or inode.
struct FileIdentity {
  quint64 device = 0;
  quint64 inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

// How far a broken-off follow of one file had got: the next byte to show,
// the file it was, and the file's bytes just before that byte as the pane
// showed them (the last few KiB of them), by which the file is recognised.
struct FilePlace {
  qint64 offset = 0;
  QByteArray lastBytes;
};
struct ResumePoint {
  qint64 offset = 0;
  FileIdentity identity;
  QByteArray lastBytes;
  // A line of the log can read exactly like tail's notice that the file was
  // cut short, so the notice proves nothing: the point above counts it as
  // the log's line, and this one, checked only when the file does not hold
  // the bytes before that point, as tail's (the file read again from its
  // start after the last such notice).
  std::optional<FilePlace> ifTruncated;
};

// The line put into the pane where a follow was broken off and resumed: at
// the byte where it stopped; from the start of a log that was replaced or
// cut short meanwhile; or (for a file pattern, or when the server's answer
// was not understood) from the last lines again.
inline const QString kResumedMarker =
    QStringLiteral("--- connection renewed: the lines below follow on from the last one shown ---");
inline const QString kReplacedMarker = QStringLiteral(
    "--- connection renewed: the log was replaced or truncated while disconnected, so lines may be missing; "
    "the lines below follow the log from its start ---");
inline const QString kRestartedMarker =
    QStringLiteral("--- connection renewed: lines written while it was down may be missing ---");

// Said in the pane and the status bar of the path a follow was given, as
// the command line named it.
QString notAFileText(const QString& path, bool folder, bool fifo);
QString waitingForFileText(const QString& path);
// Said in the status bar of a path a follow could not open at its start
// (`missing`: nothing is under the name); tail's own reason is in the pane.
QString notOpenedText(const QString& path, bool missing);
QString unreadableFileText(const QString& path);
// Said in the pane and the status bar while no file matches a followed
// pattern.
QString noMatchText(const QString& pattern);
// Said in the status bar while the connection is down and being renewed
// (and in the pane of a log chosen meanwhile).
inline const QString kServerDownText = QStringLiteral(
    "Not following: the connection to the server is down. The follow starts again once the server is back.");
// Said in the pane and the status bar when a follow's command has not said
// how it began in good time: nothing shows that it started.
QString notFollowedText(const QString& path);
// Said in the pane and the status bar when a step the follow needs failed
// on the server (`reason`: the server's own words), and when the follow
// stopped by itself.
QString followFailedText(const QString& path, const QString& reason);
QString followStoppedText(const QString& path);
// Said once in the pane when the server lacks the tool of the fast follow.
inline const QString kSlowerWayMarker = QStringLiteral(
    "--- the server has no perl: the log is sent a slower way, which costs the server more for a busy log ---");
// Said below what came when the command of a follow of a pattern was not
// seen to begin: what the session sent is shown as it came.
inline const QString kNoVerdictMarker = QStringLiteral(
    "--- the server did not say where the follow begins: its output is shown as it came, and after an outage "
    "the follow starts again from the last lines ---");

// Said in the pane and the status bar when reconnecting by itself has given
// up, after trying for `seconds`.
QString reconnectGaveUpText(qint64 seconds);

// The command line, as one text, names a log to follow only when it is
// longer than five characters; otherwise the default log is followed.
bool commandLineNamesLog(const QString& commandLine);

// "Tailwick [host]:/var/.../out_OSSserver.txt" for a View item, and
// "Tailwick [host]: path" for a path from the command line.
QString captionForItem(const QString& host, const LogItem& item);
QString captionForPath(const QString& host, const QString& path);

// The caption before any log is chosen.
inline const QString kProgramTitle = QStringLiteral("Tailwick");

}  // namespace vxa::tailwick
