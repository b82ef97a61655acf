/*
 * Turns a grammar file's bytes into characters and tracks where each character lies. decodeSource
 * picks the encoding from a byte-order mark first, then from the name in the "#ABNF 1.0 NAME;"
 * header, and defaults to UTF-8. Each decoder passes every character through append, which rejects
 * any character XML cannot hold. A fault is thrown at the line and column just past the last
 * character decoded, counted by advancePosition. Cursor::take counts lines and columns by the same
 * rule.
 */
#include "AbnfSource.h"

#include "ReportText.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace abnf2xml {
namespace {

// Lowers ASCII letters byte by byte, so "UTF-8" and "utf-8" compare equal as encoding names.
std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

// Where the character at index lies, counting lines and columns the way
// the cursor does; used to place a decoding fault after the characters
// decoded so far.
Position positionAt(const std::u32string& text, size_t index) {
  // Walks the text from its start, so the cost grows with the index; it runs only when a fault is
  // thrown.
  Position at;
  advancePosition(at, text, 0, index);
  return at;
}

// The place reported is where the next decoded character would have gone.
[[noreturn]] void failAfter(const std::u32string& decoded, const std::string& message) {
  throw AbnfError(positionAt(decoded, decoded.size()), message);
}

// The encoding name of "#ABNF 1.0 NAME;" at the start, "" without one. Only
// ASCII is read here, so any encoding the header may name is found; the
// parser checks the header's form once the text is decoded.
struct DeclaredEncoding {
  std::string name;
  size_t offset = 0;
};
DeclaredEncoding declaredEncoding(const std::string& bytes) {
  // Needs exactly one blank after "1.0": "#ABNF 1.0 utf-8;" gives name "utf-8" at offset 10, while
  // "#ABNF 1.0;" gives no name. The ';' is not checked here.
  if (bytes.compare(0, 10, "#ABNF 1.0 ") != 0) return {};
  size_t end = 10;
  while (end < bytes.size() && (std::isalnum(static_cast<unsigned char>(bytes[end])) || bytes[end] == '-' ||
                                bytes[end] == '_' || bytes[end] == '.' || bytes[end] == ':'))
    ++end;
  return {bytes.substr(10, end - 10), 10};
}

// Accepts tab, LF, CR and everything from 0x20 up to 0x10FFFF, except surrogates, 0xFFFE and
// 0xFFFF.
bool allowedInXml(char32_t c) {
  if (c == 0x9 || c == 0xA || c == 0xD) return true;
  if (c < 0x20) return false;
  if (c >= 0xD800 && c <= 0xDFFF) return false;
  return c != 0xFFFE && c != 0xFFFF && c <= 0x10FFFF;
}

void append(std::u32string& text, char32_t c) {
  if (!allowedInXml(c)) failAfter(text, "the character " + codePointName(c) + " is not allowed in a grammar");
  text.push_back(c);
}

std::u32string decodeUtf8(const std::string& bytes) {
  std::u32string text;
  text.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size();) {
    const Utf8Character next = utf8CharacterAt(bytes, i);
    // An encoded surrogate such as ED A0 80 (0xD800) passes utf8CharacterAt; append then rejects
    // it.
    if (next.length == 0) failAfter(text, "the text is not valid UTF-8");
    append(text, next.c);
    i += next.length;
  }
  return text;
}

// One byte a character: ISO-8859-1 maps every byte, US-ASCII only the
// lower half.
std::u32string decodeSingleByte(const std::string& bytes, bool asciiOnly) {
  std::u32string text;
  text.reserve(bytes.size());
  for (const char byte : bytes) {
    const char32_t c = static_cast<unsigned char>(byte);
    if (asciiOnly && c > 0x7F) {
      char hex[8];
      // A byte above 0x7F prints as four characters, such as "0x80", which fit the buffer with its
      // terminator.
      std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned>(c));
      failAfter(text, std::string("the byte ") + hex + " is not a US-ASCII character");
    }
    append(text, c);
  }
  return text;
}

std::u32string decodeUtf16(const std::string& bytes, bool bigEndian) {
  std::u32string text;
  text.reserve(bytes.size() / 2);
  // Joins two bytes in the chosen order: 00 41 read big-endian gives 0x0041.
  auto unit = [&](size_t i) -> char32_t {
    const auto hi = static_cast<unsigned char>(bytes[bigEndian ? i : i + 1]);
    const auto lo = static_cast<unsigned char>(bytes[bigEndian ? i + 1 : i]);
    return char32_t(hi << 8 | lo);
  };
  size_t i = 0;
  while (i < bytes.size()) {
    // An odd byte count leaves half a unit at the end.
    if (i + 1 >= bytes.size()) failAfter(text, "the text is not valid UTF-16: it ends inside a character");
    char32_t c = unit(i);
    i += 2;
    if (c >= 0xDC00 && c <= 0xDFFF) failAfter(text, "the text is not valid UTF-16: a lone low surrogate");
    if (c >= 0xD800 && c <= 0xDBFF) {
      // A high surrogate at the very end reads 0 as its partner, which then fails the range check.
      const char32_t low = i + 1 < bytes.size() ? unit(i) : 0;
      if (low < 0xDC00 || low > 0xDFFF) failAfter(text, "the text is not valid UTF-16: a lone high surrogate");
      // For D83D DE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
      i += 2;
    }
    append(text, c);
  }
  return text;
}

bool isUtf8Name(const std::string& name) { return name == "utf-8" || name == "utf8"; }
// A generic name, or the suffix matching the mark's byte order, agrees; "utf-16le" under a
// big-endian mark does not.
bool isUtf16Name(const std::string& name, bool bigEndian) {
  return name == "utf-16" || name == "utf16" || name == (bigEndian ? "utf-16be" : "utf-16le");
}

}  // namespace

std::u32string decodeSource(const std::string& file) {
  // A byte-order mark settles the encoding; the header may only agree.
  const bool utf8Bom = file.compare(0, 3, "\xEF\xBB\xBF") == 0;
  const bool utf16Be = file.compare(0, 2, "\xFE\xFF") == 0;
  const bool utf16Le = file.compare(0, 2, "\xFF\xFE") == 0;
  if (utf16Be || utf16Le) {
    // Positions count from the first character after the mark.
    std::u32string text = decodeUtf16(file.substr(2), utf16Be);
    std::string ascii;
    // The header must lie within the first 64 characters; copying stops at the first non-ASCII
    // one.
    for (size_t i = 0; i < text.size() && i < 64 && text[i] < 0x80; ++i) ascii += char(text[i]);
    const DeclaredEncoding declared = declaredEncoding(ascii);
    const std::string name = lower(declared.name);
    if (!name.empty() && !isUtf16Name(name, utf16Be))
      throw AbnfError(positionAt(text, declared.offset), "the header names the encoding '" + declared.name +
                                                             "' but the file starts with a UTF-16 byte-order mark");
    return text;
  }
  const std::string bytes = utf8Bom ? file.substr(3) : file;
  // '#' beside a NUL byte is how a UTF-16 header looks when the file has no mark.
  if (bytes.size() >= 2 && ((bytes[0] == '#' && bytes[1] == '\0') || (bytes[0] == '\0' && bytes[1] == '#')))
    throw AbnfError({}, "a UTF-16 grammar must start with its byte-order mark");
  const DeclaredEncoding declared = declaredEncoding(bytes);
  const std::string name = lower(declared.name);
  const Position nameAt{1, int(declared.offset) + 1};
  // An empty name covers both a missing header and a header that names no encoding.
  if (name.empty() || isUtf8Name(name)) return decodeUtf8(bytes);
  if (utf8Bom)
    throw AbnfError(nameAt, "the header names the encoding '" + declared.name +
                                "' but the file starts with a UTF-8 byte-order mark");
  if (name == "iso-8859-1" || name == "iso8859-1" || name == "iso_8859-1" || name == "latin1" || name == "latin-1")
    return decodeSingleByte(bytes, false);
  if (name == "us-ascii" || name == "ascii") return decodeSingleByte(bytes, true);
  if (isUtf16Name(name, true) || isUtf16Name(name, false))
    throw AbnfError(nameAt, "a UTF-16 grammar must start with its byte-order mark");
  throw AbnfError(nameAt, "the character encoding '" + declared.name +
                              "' cannot be decoded (use UTF-8, UTF-16, ISO-8859-1 or US-ASCII)");
}

std::string utf8(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    // U+00E9 becomes 0xC0|3 = C3, then 0x80|0x29 = A9.
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xF0 | (c >> 18));
    out += char(0x80 | ((c >> 12) & 0x3F));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
  return out;
}

std::string utf8(const std::u32string& text) {
  std::string out;
  // One byte per character is a lower bound, so reserving text.size() only saves the first
  // reallocations.
  out.reserve(text.size());
  for (char32_t c : text) out += utf8(c);
  return out;
}

void advancePosition(Position& at, const std::u32string& text, size_t from, size_t to) {
  for (size_t i = from; i < to && i < text.size(); ++i) {
    const char32_t c = text[i];
    // A CR followed by LF adds nothing; the LF then ends the line.
    if (c == U'\n' || (c == U'\r' && (i + 1 >= text.size() || text[i + 1] != U'\n'))) {
      ++at.line;
      at.column = 1;
    } else if (c != U'\r') {
      ++at.column;
    }
  }
}

bool Cursor::lookingAt(const char* ascii) const {
  // Past the end, peek gives 0, which never equals a character of the C string, so a match cut
  // short fails.
  for (size_t k = 0; ascii[k]; ++k)
    if (peek(k) != static_cast<unsigned char>(ascii[k])) return false;
  return true;
}

char32_t Cursor::take() {
  if (atEnd()) return U'\0';
  const char32_t c = text_[index_++];
  // CR LF is one line end; a lone CR ends a line too.
  if (c == U'\n' || (c == U'\r' && peek() != U'\n')) {
    ++line_;
    column_ = 1;
  } else if (c != U'\r') {
    ++column_;
  }
  return c;
}

bool Cursor::accept(const char* ascii) {
  if (!lookingAt(ascii)) return false;
  // Goes through take so that the line and column follow each accepted character.
  for (size_t k = 0; ascii[k]; ++k) take();
  return true;
}

}  // namespace abnf2xml
