#pragma once
// What the log viewer follows and how it says so: the server's logs behind
// the View menu, the "tail -f" commands typed into the shell, and the
// window captions that name the log.
#include "remote/ServerLayout.h"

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

// Typed before a follow starts: prints, after kPositionTag, the offset at
// which "tail -f" will start showing the file (its last ten lines), or
// "none" when there is no such file, so the follow can later go on by
// position. Throws like followCommandForPath.
inline const QString kPositionTag = QStringLiteral("@tailwick-offset:");
QString positionProbeCommand(const QString& path);
// The probe's reply in its output: the offset, -1 for "none", nothing while
// it has not come.
std::optional<qint64> positionFromProbeReply(const QString& output);

// Goes on following the file from the byte at `offset` (counted from 0), by
// name, so a file that was replaced meanwhile is found again.
QString resumeCommand(const QString& path, qint64 offset);

// The line put into the pane where a follow was broken off and resumed: at
// the byte where it stopped, or (for a file pattern) from the last lines again.
inline const QString kResumedMarker =
    QStringLiteral("--- connection renewed: the lines below follow on from the last one shown ---");
inline const QString kRestartedMarker =
    QStringLiteral("--- connection renewed: lines written while it was down may be missing ---");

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
