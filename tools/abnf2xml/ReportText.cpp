#include "ReportText.h"

#include "AbnfSource.h"

#include <cstdio>

namespace abnf2xml {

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

bool isInvisibleFormatting(char32_t c) {
  return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
         (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF;
}

bool isNamedByCodePoint(char32_t c) {
  // Controls, C0 and C1.
  if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return true;
  // Blanks that look like the space, and the line and paragraph separators.
  if (c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F || c == 0x205F || c == 0x3000 ||
      c == 0x2028 || c == 0x2029)
    return true;
  if (isInvisibleFormatting(c)) return true;
  // Characters that draw nothing: the soft hyphen, the Mongolian vowel
  // separator, the zero-width space, the word joiner and the invisible
  // operators, the deprecated format characters, the interlinear
  // annotation marks and the tags.
  return c == 0xAD || c == 0x180E || c == 0x200B || (c >= 0x2060 && c <= 0x2064) || (c >= 0x206A && c <= 0x206F) ||
         (c >= 0xFFF9 && c <= 0xFFFB) || c == 0xE0001 || (c >= 0xE0020 && c <= 0xE007F);
}

std::string describeCharacter(char32_t c) {
  const std::string code = codePointName(c);
  if (c == U' ' || isNamedByCodePoint(c)) return code;
  return quotedCharacter(c) + " (" + code + ")";
}

std::string readableInReport(const std::string& text) {
  std::string shown;
  shown.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    const Utf8Character next = utf8CharacterAt(text, at);
    if (next.length == 0) {
      shown += text[at++];
      continue;
    }
    if (isNamedByCodePoint(next.c))
      shown += "<" + codePointName(next.c) + ">";
    else
      shown.append(text, at, next.length);
    at += next.length;
  }
  return shown;
}

}  // namespace abnf2xml
