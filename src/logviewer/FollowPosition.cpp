#include "logviewer/FollowPosition.h"

namespace vxa::tailwick {
namespace {

// Enough for a greeting, a prompt and the echo of the longest command.
constexpr qsizetype kBeforeContentKeep = 65536;

}  // namespace

qint64 fileBytesOf(QStringView terminalText) {
  qint64 bytes = 0;
  // Branch-free, so the compiler can take many characters at a time: one
  // byte each, one more from U+0080 and another from U+0800; a surrogate
  // counts 2, so a pair makes the 4 bytes of its character.
  for (const QChar c : terminalText) {
    const char16_t u = c.unicode();
    bytes += 1 + (u >= 0x80) + (u >= 0x800) - (u >= 0xD800 && u < 0xE000) - (u == u'\n') - 2 * (u == 0xFFFD);
  }
  return bytes;
}

void FollowPosition::start(const QString& command, qint64 startOffset, bool hideUntilContent) {
  command_ = command;
  startOffset_ = startOffset;
  bytes_ = 0;
  inContent_ = false;
  hide_ = hideUntilContent;
  beforeContent_.clear();
}

void FollowPosition::stop() { start(QString(), -1, false); }

QString FollowPosition::take(const QString& piece) {
  if (inContent_) {
    bytes_ += fileBytesOf(piece);
    return piece;
  }
  if (command_.isEmpty()) return piece;
  beforeContent_ += piece;
  const qsizetype echo = beforeContent_.lastIndexOf(command_);
  const qsizetype lineEnd = echo < 0 ? -1 : beforeContent_.indexOf(QLatin1Char('\n'), echo + command_.size());
  if (lineEnd < 0) {
    if (beforeContent_.size() > kBeforeContentKeep) beforeContent_ = beforeContent_.right(kBeforeContentKeep);
    return hide_ ? QString() : piece;
  }
  inContent_ = true;
  const QString content = beforeContent_.mid(lineEnd + 1);
  beforeContent_.clear();
  bytes_ += fileBytesOf(content);
  return hide_ ? content : piece;
}

}  // namespace vxa::tailwick
