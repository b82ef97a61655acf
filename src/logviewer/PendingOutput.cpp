#include "logviewer/PendingOutput.h"

#include "logviewer/LineEnds.h"

#include <algorithm>
#include <cstring>

namespace vxa::tailwick {
namespace {

bool continuesCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// A UTF-8 character has at most three bytes after its first.
constexpr qsizetype kLongestContinuation = 3;

// Where the newest `characters` characters of the pane begin in `bytes`, or
// 0 when it holds fewer. A character is counted at its first byte; a CR is
// not (the pane joins it to the LF after it), nor is the second half of a
// surrogate pair, so at least that many characters follow.
qsizetype startOfNewest(const QByteArray& bytes, qsizetype characters) {
  for (qsizetype at = bytes.size(); at > 0;) {
    const char byte = bytes.at(--at);
    if (!continuesCharacter(byte) && byte != '\r' && --characters == 0) return at;
  }
  return 0;
}

}  // namespace

void PendingOutput::append(QByteArrayView bytes) {
  bytes_.append(bytes);
  // Trimmed only once it holds twice the keep, so each byte is moved at most
  // once more on its way.
  if (bytes_.size() > 2 * kPendingKeep) passOver(bytes_.size() - kPendingKeep);
}

void PendingOutput::passOver(qsizetype count) {
  const qsizetype stop = std::min(bytes_.size(), count + kLongestContinuation);
  while (count < stop && continuesCharacter(bytes_.at(count))) ++count;
  passedOver_.any = true;
  passedOver_.lineEnds += lineEndsIn(QByteArrayView(bytes_).first(count));
  // Moved down in the same storage: removing from the front would leave
  // the room before the bytes, and the next appends would move or allocate
  // the whole backlog again.
  const qsizetype kept = bytes_.size() - count;
  std::memmove(bytes_.data(), bytes_.constData() + count, size_t(kept));
  bytes_.truncate(kept);
}

ReceivedText PendingOutput::take() {
  if (const qsizetype start = startOfNewest(bytes_, kPaneFill); start > 0) passOver(start);
  // A character begun before the gap does not go on after it.
  if (passedOver_.any) decoder_.resetState();
  ReceivedText taken{decoder_.decode(bytes_), passedOver_};
  // Emptied, not freed: a flood refills it at once, and fresh memory costs a
  // page fault for every page.
  bytes_.resize(0);
  passedOver_ = {};
  return taken;
}

void PendingOutput::clear() {
  bytes_.clear();
  passedOver_ = {};
  decoder_.resetState();
}

}  // namespace vxa::tailwick
