#pragma once
// Reader and writer of INI files ("[section]" headers, "key=value" lines,
// ";" comments). A file is read as the editor reads it: UTF-8 when its bytes
// are valid UTF-8, else the 8-bit code page (codeeditortext). Section and
// key names match without regard to case; surrounding blanks are ignored,
// and a value in matching quotes loses them. Writing changes only the one
// line it must, keeping comments, order and line ends, and replaces the file
// as a whole, in its own encoding: UTF-8 for a file that holds UTF-8 beyond
// ASCII, the 8-bit code page for any other (an all-ASCII or a new file),
// which is the format of these files.
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

namespace vxa::ini {

// nullopt when the file, the section or the key is missing.
std::optional<QString> readValue(const QString& file, const QString& section, const QString& key);
// The value of the key in every section that has it: the same answers as
// readValue, from one reading of the file. Sections are keyed by
// sectionLookupName.
QHash<QString, QString> valuesOfKey(const QString& file, const QString& key);
QString sectionLookupName(const QString& section);

// Why a section cannot hold this text as a key name, so that every reader
// finds it again under the same name, or "" when it can: an empty name, a
// blank (or other white space) at either end, "[" or ";" in front (the line
// would read as a header or a comment), "=" anywhere (it ends the name), a
// control character (a tab, a line break) or a character that shows nothing
// (a zero-width space, a joiner, a direction mark, a blank other than the
// plain one). The reason names the characters.
QString keyNameProblem(const QString& key);

// Sets the key's value, adding the key (at the end of its section), the
// section (at the end of the file) or the file as needed. Throws
// RuntimeError(5, ...) for a name or value that a line cannot hold (a line
// break, "]" in a section name, a key keyNameProblem refuses), for a
// character the file's encoding cannot hold (named in the description),
// and the file errors of fso.
void writeValue(const QString& file, const QString& section, const QString& key, const QString& value);
// Section names in file order; key names of the (first) section in order.
QStringList sections(const QString& file);
QStringList keys(const QString& file, const QString& section);

}  // namespace vxa::ini
