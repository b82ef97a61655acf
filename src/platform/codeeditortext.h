#pragma once
// How a file's bytes become an editor's text and back. A file is read as
// UTF-8 when its bytes are valid UTF-8 (a byte-order mark in front is
// noted and written back), otherwise as the 8-bit Windows code page 1252,
// in which every byte has a character, so every file reads. Writing uses the
// encoding the file was read with, and refuses a character that encoding
// cannot hold rather than putting another one in its place. NUL bytes are
// ordinary characters throughout.
#include <QByteArray>
#include <QString>

namespace vxa {

enum class TextEncoding { Utf8, Utf8WithBom, CodePage1252 };

// The name a message shows for an encoding.
QString encodingName(TextEncoding encoding);

// The encoding a file's bytes were written in, as described above.
TextEncoding detectEncoding(const QByteArray& bytes);

// The file's text without its byte-order mark.
QString decodeText(const QByteArray& bytes, TextEncoding encoding);

struct EncodedText {
  QByteArray bytes;
  // Index in the text of the first character the encoding cannot hold, or
  // -1 when every character was written.
  qsizetype refusedAt = -1;
};
// The file's bytes for a text, with the byte-order mark when the encoding has one.
EncodedText encodeText(const QString& text, TextEncoding encoding);

// One character as a message names it: "✓" (U+2713); an invisible or
// control character by its number alone (U+200B).
QString characterName(char32_t character);
// The characters of a text that the encoding cannot hold, each once, in the
// order they first appear, named as above and joined by ", "; "" when the
// encoding holds the whole text.
QString unholdableCharacters(const QString& text, TextEncoding encoding);

}  // namespace vxa
