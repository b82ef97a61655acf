#pragma once
// Files whose names are no text are laid out and read by their bytes, never
// through a QString path that would spell a bad byte as U+FFFD.
#include <QByteArray>

namespace vxa::test {

// Creates or empties the file and writes bytes; a failure fails the test.
void writeRaw(const QByteArray& path, const QByteArray& bytes);
// The file's whole content, or "<missing>" when it cannot be opened.
QByteArray readRaw(const QByteArray& path);
// Whether anything (a link included) stands at path.
bool existsRaw(const QByteArray& path);

}  // namespace vxa::test
