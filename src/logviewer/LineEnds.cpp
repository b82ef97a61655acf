#include "logviewer/LineEnds.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace vxa::tailwick {

qint64 lineEndsIn(QByteArrayView bytes) {
  constexpr std::uint64_t kEveryByte = 0x0101010101010101ULL;
  constexpr std::uint64_t kLowBits = 0x7F * kEveryByte;
  const char* at = bytes.data();
  const char* const end = at + bytes.size();
  qint64 count = 0;
  for (; end - at >= 8; at += 8) {
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    // A byte of `word` that is LF becomes 0; the top bit of each byte of
    // `zero` is then set exactly for those bytes (no carry crosses a byte).
    // The multiplication adds the eight flags up in the top byte.
    const std::uint64_t x = word ^ ('\n' * kEveryByte);
    const std::uint64_t zero = ~(((x & kLowBits) + kLowBits) | x | kLowBits);
    count += static_cast<qint64>(((zero >> 7) * kEveryByte) >> 56);
  }
  return count + std::count(at, end, '\n');
}

QByteArray lineEndBytes(TerminalLineEnd form) {
  switch (form) {
    case TerminalLineEnd::Lf: return QByteArrayLiteral("\n");
    case TerminalLineEnd::Cr: return QByteArrayLiteral("\r");
    case TerminalLineEnd::CrLf: break;
  }
  return QByteArrayLiteral("\r\n");
}

}  // namespace vxa::tailwick
