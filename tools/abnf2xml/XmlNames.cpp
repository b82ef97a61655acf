#include "XmlNames.h"

#include "AbnfSource.h"

#include <cstdio>

namespace abnf2xml {

bool isXmlNameStartChar(char32_t c) {
  return c == U':' || c == U'_' || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') ||
         (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) ||
         (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) ||
         (c >= 0x2070 && c <= 0x218F) || (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) ||
         (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool isXmlNameChar(char32_t c) {
  return isXmlNameStartChar(c) || c == U'-' || c == U'.' || (c >= U'0' && c <= U'9') || c == 0xB7 ||
         (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

char32_t firstNonNameChar(const std::u32string& text) {
  for (const char32_t c : text)
    if (!isXmlNameChar(c)) return c;
  return 0;
}

std::string codePointName(char32_t c) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
  return code;
}

std::string quotedCharacter(char32_t c) {
  std::string quoted(1, '\'');
  quoted += utf8(c);
  quoted += '\'';
  return quoted;
}

std::string describeCharacter(char32_t c) {
  const std::string code = codePointName(c);
  if (c <= 0x20 || c == 0x7F || c == 0x85 || c == 0xA0 || c == 0x2028 || c == 0x2029) return code;
  return quotedCharacter(c) + " (" + code + ")";
}

}  // namespace abnf2xml
