#include "platform/codeeditortext.h"

#include <QList>
#include <QStringList>
#include <array>

namespace vxa {
namespace {

const QByteArray kUtf8Bom("\xEF\xBB\xBF");

// Code page 1252 differs from Latin-1 only in 0x80-0x9F. The five bytes it
// leaves undefined there keep the control character of the same number, as
// Windows reads them, so they too come back as they were.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

char16_t fromCodePage(unsigned char byte) {
  return byte >= 0x80 && byte <= 0x9F ? kHighControls[byte - 0x80] : char16_t(byte);
}

// -1 when the character has no byte in the code page.
int toCodePage(char16_t ch) {
  if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF)) return ch;
  for (size_t i = 0; i < kHighControls.size(); ++i)
    if (kHighControls[i] == ch) return int(0x80 + i);
  return -1;
}

// The decoder's own check, without decoding: it rejects exactly what a
// decode would replace, and passes runs of ASCII many bytes at a time.
bool isValidUtf8(const QByteArray& bytes) { return bytes.isValidUtf8(); }

}  // namespace

QString encodingName(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::Utf8: return QStringLiteral("UTF-8");
    case TextEncoding::Utf8WithBom: return QStringLiteral("UTF-8 with byte-order mark");
    case TextEncoding::CodePage1252: return QStringLiteral("Windows-1252");
  }
  return QString();
}

TextEncoding detectEncoding(const QByteArray& bytes) {
  if (!isValidUtf8(bytes)) return TextEncoding::CodePage1252;
  return bytes.startsWith(kUtf8Bom) ? TextEncoding::Utf8WithBom : TextEncoding::Utf8;
}

QString decodeText(const QByteArray& bytes, TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::Utf8: return QString::fromUtf8(bytes);
    case TextEncoding::Utf8WithBom:
      return QString::fromUtf8(bytes.startsWith(kUtf8Bom) ? bytes.mid(kUtf8Bom.size()) : bytes);
    case TextEncoding::CodePage1252: {
      QString text(bytes.size(), Qt::Uninitialized);
      for (qsizetype i = 0; i < bytes.size(); ++i) text[i] = QChar(fromCodePage(static_cast<unsigned char>(bytes[i])));
      return text;
    }
  }
  return QString();
}

QString characterName(char32_t character) {
  const QString number = QStringLiteral("U+%1").arg(uint(character), 4, 16, QLatin1Char('0')).toUpper();
  const QChar::Category category = QChar::category(character);
  const bool invisible = category == QChar::Other_Control || category == QChar::Other_Format ||
                         category == QChar::Other_Surrogate || category == QChar::Other_NotAssigned ||
                         category == QChar::Other_PrivateUse || category == QChar::Separator_Line ||
                         category == QChar::Separator_Paragraph ||
                         (category == QChar::Separator_Space && character != U' ');
  if (invisible) return number;
  return u'"' + QString::fromUcs4(&character, 1) + QStringLiteral("\" (") + number + u')';
}

QString unholdableCharacters(const QString& text, TextEncoding encoding) {
  QStringList names;
  QList<char32_t> seen;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
    const QString one = text.mid(i, pair ? 2 : 1);
    if (pair) ++i;
    if (encodeText(one, encoding).refusedAt < 0) continue;
    const char32_t code = pair ? QChar::surrogateToUcs4(one[0], one[1]) : one[0].unicode();
    if (seen.contains(code)) continue;
    seen << code;
    names << characterName(code);
  }
  return names.join(QStringLiteral(", "));
}

EncodedText encodeText(const QString& text, TextEncoding encoding) {
  EncodedText out;
  if (encoding != TextEncoding::CodePage1252) {
    // A lone surrogate half is the one thing UTF-8 cannot hold.
    for (qsizetype i = 0; i < text.size(); ++i) {
      const QChar ch = text[i];
      if (ch.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        ++i;
      } else if (ch.isSurrogate()) {
        out.refusedAt = i;
        return out;
      }
    }
    out.bytes = (encoding == TextEncoding::Utf8WithBom ? kUtf8Bom : QByteArray()) + text.toUtf8();
    return out;
  }
  out.bytes.resize(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const int byte = toCodePage(text[i].unicode());
    if (byte < 0) {
      out.refusedAt = i;
      out.bytes.clear();
      return out;
    }
    out.bytes[i] = char(byte);
  }
  return out;
}

}  // namespace vxa
