#include "logviewer/FollowPosition.h"

namespace vxa::tailwick {
namespace {

// Enough for a greeting, a prompt and the echo of the longest command.
constexpr qsizetype kBeforeContentKeep = 65536;

}  // namespace

qint64 fileBytesOf(QStringView terminalText) {
  qint64 bytes = 0;
  for (const QChar c : terminalText) {
    const char16_t u = c.unicode();
    // A surrogate counts 2, so a pair makes the 4 bytes of its character.
    if (u < 0x80) bytes += u == u'\n' ? 0 : 1;
    else if (u < 0x800 || (u >= 0xD800 && u < 0xE000)) bytes += 2;
    else bytes += u == 0xFFFD ? 1 : 3;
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
