#include "platform/remotenames.h"

namespace vxa {
namespace {

// Byte 0x80..0xFF is held as U+DC80..U+DCFF.
constexpr char16_t kEscapedByteBase = 0xDC00;

// A lone low surrogate of the escape range; the low half of a pair is a
// character of its own.
bool isEscapedByte(const QString& name, qsizetype i) {
  const char16_t c = name.at(i).unicode();
  return c >= 0xDC80 && c <= 0xDCFF && !(i > 0 && name.at(i - 1).isHighSurrogate());
}

// The length of the valid UTF-8 sequence at i, 0 when none starts there.
qsizetype validSequenceAt(const QByteArray& bytes, qsizetype i) {
  const auto byte = [&](qsizetype k) { return static_cast<unsigned char>(bytes.at(k)); };
  const unsigned char lead = byte(i);
  if (lead < 0x80) return 1;
  qsizetype length = 0;
  unsigned char low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    return 0;
  }
  if (i + length > bytes.size()) return 0;
  if (byte(i + 1) < low || byte(i + 1) > high) return 0;
  for (qsizetype k = 2; k < length; ++k)
    if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
  return length;
}

QString escapeOf(unsigned byte) {
  return QStringLiteral("\\x") + QString::number(byte, 16).toUpper().rightJustified(2, u'0');
}

// The value of a hexadecimal digit, -1 for any other character.
int hexValue(QChar c) {
  const char16_t u = c.unicode();
  if (u >= u'0' && u <= u'9') return u - u'0';
  if (u >= u'a' && u <= u'f') return u - u'a' + 10;
  if (u >= u'A' && u <= u'F') return u - u'A' + 10;
  return -1;
}

}  // namespace

QString remoteNameFromBytes(const QByteArray& bytes) {
  QString name;
  name.reserve(bytes.size());
  qsizetype i = 0;
  while (i < bytes.size()) {
    qsizetype run = i;
    while (run < bytes.size()) {
      const qsizetype length = validSequenceAt(bytes, run);
      if (length == 0) break;
      run += length;
    }
    if (run > i) name += QString::fromUtf8(bytes.constData() + i, run - i);
    if (run < bytes.size()) name += QChar(char16_t(kEscapedByteBase + static_cast<unsigned char>(bytes.at(run))));
    i = run + 1;
  }
  return name;
}

QByteArray remoteNameBytes(const QString& name) {
  QByteArray bytes;
  bytes.reserve(name.size());
  qsizetype from = 0;
  for (qsizetype i = 0; i <= name.size(); ++i) {
    if (i < name.size() && !isEscapedByte(name, i)) continue;
    bytes += QStringView(name).mid(from, i - from).toUtf8();
    if (i < name.size()) bytes += char(name.at(i).unicode() - kEscapedByteBase);
    from = i + 1;
  }
  return bytes;
}

QString shownRemoteName(const QString& name) {
  QString shown;
  shown.reserve(name.size());
  for (qsizetype i = 0; i < name.size(); ++i) {
    const QChar c = name.at(i);
    if (isEscapedByte(name, i))
      shown += escapeOf(c.unicode() - kEscapedByteBase);
    else if (c.unicode() < 0x20 || c.unicode() == 0x7F)
      shown += escapeOf(c.unicode());
    else if (c == u'\\')
      shown += QStringLiteral("\\\\");
    else
      shown += c;
  }
  return shown;
}

QString remoteNameFromShown(const QString& shown) {
  // Bytes are gathered whole, so escapes that together spell valid UTF-8
  // come back as its characters, as a name the server sent would.
  QByteArray bytes;
  bytes.reserve(shown.size());
  qsizetype from = 0;
  const auto flush = [&](qsizetype to) { bytes += remoteNameBytes(shown.mid(from, to - from)); };
  for (qsizetype i = 0; i < shown.size(); ++i) {
    if (shown.at(i) != u'\\') continue;
    if (i + 1 < shown.size() && shown.at(i + 1) == u'\\') {
      flush(i);
      bytes += '\\';
      ++i;
      from = i + 1;
      continue;
    }
    // "\xHH": exactly two hexadecimal digits follow.
    if (i + 3 >= shown.size() || shown.at(i + 1) != u'x') continue;
    const int high = hexValue(shown.at(i + 2)), low = hexValue(shown.at(i + 3));
    if (high < 0 || low < 0) continue;
    flush(i);
    bytes += char(high * 16 + low);
    i += 3;
    from = i + 1;
  }
  flush(shown.size());
  return remoteNameFromBytes(bytes);
}

bool remoteNameShowsFaithfully(const QString& name) { return shownRemoteName(name) == name; }

}  // namespace vxa
