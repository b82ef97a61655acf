#pragma once
// Response files: the property-bag answers of one run of a phrase, kept as
// UTF-16 text (byte-order mark, one "name,value,type" line each, CR LF) so
// that files written by earlier installations still load, and beside each
// one its ".OUT" partner holding the output pane's text of that run.
//
// Layout below the program folder: ResponseScripts/<language>/<conversation>/
// <phrase>/<name>.txt. The conversation and phrase names come from server
// data, so they must be plain names before they become folders.
#include "shell/ProgramFolderFiles.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace vxa::phrasetester {

using vxa::kResponseScriptsFolder;
inline const QString kDefaultResponseName = QStringLiteral("default.txt");
inline const QString kExpectedOutputSuffix = QStringLiteral(".OUT");
inline const QString kUnsafeResponseNameText =
    QStringLiteral("This name cannot be used as a response file folder: ");
inline const QString kUnsafeResponseFileNameText =
    QStringLiteral("This name cannot be used as a response file name: ");
inline const QString kUnsavablePropertyText = QStringLiteral(
    "A response file cannot hold a comma or a line break in a property's name, value or type. Property: ");

struct ResponseRow {
  QString prop;
  QString value;
  QString type;
  bool operator==(const ResponseRow&) const = default;
};

// A name that may become one folder or file name: not empty, no "/" or "\",
// no "..", no control character (C0, DEL or C1: none of them shows, and a
// line break among them would split a listing). The one rule for every name
// the tester makes a file or folder of: the names typed for a response file
// and those of the conversation and phrase folders.
bool isPlainResponseName(const QString& name);
// The refusal of a file name the user typed that is no plain name: the
// message and the name in double quotes.
QString unsafeResponseFileNameText(const QString& name);

// Whether a name the user typed can be saved in `folder` as a response file
// with its ".OUT" partner beside it, checked before anything is written: a
// plain name, not ".", where nothing but a regular file stands under either
// name, and short enough that the partner's name fits the longest name the
// folder's file system takes (the folder, or the nearest of its parents
// that exists yet, is asked) and its path the system's limit. The
// temporaries a save writes have short names of their own, so this is the
// whole bound, for a first save and an overwrite alike.
bool isUsableResponseFileName(const QString& folder, const QString& name);

// root + conversation + "/" + phrase, or nothing when either name is not
// plain. The root ends in "/".
std::optional<QString> responsePhraseFolder(const QString& root, const QString& conversation, const QString& phrase);

// The response files of a phrase folder (extension "txt" in any case), by
// name, sorted without regard to case; empty when the folder is missing.
QStringList responseFileNames(const QString& folder);

// The path of a response file's expected output.
inline QString expectedOutputPath(const QString& responsePath) { return responsePath + kExpectedOutputSuffix; }

// The name of the first row that the format cannot carry, if any.
std::optional<QString> unsavableProperty(const QList<ResponseRow>& rows);

// The file's bytes: byte-order mark, then one line per row.
QByteArray encodeResponseRows(const QList<ResponseRow>& rows);
// UTF-16 little-endian with the byte-order mark, the text as given.
QByteArray encodeUtf16Text(const QString& text);

// Reads a text file as the classic runtime did: UTF-16 when it starts with
// the little-endian byte-order mark, otherwise 8-bit text. Nothing when the
// file cannot be read.
std::optional<QString> readDefaultText(const QString& path);

// The lines of a response file's text (CR LF or LF), without a last empty
// line after the final line end.
QStringList responseLines(const QString& text);

// Writes files that belong together (a response file and its ".OUT"
// partner) whole, all or none: every file's bytes go to a temporary of a
// short name beside it, and only when all are written are they renamed over
// their targets, one after the other. When a rename fails, the targets
// renamed before it get their old files back (or are removed where there
// were none), so a failure never leaves a new file beside an old partner.
// A target that exists as anything but a regular file is refused before
// anything is written. A replaced file keeps its permissions, a read-only
// one included (the renames need only the folder to be writable). The
// error text when it failed.
struct FileBytes {
  QString path;
  QByteArray bytes;
};
std::optional<QString> writeFilesReplacing(const QList<FileBytes>& files);
// The path of the first of the files that exists already, if any.
std::optional<QString> firstExistingFile(const QList<FileBytes>& files);
// Whether every file of them that exists may be written to.
bool pairWritable(const QList<FileBytes>& files);
inline std::optional<QString> writeFileReplacing(const QString& path, const QByteArray& bytes) {
  return writeFilesReplacing({{path, bytes}});
}

// An expected output compared with a run's output, ignoring letter case and
// whether lines end in CR LF or LF.
struct OutputComparison {
  bool matches = false;
  bool readable = true;   // false: the ".OUT" file could not be read
  int firstDifferentLine = 0;  // 1-based; 0 when they match
};
OutputComparison compareExpectedOutput(const QString& outPath, const QString& output);

}  // namespace vxa::phrasetester
