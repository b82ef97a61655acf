#include "AbnfSource.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace abnf2xml {
namespace {

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

// Where a byte offset lies, counting lines and characters (of UTF-8 text as
// far as it is valid, or one byte a character); used to place a decoding
// fault.
Position positionOfByte(const std::string& bytes, size_t offset, bool oneByteEach = false) {
  Position at;
  for (size_t i = 0; i < offset && i < bytes.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c == '\n' || (c == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n'))) {
      ++at.line;
      at.column = 1;
    } else if (c != '\r' && (oneByteEach || (c & 0xC0) != 0x80)) {
      ++at.column;
    }
  }
  return at;
}

// The encoding name of "#ABNF 1.0 NAME;" at the start, "" without one. Only
// ASCII is read here, so any encoding the header may name is found.
struct DeclaredEncoding {
  std::string name;
  size_t offset = 0;
};
DeclaredEncoding declaredEncoding(const std::string& bytes) {
  size_t i = 0;
  while (i < bytes.size() && std::isspace(static_cast<unsigned char>(bytes[i]))) ++i;
  if (bytes.compare(i, 5, "#ABNF") != 0) return {};
  const size_t end = bytes.find(';', i);
  const size_t lineEnd = bytes.find_first_of("\r\n", i);
  if (end == std::string::npos || (lineEnd != std::string::npos && lineEnd < end)) return {};
  // "#ABNF", the version, then the optional name.
  size_t p = i + 5;
  auto skipBlanks = [&] {
    while (p < end && (bytes[p] == ' ' || bytes[p] == '\t')) ++p;
  };
  auto word = [&] {
    skipBlanks();
    const size_t from = p;
    while (p < end && bytes[p] != ' ' && bytes[p] != '\t') ++p;
    return std::pair{bytes.substr(from, p - from), from};
  };
  word();  // the version: checked by the parser
  const auto [name, at] = word();
  return {name, at};
}

bool allowedInXml(char32_t c) {
  if (c == 0x9 || c == 0xA || c == 0xD) return true;
  if (c < 0x20) return false;
  if (c >= 0xD800 && c <= 0xDFFF) return false;
  return c != 0xFFFE && c != 0xFFFF && c <= 0x10FFFF;
}

std::string codePointName(char32_t c) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
  return name;
}

std::u32string decodeUtf8(const std::string& bytes) {
  std::u32string text;
  text.reserve(bytes.size());
  size_t i = 0;
  while (i < bytes.size()) {
    const unsigned char lead = static_cast<unsigned char>(bytes[i]);
    int extra = 0;
    char32_t c = 0;
    if (lead < 0x80) {
      c = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      extra = 1;
      c = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2;
      c = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3;
      c = lead & 0x07;
    } else {
      throw AbnfError(positionOfByte(bytes, i), "the text is not valid UTF-8");
    }
    for (int k = 1; k <= extra; ++k) {
      if (i + k >= bytes.size()) throw AbnfError(positionOfByte(bytes, i), "the text is not valid UTF-8");
      const unsigned char next = static_cast<unsigned char>(bytes[i + k]);
      if ((next & 0xC0) != 0x80) throw AbnfError(positionOfByte(bytes, i), "the text is not valid UTF-8");
      c = (c << 6) | (next & 0x3F);
    }
    // Overlong forms would let one character be spelled several ways.
    static const char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    if (c < kSmallest[extra]) throw AbnfError(positionOfByte(bytes, i), "the text is not valid UTF-8");
    if (!allowedInXml(c))
      throw AbnfError(positionOfByte(bytes, i), "the character " + codePointName(c) + " is not allowed in a grammar");
    text.push_back(c);
    i += static_cast<size_t>(extra) + 1;
  }
  return text;
}

std::u32string decodeLatin1(const std::string& bytes) {
  std::u32string text;
  text.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i) {
    const char32_t c = static_cast<unsigned char>(bytes[i]);
    if (!allowedInXml(c))
      throw AbnfError(positionOfByte(bytes, i, true),
                      "the character " + codePointName(c) + " is not allowed in a grammar");
    text.push_back(c);
  }
  return text;
}

}  // namespace

std::u32string decodeSource(const std::string& file) {
  const bool bom = file.compare(0, 3, "\xEF\xBB\xBF") == 0;
  const std::string bytes = bom ? file.substr(3) : file;
  const DeclaredEncoding declared = declaredEncoding(bytes);
  const std::string name = lower(declared.name);
  if (name.empty() || name == "utf-8" || name == "utf8" || name == "us-ascii" || name == "ascii")
    return decodeUtf8(bytes);
  if (!bom && (name == "iso-8859-1" || name == "iso8859-1" || name == "latin1" || name == "latin-1"))
    return decodeLatin1(bytes);
  throw AbnfError(positionOfByte(bytes, declared.offset), "the character encoding '" + declared.name +
                                                             "' is not supported (use UTF-8 or ISO-8859-1)");
}

std::string utf8(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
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
  out.reserve(text.size());
  for (char32_t c : text) out += utf8(c);
  return out;
}

bool Cursor::lookingAt(const char* ascii) const {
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
  for (size_t k = 0; ascii[k]; ++k) take();
  return true;
}

}  // namespace abnf2xml
