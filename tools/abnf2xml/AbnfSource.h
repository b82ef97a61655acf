#pragma once
// The source text of a grammar: its bytes decoded into characters by the
// encoding the self-identifying header names (UTF-8 when it names none),
// and a cursor over them that knows its line and column.
#include "AbnfGrammar.h"

#include <cstddef>
#include <stdexcept>
#include <string>

namespace abnf2xml {

// A fault in the grammar, at the place where it was found.
class AbnfError : public std::runtime_error {
public:
  AbnfError(Position at, const std::string& message) : std::runtime_error(message), at_(at) {}
  Position at() const { return at_; }

private:
  Position at_;
};

// Decodes the file's bytes: by their byte-order mark (UTF-8, or UTF-16 of
// either byte order), else by the encoding the header names (UTF-8,
// ISO-8859-1 or US-ASCII; UTF-8 when it names none). Never guesses: throws
// AbnfError for an encoding it cannot read, a header that disagrees with
// the byte-order mark, bytes that are not valid in the encoding (at the
// place of the first), and characters an XML document cannot hold.
std::u32string decodeSource(const std::string& bytes);

// The character whose UTF-8 form starts at bytes[at], and how many bytes
// that form takes: 0 when no shortest form of a character starts there (a
// stray byte, a form cut short, an overlong one, which would let one
// character be spelled several ways). What the form decodes to is the
// caller's to judge.
struct Utf8Character {
  char32_t c = 0;
  size_t length = 0;
};
inline Utf8Character utf8CharacterAt(const std::string& bytes, size_t at) {
  const unsigned char lead = static_cast<unsigned char>(bytes[at]);
  if (lead < 0x80) return {lead, 1};
  size_t extra = 0;
  char32_t c = 0;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    c = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    c = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    c = lead & 0x07;
  } else {
    return {};
  }
  if (at + extra >= bytes.size()) return {};
  for (size_t k = 1; k <= extra; ++k) {
    const unsigned char next = static_cast<unsigned char>(bytes[at + k]);
    if ((next & 0xC0) != 0x80) return {};
    c = (c << 6) | (next & 0x3F);
  }
  static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
  if (c < kSmallest[extra]) return {};
  return {c, extra + 1};
}

// UTF-8 of characters.
std::string utf8(const std::u32string& text);
std::string utf8(char32_t c);

// Moves at, the place of text[from], on to the place of text[to], counting
// lines and columns as the cursor does: CR LF is one line end, a lone CR
// ends a line too.
void advancePosition(Position& at, const std::u32string& text, size_t from, size_t to);

class Cursor {
public:
  explicit Cursor(const std::u32string& text) : text_(text) {}

  bool atEnd() const { return index_ >= text_.size(); }
  // The character at the cursor (or further on), 0 past the end.
  char32_t peek(size_t ahead = 0) const {
    return index_ + ahead < text_.size() ? text_[index_ + ahead] : U'\0';
  }
  bool lookingAt(const char* ascii) const;
  char32_t take();
  // Takes the ASCII text when the cursor is at it.
  bool accept(const char* ascii);
  Position position() const { return {line_, column_}; }

private:
  const std::u32string& text_;
  size_t index_ = 0;
  int line_ = 1;
  int column_ = 1;
};

}  // namespace abnf2xml
