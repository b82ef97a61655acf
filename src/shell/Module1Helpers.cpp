#include "shell/Module1Helpers.h"

#include "platform/fso.h"

#include <QStringView>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

namespace vxa {
namespace {

constexpr std::string_view kFullSpacedDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>";
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kNeutralised = "<!-- xml -->";
static_assert(qsizetype(kFullSpacedDeclaration.size() + kLineEnd.size()) == kStripXmlHeadroom);

// The declarations that get neutralised, in lower case: a common head and
// four endings. They match as QString matches without regard to case: an
// ASCII letter in either case, and for "s" also the long s (U+017F), whose
// case folding is "s". No other character folds onto one of theirs.
constexpr std::string_view kDeclarationHead = "<?xml version=\"1.0\"";
constexpr std::string_view kDeclarationEndings[] = {" encoding=\"utf-8\" ?>", " encoding=\"utf-8\"?>", " ?>", "?>"};
// Each is longer than the comment replacing it, so the text only shrinks.
static_assert(kDeclarationHead.size() + 2 > kNeutralised.size());

// The text is handled in its own units: char16_t of a QString or char of
// UTF-8. Returns how many units at p match `lower`, or -1.
template <typename Unit>
qsizetype foldedMatch(const Unit* p, const Unit* end, std::string_view lower) {
  const Unit* const start = p;
  for (const char c : lower) {
    if (p == end) return -1;
    const auto u = static_cast<std::make_unsigned_t<Unit>>(*p);
    if (u < 0x80) {
      const char folded = u >= 'A' && u <= 'Z' ? char(u - 'A' + 'a') : char(u);
      if (folded != c) return -1;
      ++p;
    } else if (c != 's') {
      return -1;
    } else if constexpr (sizeof(Unit) == 2) {
      if (u != 0x017F) return -1;
      ++p;
    } else {
      if (u != 0xC5 || end - p < 2 || static_cast<unsigned char>(p[1]) != 0xBF) return -1;
      p += 2;
    }
  }
  return p - start;
}

// The length of the declaration starting at p, or -1 when none does.
template <typename Unit>
qsizetype declarationAt(const Unit* p, const Unit* end) {
  const qsizetype head = foldedMatch(p, end, kDeclarationHead);
  if (head < 0) return -1;
  for (const std::string_view ending : kDeclarationEndings) {
    const qsizetype rest = foldedMatch(p + head, end, ending);
    if (rest >= 0) return head + rest;
  }
  return -1;
}

// Every declaration holds a "?", a rare character elsewhere: the scan jumps
// from one to the next.
const char* nextQuestionMark(const char* p, const char* end) {
  const void* found = std::memchr(p, '?', size_t(end - p));
  return found ? static_cast<const char*>(found) : end;
}
const char16_t* nextQuestionMark(const char16_t* p, const char16_t* end) {
  const qsizetype at = QStringView(p, end).indexOf(u'?');
  return at < 0 ? end : p + at;
}

template <typename Unit>
Unit* put(std::string_view ascii, Unit* out) {
  for (const char c : ascii) *out++ = Unit(c);
  return out;
}

template <typename Unit>
Unit* copyUnits(const Unit* from, const Unit* to, Unit* out) {
  if (out != from) std::memmove(out, from, size_t(to - from) * sizeof(Unit));
  return out + (to - from);
}

// Copies the text to out with every declaration replaced by the comment, in
// one pass. Out may be the text itself or lie before it: writing never
// overtakes reading.
template <typename Unit>
Unit* neutraliseDeclarations(const Unit* text, const Unit* end, Unit* out) {
  const Unit* copied = text;  // the text before this is in out
  for (const Unit* q = nextQuestionMark(text, end); q != end; q = nextQuestionMark(q + 1, end)) {
    if (q == text || q[-1] != Unit('<')) continue;
    const Unit* declaration = q - 1;
    const qsizetype length = declarationAt(declaration, end);
    if (length < 0) continue;
    out = copyUnits(copied, declaration, out);
    out = put(kNeutralised, out);
    copied = declaration + length;
    q = copied - 1;
  }
  return copyUnits(copied, end, out);
}

// Whether the bytes are well-formed UTF-8: no stray or missing continuation
// bytes, overlong forms, surrogates or values beyond U+10FFFF.
bool wellFormedUtf8(const unsigned char* p, const unsigned char* end) {
  while (p != end) {
    // Runs of ASCII go eight bytes at a time.
    for (std::uint64_t word; end - p >= 8; p += 8) {
      std::memcpy(&word, p, 8);
      if (word & 0x8080808080808080ULL) break;
    }
    if (p == end) break;
    const unsigned char lead = *p;
    if (lead < 0x80) {
      ++p;
      continue;
    }
    int continuations = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
      continuations = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      continuations = 2;
      if (lead == 0xE0) low = 0xA0;   // overlong
      if (lead == 0xED) high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      continuations = 3;
      if (lead == 0xF0) low = 0x90;   // overlong
      if (lead == 0xF4) high = 0x8F;  // beyond U+10FFFF
    } else {
      return false;
    }
    if (end - p <= continuations || p[1] < low || p[1] > high) return false;
    for (int i = 2; i <= continuations; ++i)
      if ((p[i] & 0xC0) != 0x80) return false;
    p += continuations + 1;
  }
  return true;
}

// The number of UTF-16 units that well-formed UTF-8 decodes to.
qsizetype utf16Length(const unsigned char* p, const unsigned char* end) {
  qsizetype units = 0;
  for (; p != end; ++p) {
    if ((*p & 0xC0) != 0x80) ++units;
    if (*p >= 0xF0) ++units;  // a surrogate pair
  }
  return units;
}

constexpr qsizetype kShortestPrepared = 10;  // in UTF-16 units, as QString counts

}  // namespace

QString strNormalizeFilePath(QString& strPath) {
  if (strPath.isEmpty()) return QString();
  if (strPath.back().unicode() < 20) strPath.chop(1);
  // Not trimmed: blanks around a name belong to it.
  if (fso::fileExists(strPath)) return fso::fileSystemPath(strPath);
  return strPath;
}

bool myisalphanumericField(const QString& strText) {
  if (strText.isEmpty()) return false;
  QString rest = strText;
  rest.remove(QLatin1Char('_')).remove(QLatin1Char(' '));
  // Letters are the 26 of A to Z in either case: no other character, even
  // one that upper-cases to them, counts.
  for (QChar c : rest) {
    char16_t u = c.unicode();
    bool digit = u >= '0' && u <= '9';
    bool letter = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
    if (!digit && !letter) return false;
  }
  return true;
}

QString stripBadStuffFromXML(const QString& strXML) {
  if (strXML.size() < kShortestPrepared) return QString();
  QString result(kStripXmlHeadroom + strXML.size(), Qt::Uninitialized);
  char16_t* const start = reinterpret_cast<char16_t*>(result.data());
  char16_t* out = put(kLineEnd, put(kFullSpacedDeclaration, start));
  const QStringView text(strXML);
  out = neutraliseDeclarations(text.utf16(), text.utf16() + text.size(), out);
  result.truncate(out - start);
  return result;
}

qsizetype stripBadStuffFromXMLInPlace(char* buffer, qsizetype size) {
  const char* text = buffer + kStripXmlHeadroom;
  const char* const end = text + size;
  // Decoding drops a byte order mark at the start.
  if (size >= 3 && std::memcmp(text, "\xEF\xBB\xBF", 3) == 0) text += 3;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  const auto* bytesEnd = reinterpret_cast<const unsigned char*>(end);
  if (!wellFormedUtf8(bytes, bytesEnd)) return -1;
  // A UTF-8 character takes at most 4 bytes: only a short text needs counting.
  if (end - text < 4 * kShortestPrepared && utf16Length(bytes, bytesEnd) < kShortestPrepared) return 0;
  char* out = put(kLineEnd, put(kFullSpacedDeclaration, buffer));
  return neutraliseDeclarations(text, end, out) - buffer;
}

}  // namespace vxa
