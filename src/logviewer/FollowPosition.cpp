#include "logviewer/FollowPosition.h"

#include "logviewer/FollowCommands.h"
#include "logviewer/LineEnds.h"

#include <algorithm>
#include <utility>

namespace vxa::tailwick {
namespace {

// Enough for a greeting, a prompt and the echo of the longest command.
constexpr qsizetype kBeforeContentKeep = 65536;

// What tail says (in the C locale the follow commands set, older and newer
// wordings) when the file it reads became shorter than where it was: it
// then reads the file again from its start. Not the file's bytes.
const QByteArray kTruncationNotices[] = {
    QByteArrayLiteral("tail: 'standard input': file truncated\r\n"),
    QByteArrayLiteral("tail: standard input: file truncated\r\n"),
};
constexpr qsizetype kLongestNotice = 40;

}  // namespace

qint64 fileBytesOf(QByteArrayView terminalBytes) {
  return terminalBytes.size() - lineEndsIn(terminalBytes);
}

void FollowPosition::begin(const QString& command, bool hide, Awaiting awaiting) {
  command_ = command.toUtf8();
  bytes_ = 0;
  carry_.clear();
  inContent_ = false;
  hide_ = hide;
  awaiting_ = awaiting;
  outcome_.reset();
  beforeContent_.clear();
  shownInstead_.clear();
}

void FollowPosition::startUntracked(const QString& command, bool hideUntilContent) {
  begin(command, hideUntilContent, Awaiting::Nothing);
  tracked_ = false;
  startOffset_ = -1;
  identity_.reset();
  lastShown_.clear();
}

void FollowPosition::startTracked(const QString& command, const QByteArray& shownInstead) {
  begin(command, true, Awaiting::StartVerdict);
  tracked_ = true;
  startOffset_ = -1;
  identity_.reset();
  lastShown_.clear();
  shownInstead_ = shownInstead;
}

void FollowPosition::resume(const QString& command, const ResumePoint& point) {
  // The bytes shown last stay: until the verdict says otherwise, the next
  // outage resumes from the same point, checked by the same bytes.
  begin(command, true, Awaiting::ResumeVerdict);
  tracked_ = true;
  startOffset_ = point.offset;
  identity_ = point.identity;
}

void FollowPosition::stop() { startUntracked(QString(), false); }

bool FollowPosition::resumable() const {
  if (startOffset_ < 0 || !identity_ || command_.isEmpty()) return false;
  return !lastShown_.bytes().isEmpty() || startOffset_ + bytes_ == 0;
}

ResumePoint FollowPosition::resumePoint() const {
  return {startOffset_ + bytes_, identity_.value_or(FileIdentity{}), lastShown_.bytes()};
}

std::optional<ResumeOutcome> FollowPosition::takeOutcome() { return std::exchange(outcome_, std::nullopt); }

std::optional<qsizetype> FollowPosition::truncationNoticeEnd(QByteArrayView content) const {
  // One that began in the last piece.
  QByteArray joint = carry_;
  joint.append(content.first(std::min(content.size(), kLongestNotice - 1)));
  for (const QByteArray& notice : kTruncationNotices) {
    const qsizetype at = joint.indexOf(notice);
    if (at >= 0 && at < carry_.size()) return at + notice.size() - carry_.size();
  }
  std::optional<qsizetype> end;
  for (const QByteArray& notice : kTruncationNotices) {
    const qsizetype at = content.indexOf(notice);
    if (at >= 0 && (!end || at + notice.size() < *end)) end = at + notice.size();
  }
  return end;
}

void FollowPosition::count(QByteArrayView content) {
  if (tracked_) {
    while (const std::optional<qsizetype> end = truncationNoticeEnd(content)) {
      // tail reads the file again from its first byte.
      startOffset_ = 0;
      bytes_ = 0;
      lastShown_.clear();
      carry_.clear();
      content = content.sliced(*end);
    }
    carry_ = content.size() >= kLongestNotice - 1 ? content.last(kLongestNotice - 1).toByteArray()
                                                  : QByteArray(carry_).append(content).right(kLongestNotice - 1);
  }
  bytes_ += fileBytesOf(content);
  lastShown_.append(content);
}

bool FollowPosition::applyVerdict(QByteArrayView line) {
  const std::optional<FollowVerdict> verdict = followVerdictFromLine(line);
  using Kind = FollowVerdict::Kind;
  const Awaiting awaited = std::exchange(awaiting_, Awaiting::Nothing);
  if (awaited == Awaiting::StartVerdict) {
    if (verdict && verdict->kind == Kind::From) {
      startOffset_ = verdict->offset;
      identity_ = verdict->identity;
    }
    return verdict.has_value();
  }
  if (verdict && verdict->kind == Kind::Same) {
    outcome_ = ResumeOutcome::SameFile;
  } else if (verdict && verdict->kind == Kind::New) {
    outcome_ = ResumeOutcome::NewFile;
    identity_ = verdict->identity;
    // Without the new file's identity a later outage cannot check it.
    startOffset_ = identity_ ? 0 : -1;
    lastShown_.clear();
  } else {
    outcome_ = ResumeOutcome::Unknown;
    startOffset_ = -1;
  }
  return verdict.has_value();
}

std::optional<qsizetype> FollowPosition::contentStart() {
  const qsizetype echo = beforeContent_.lastIndexOf(command_);
  const qsizetype lineEnd = echo < 0 ? -1 : beforeContent_.indexOf('\n', echo + command_.size());
  if (lineEnd < 0) return std::nullopt;
  if (awaiting_ == Awaiting::Nothing) return lineEnd + 1;
  const qsizetype verdictEnd = beforeContent_.indexOf('\n', lineEnd + 1);
  if (verdictEnd < 0) return std::nullopt;
  // A line that is no verdict is shown as it came; no position is claimed
  // for what follows it.
  const bool understood = applyVerdict(QByteArrayView(beforeContent_).sliced(lineEnd + 1, verdictEnd - lineEnd - 1));
  return understood ? verdictEnd + 1 : lineEnd + 1;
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
  const QByteArrayView rest = QByteArrayView(beforeContent_).sliced(*content);
  count(rest);
  if (!hide_) {
    beforeContent_.clear();
    return piece;
  }
  // What was held back of the content comes now, with the rest of this piece.
  released_ = shownInstead_;
  released_.append(rest);
  beforeContent_.clear();
  return released_;
}

}  // namespace vxa::tailwick
