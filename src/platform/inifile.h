#pragma once
// Reader and writer of 8-bit INI files ("[section]" headers, "key=value"
// lines, ";" comments). Bytes are Latin-1. Section and key names match
// without regard to case; surrounding blanks are ignored, and a value in
// matching quotes loses them. Writing changes only the one line it must,
// keeping comments, order and line ends, and replaces the file as a whole.
#include <QString>
#include <QStringList>
#include <optional>

namespace vxa::ini {

// nullopt when the file, the section or the key is missing.
std::optional<QString> readValue(const QString& file, const QString& section, const QString& key);
// Sets the key's value, adding the key (at the end of its section), the
// section (at the end of the file) or the file as needed. Throws
// RuntimeError(5, ...) for a name or value that a line cannot hold (a line
// break, "]" in a section name, "=" in a key) and the file errors of fso.
void writeValue(const QString& file, const QString& section, const QString& key, const QString& value);
// Section names in file order; key names of the (first) section in order.
QStringList sections(const QString& file);
QStringList keys(const QString& file, const QString& section);

}  // namespace vxa::ini
