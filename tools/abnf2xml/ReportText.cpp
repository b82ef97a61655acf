#include "ReportText.h"

#include "AbnfSource.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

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

namespace {

struct Range {
  char32_t first, last;
};

// Every code point that does not show, as sorted and merged ranges, made
// from the Unicode 15.0 character database: General_Category Cc, Cf, Zs
// (but U+0020), Zl and Zp from UnicodeData.txt, White_Space from
// PropList.txt, Default_Ignorable_Code_Point from
// DerivedCoreProperties.txt, and U+2800 and U+FFFC. The converter's tests
// make the same union from the files themselves where they are installed
// and compare it with what the converter escapes, code point by code
// point, so a newer database shows up as a failing test, not as a
// character that slips through.
constexpr Range kNotShown[] = {
    {0x0000, 0x001F},   {0x007F, 0x00A0},   {0x00AD, 0x00AD},   {0x034F, 0x034F},   {0x0600, 0x0605},
    {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},   {0x0890, 0x0891},   {0x08E2, 0x08E2},
    {0x115F, 0x1160},   {0x1680, 0x1680},   {0x17B4, 0x17B5},   {0x180B, 0x180F},   {0x2000, 0x200F},
    {0x2028, 0x202F},   {0x205F, 0x206F},   {0x2800, 0x2800},   {0x3000, 0x3000},   {0x3164, 0x3164},
    {0xFE00, 0xFE0F},   {0xFEFF, 0xFEFF},   {0xFFA0, 0xFFA0},   {0xFFF0, 0xFFFC},   {0x110BD, 0x110BD},
    {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF},
};

}  // namespace

bool doesNotShow(char32_t c) {
  // Most text is ASCII: one comparison settles it.
  if (c < 0x7F) return c < 0x20;
  const Range* after = std::upper_bound(std::begin(kNotShown), std::end(kNotShown), c,
                                        [](char32_t value, const Range& r) { return value < r.first; });
  return after != std::begin(kNotShown) && c <= std::prev(after)->last;
}

std::string describeCharacter(char32_t c) {
  const std::string code = codePointName(c);
  if (c == U' ' || doesNotShow(c)) return code;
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
    if (doesNotShow(next.c))
      shown += "<" + codePointName(next.c) + ">";
    else
      shown.append(text, at, next.length);
    at += next.length;
  }
  return shown;
}

}  // namespace abnf2xml
