#pragma once
// Files whose names are no text are laid out and read by their bytes, never
// through a QString path that would spell a bad byte as U+FFFD.
#include <QByteArray>
#include <QIODevice>
#include <QString>

namespace vxa::test {

// Creates or empties the file and writes bytes; a failure fails the test.
void writeRaw(const QByteArray& path, const QByteArray& bytes);
// The file's whole content, or "<missing>" when it cannot be opened.
QByteArray readRaw(const QByteArray& path);
// Whether anything (a link included) stands at path.
bool existsRaw(const QByteArray& path);

// The same for a path that is text: the file's bytes, or "<missing>".
QByteArray onDisk(const QString& path);
// Writes bytes into the file, emptied first unless mode says Append; a
// failure fails the test.
void putOnDisk(const QString& path, const QByteArray& bytes, QIODevice::OpenMode mode = QIODevice::Truncate);

}  // namespace vxa::test
