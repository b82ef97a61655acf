#include "logviewer/FollowPosition.h"

#include "logviewer/LineEnds.h"

#include <algorithm>

namespace vxa::tailwick {
namespace {

// Enough for a greeting, a prompt and the echo of the longest command.
constexpr qsizetype kBeforeContentKeep = 65536;

}  // namespace

qint64 fileBytesOf(QByteArrayView terminalBytes) {
  return terminalBytes.size() - lineEndsIn(terminalBytes);
}

void FollowPosition::start(const QString& command, qint64 startOffset, bool hideUntilContent) {
  command_ = command.toUtf8();
  startOffset_ = startOffset;
  bytes_ = 0;
  inContent_ = false;
  hide_ = hideUntilContent;
  beforeContent_.clear();
}

void FollowPosition::stop() { start(QString(), -1, false); }

qsizetype FollowPosition::take(QByteArrayView piece) {
  if (inContent_) {
    bytes_ += fileBytesOf(piece);
    return 0;
  }
  if (command_.isEmpty()) return 0;
  const qsizetype earlier = beforeContent_.size();
  beforeContent_ += piece;
  const qsizetype echo = beforeContent_.lastIndexOf(command_);
  const qsizetype lineEnd = echo < 0 ? -1 : beforeContent_.indexOf('\n', echo + command_.size());
  if (lineEnd < 0) {
    if (beforeContent_.size() > kBeforeContentKeep)
      beforeContent_.remove(0, beforeContent_.size() - kBeforeContentKeep);
    return hide_ ? piece.size() : 0;
  }
  // The line end after the echo is in this piece: an echo with its line end
  // in earlier output would have been found then.
  inContent_ = true;
  bytes_ += fileBytesOf(QByteArrayView(beforeContent_).sliced(lineEnd + 1));
  beforeContent_.clear();
  return hide_ ? std::clamp<qsizetype>(lineEnd + 1 - earlier, 0, piece.size()) : 0;
}

}  // namespace vxa::tailwick
