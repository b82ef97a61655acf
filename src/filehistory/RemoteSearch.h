#pragma once
// The two searches of the search window: the remote search, which runs find
// with fgrep over a server folder and reads the hits back from an output
// file, and the open-tabs search, which scans the mirror copies of what the
// editor tabs hold. Both produce hits with 0-based line numbers.
#include "platform/errorstep.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace vxa {

class ServerFiles;

// The search window's procedures, which the remote search's errors name
// too; without a prefix the error text opens with "Error ".
ProcedureName searchWindowProcedure(const QString& name, const QString& prefix = {});

struct SearchHit {
  QString path;  // the server path of the file
  int line = 0;  // 0-based
  QString text;
  bool operator==(const SearchHit&) const = default;
};

// The extension list split at every ",", each part trimmed; empty parts stay
// (they match no file name).
QStringList searchPatterns(const QString& extensionList);

struct RemoteSearchRequest {
  QString folder;
  QStringList patterns;
  QString text;
  bool includeSubdirectories = false;
};

// The shell line of a remote search. It makes its own output file with
// mktemp (from outputTemplate, a fixed prefix of ours ending in "XXXXXX"),
// so two runs or two users never share one, and writes fgrep's hits into it.
// Every piece from the user is quoted by the one shell-quoting function; a
// folder that is not absolute raises RuntimeError 5 (find would read a
// leading "-" as an option), and a piece with a control character raises the
// quoting function's refusal.
QString remoteSearchCommand(const RemoteSearchRequest& request, const QString& outputTemplate);

// One line of fgrep -niH --null output: path, NUL, 1-based line number, ":",
// text. Nothing for a line that has not that shape. The text keeps its own
// colons and is stripped of leading blanks, control characters and ":;=()";
// a text made only of those keeps its ":;=()".
std::optional<SearchHit> parseSearchOutputLine(const QString& line);
// Every line of an output file (LF or CR LF line ends).
QList<SearchHit> parseSearchOutput(const QString& text);

// The lines of a local copy that hold the text (any case), each as read, for
// the server path it mirrors. A missing copy gives no hit; an empty text
// matches every line.
QList<SearchHit> searchLocalCopy(const QString& serverPath, const QString& localPath, const QString& text);

// The remote search through the SSH console and the server's files: checks
// the folder and the text (with their messages), runs the command, fetches
// the output file and removes it on the server and locally. Messages as the
// window shows them; hits in file order.
QList<SearchHit> SearchFiles(ServerFiles& files, const RemoteSearchRequest& request);

}  // namespace vxa
