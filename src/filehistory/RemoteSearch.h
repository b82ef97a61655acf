#pragma once
// The two searches of the search window: the remote search, which runs find
// with grep over a server folder and reads the hits back from an output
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
  QString path;  // the server path of the file, its exact bytes kept (platform/remotenames.h)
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

// The extended regular expression that finds the text as grep reads it in
// the C locale, byte for byte in UTF-8, whatever the server's own locale:
// every character stands for each character that folds to the same letter
// (as the open-tabs search compares), so "ärger" finds "ÄRGER" and "k" the
// Kelvin sign; regular-expression characters stand for themselves. A tab
// stays a tab (the command puts it in without typing one).
QString caseInsensitivePattern(const QString& text);

// The shell line of a remote search, typed into the server's shell. It runs
// one /bin/sh of its own that makes its output file with mktemp (from
// outputTemplate, a fixed prefix of ours ending in "XXXXXX"), so two runs or
// two users never share one, and removes that file however it ends: when
// the IDE lets it go, on an interrupt (Stop), or when the session ends with
// the IDE. Only regular files (or links to them) are read, and grep skips
// anything that turns out to be a pipe or device, so no file can hold the
// search up. A text with characters beyond ASCII is also looked for in the
// bytes the editor's 8-bit reading (Windows-1252) gives them, as a file that
// is not UTF-8 shows them; that pattern is made on the server by printf, as
// no byte beyond ASCII is typed into the terminal. Once its output is complete it shows a prompt of its own and
// waits for an empty line, so the IDE can fetch the file first.
// Every piece from the user is quoted by the one shell-quoting function; a
// folder that is not absolute raises RuntimeError 5 (find would read a
// leading "-" as an option), and a piece with a control character (a tab in
// the text aside) raises the quoting function's refusal.
QString remoteSearchCommand(const RemoteSearchRequest& request, const QString& outputTemplate);

// One record of grep -nH --null output without its line end: path, NUL,
// 1-based line number, ":", text. Nothing for a record that has not that
// shape. The text keeps its own colons and is stripped of a trailing CR and
// of leading blanks, control characters and ":;=()"; a text made only of
// those keeps its ":;=()".
std::optional<SearchHit> parseSearchOutputLine(const QString& line);
// Every record of an output file. A name runs to its NUL, so a name with a
// line break, a colon or digits stays whole, and keeps its exact bytes (a
// remote name, platform/remotenames.h); the text runs to the LF. A line is
// read as the editor reads its file: UTF-8, or Windows-1252 for a file with
// a line that is not UTF-8. With a text, only records whose line so read
// holds it (any case) are hits: the server's patterns match both readings'
// bytes, so a byte of one reading may match in the other.
QList<SearchHit> parseSearchOutput(const QByteArray& output, const QString& text = QString());

// The lines of a local copy that hold the text (any case), each as the
// editor reads the file (platform/codeeditortext.h), for the server path it
// mirrors. A missing copy gives no hit; an empty text matches every line.
QList<SearchHit> searchLocalCopy(const QString& serverPath, const QString& localPath, const QString& text);

struct RemoteSearchResult {
  enum class Outcome {
    Completed,  // the search ran to its end; hits may be empty
    Stopped,    // stopped by stopRemoteSearch(); no hits
    NotRun,     // refused or failed, and the user was told why
  };
  Outcome outcome = Outcome::NotRun;
  QList<SearchHit> hits;
  // The server file this run's output went through ("" when none was
  // named yet); it is gone from the server when SearchFiles returns.
  QString outputFile;
};

// The remote search through the SSH console and the server's files: checks
// the folder (telling a missing folder from a connection that is down) and
// the text, runs the command as one remote job, fetches the output file and
// lets the command go, which removes it. Messages as the window shows them;
// hits in file order. "No matches found" is the caller's to say.
RemoteSearchResult SearchFiles(ServerFiles& files, const RemoteSearchRequest& request);

// True while SearchFiles waits for the server.
bool remoteSearchRunning();
// Stops the running search, if any: its command on the server is
// interrupted (which removes its output there) and SearchFiles returns
// Stopped once the shell is back at its prompt.
void stopRemoteSearch();

}  // namespace vxa
