#pragma once
// The SFTP wire format for the requests libssh 0.10 cannot send without
// waiting for each answer: packet types, and the big-endian numbers and
// length-prefixed strings their bodies are made of.
#include <QByteArray>
#include <QList>
#include <QtGlobal>

namespace vxa {
struct SftpEntry;
}

namespace vxa::sftppacket {

constexpr quint8 kOpen = 3;
constexpr quint8 kClose = 4;
constexpr quint8 kLstat = 7;
constexpr quint8 kRead = 5;
constexpr quint8 kWrite = 6;
constexpr quint8 kFstat = 8;
constexpr quint8 kOpendir = 11;
constexpr quint8 kReaddir = 12;
constexpr quint8 kRealpath = 16;
constexpr quint8 kStat = 17;
constexpr quint8 kExtended = 200;
constexpr quint8 kStatus = 101;
constexpr quint8 kExtendedReply = 201;
constexpr quint8 kHandle = 102;
constexpr quint8 kData = 103;
constexpr quint8 kName = 104;
constexpr quint8 kAttrs = 105;

// The names of a listing's reply (name, long name, attributes) appended as
// entries; false when the reply does not parse.
bool namesInto(const QByteArray& body, QList<SftpEntry>& entries);
// The attributes of an attributes reply; false when the body does not parse.
bool attributesFrom(const QByteArray& body, SftpEntry& entry);

constexpr quint32 kOpenForReading = 0x01;
constexpr quint32 kAttrSize = 0x01;
constexpr quint32 kAttrOwner = 0x02;
constexpr quint32 kAttrPermissions = 0x04;
constexpr quint32 kAttrTimes = 0x08;
constexpr quint32 kAttrExtended = 0x80000000;

inline void appendU32(QByteArray& bytes, quint32 value) {
  for (int shift : {24, 16, 8, 0}) bytes.append(char((value >> shift) & 0xFF));
}

inline void appendString(QByteArray& bytes, const QByteArray& text) {
  appendU32(bytes, quint32(text.size()));
  bytes.append(text);
}

inline void appendU64(QByteArray& bytes, quint64 value) {
  appendU32(bytes, quint32(value >> 32));
  appendU32(bytes, quint32(value & 0xFFFFFFFFu));
}

inline quint32 u32At(const QByteArray& bytes, qsizetype at) {
  quint32 value = 0;
  for (int i = 0; i < 4; ++i) value = (value << 8) | quint8(bytes.at(at + i));
  return value;
}

inline quint64 u64At(const QByteArray& bytes, qsizetype at) {
  return (quint64(u32At(bytes, at)) << 32) | u32At(bytes, at + 4);
}

// The length-prefixed string at `at`, or nothing when the body is too short
// to hold it (a reply that does not parse).
inline bool stringAt(const QByteArray& bytes, qsizetype at, QByteArray& text) {
  if (at + 4 > bytes.size()) return false;
  const quint32 length = u32At(bytes, at);
  if (at + 4 + qsizetype(length) > bytes.size()) return false;
  text = bytes.mid(at + 4, length);
  return true;
}

// Reads a reply body front to back; a read past its end clears ok and
// gives zeros, so a parser checks ok once at the end.
class BodyReader {
public:
  explicit BodyReader(const QByteArray& body, qsizetype at = 0) : body_(body), at_(at) {}
  bool ok() const { return ok_; }
  quint32 u32() {
    if (!has(4)) return 0;
    const quint32 value = u32At(body_, at_);
    at_ += 4;
    return value;
  }
  quint64 u64() {
    if (!has(8)) return 0;
    const quint64 value = u64At(body_, at_);
    at_ += 8;
    return value;
  }
  QByteArray string() {
    QByteArray text;
    if (!ok_ || !stringAt(body_, at_, text)) {
      ok_ = false;
      return {};
    }
    at_ += 4 + text.size();
    return text;
  }

private:
  bool has(qsizetype n) {
    ok_ = ok_ && at_ + n <= body_.size();
    return ok_;
  }
  const QByteArray& body_;
  qsizetype at_;
  bool ok_ = true;
};

}  // namespace vxa::sftppacket
