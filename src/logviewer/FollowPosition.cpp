#include "logviewer/FollowPosition.h"

#include "logviewer/LineEnds.h"

#include <utility>

namespace vxa::tailwick {
namespace {

// Enough for a greeting, a prompt and the echo of the longest command.
constexpr qsizetype kBeforeContentKeep = 65536;

}  // namespace

qint64 fileBytesOf(QByteArrayView terminalBytes) {
  return terminalBytes.size() - lineEndsIn(terminalBytes);
}

void FollowPosition::start(const QString& command, const FollowStart& from, bool hideUntilContent) {
  command_ = command.toUtf8();
  startOffset_ = from.offset;
  identity_ = from.identity;
  bytes_ = 0;
  lastByte_ = 0;
  inContent_ = false;
  hide_ = hideUntilContent;
  awaitingVerdict_ = false;
  outcome_.reset();
  beforeContent_.clear();
}

void FollowPosition::resume(const QString& command, const ResumePoint& point) {
  const char lastByte = point.afterLineEnd ? '\n' : lastByte_;
  start(command, {point.offset, point.identity}, true);
  // Until the verdict says otherwise, the next outage resumes from here too.
  lastByte_ = lastByte;
  awaitingVerdict_ = true;
}

void FollowPosition::stop() { start(QString(), {}, false); }

ResumePoint FollowPosition::resumePoint() const {
  return {startOffset_ + bytes_, identity_.value_or(FileIdentity{}), lastByte_ == '\n'};
}

std::optional<ResumeOutcome> FollowPosition::takeOutcome() { return std::exchange(outcome_, std::nullopt); }

void FollowPosition::count(QByteArrayView content) {
  bytes_ += fileBytesOf(content);
  if (!content.isEmpty()) lastByte_ = content.back();
}

std::optional<qsizetype> FollowPosition::contentStart() {
  const qsizetype echo = beforeContent_.lastIndexOf(command_);
  const qsizetype lineEnd = echo < 0 ? -1 : beforeContent_.indexOf('\n', echo + command_.size());
  if (lineEnd < 0) return std::nullopt;
  if (!awaitingVerdict_) return lineEnd + 1;
  const qsizetype verdictEnd = beforeContent_.indexOf('\n', lineEnd + 1);
  if (verdictEnd < 0) return std::nullopt;
  awaitingVerdict_ = false;
  const std::optional<ResumeVerdict> verdict =
      resumeVerdictFromLine(QByteArrayView(beforeContent_).sliced(lineEnd + 1, verdictEnd - lineEnd - 1));
  if (!verdict) {
    // Whatever came instead is shown; no position is claimed for it.
    outcome_ = ResumeOutcome::Unknown;
    startOffset_ = -1;
    return lineEnd + 1;
  }
  if (verdict->sameFile) {
    outcome_ = ResumeOutcome::SameFile;
  } else {
    outcome_ = ResumeOutcome::NewFile;
    identity_ = verdict->identity;
    // Without the new file's identity a later outage cannot check it.
    startOffset_ = identity_ ? 0 : -1;
    lastByte_ = 0;
  }
  return verdictEnd + 1;
}

QByteArrayView FollowPosition::take(QByteArrayView piece) {
  if (inContent_) {
    count(piece);
    return piece;
  }
  if (command_.isEmpty()) return piece;
  beforeContent_ += piece;
  const std::optional<qsizetype> content = contentStart();
  if (!content) {
    if (beforeContent_.size() > kBeforeContentKeep)
      beforeContent_.remove(0, beforeContent_.size() - kBeforeContentKeep);
    return hide_ ? QByteArrayView() : piece;
  }
  inContent_ = true;
  count(QByteArrayView(beforeContent_).sliced(*content));
  if (!hide_) {
    beforeContent_.clear();
    return piece;
  }
  // What was held back of the content comes now, with the rest of this piece.
  released_ = beforeContent_.sliced(*content);
  beforeContent_.clear();
  return released_;
}

}  // namespace vxa::tailwick
