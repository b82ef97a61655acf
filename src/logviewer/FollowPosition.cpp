#include "logviewer/FollowPosition.h"

#include "logviewer/LineEnds.h"

#include <algorithm>
#include <utility>

namespace vxa::tailwick {
namespace {

// Enough for a greeting, a prompt and the echo of the longest command.
constexpr qsizetype kBeforeContentKeep = 65536;
// A prompt longer than this is not a prompt worth repeating whole.
constexpr qsizetype kPromptKeep = 1024;

FollowNotice noticeOf(NotFileKind kind) {
  switch (kind) {
    case NotFileKind::Folder: return FollowNotice::Folder;
    case NotFileKind::Fifo: return FollowNotice::Fifo;
    case NotFileKind::Other: break;
  }
  return FollowNotice::OtherKind;
}

}  // namespace

qint64 fileBytesOf(QByteArrayView terminalBytes) {
  return terminalBytes.size() - lineEndsIn(terminalBytes);
}

void FollowPosition::begin(const QByteArray& command, bool hide, Awaiting awaiting) {
  command_ = command;
  bytes_ = 0;
  carry_.clear();
  inContent_ = false;
  hide_ = hide;
  showPrompt_ = false;
  waitingForFile_ = false;
  awaiting_ = awaiting;
  outcome_.reset();
  notice_.reset();
  beforeContent_.clear();
  scanned_ = 0;
  shownInstead_.clear();
  prompt_ = lastLine_;
  prompt_.replace('\r', QByteArray());
}

void FollowPosition::startUntracked(const QByteArray& command, bool hideUntilContent) {
  begin(command, hideUntilContent, Awaiting::Nothing);
  showPrompt_ = !hideUntilContent && !command.isEmpty();
  tracked_ = false;
  startOffset_ = -1;
  identity_.reset();
  notices_.clear();
  lastShown_.clear();
}

void FollowPosition::startTracked(const QByteArray& command, const QByteArray& shownInstead) {
  begin(command, true, Awaiting::StartVerdict);
  tracked_ = true;
  startOffset_ = -1;
  identity_.reset();
  notices_.clear();
  lastShown_.clear();
  // The reader sees the prompt and the command as the shell would show them.
  shownInstead_ = shownInstead.isEmpty() ? QByteArray() : prompt_ + shownInstead;
}

void FollowPosition::resume(const QByteArray& command, const ResumePoint& point) {
  // The bytes shown last stay: until the verdict says otherwise, the next
  // outage resumes from the same point, checked by the same bytes.
  begin(command, true, Awaiting::ResumeVerdict);
  tracked_ = true;
  startOffset_ = point.offset;
  identity_ = point.identity;
  notices_.clear();
}

void FollowPosition::stop() { startUntracked(QByteArray(), false); }

bool FollowPosition::resumable() const {
  if (startOffset_ < 0 || !identity_ || command_.isEmpty()) return false;
  return !lastShown_.bytes().isEmpty() || startOffset_ + bytes_ == 0;
}

ResumePoint FollowPosition::resumePoint() const {
  return {startOffset_ + bytes_, identity_.value_or(FileIdentity{}), lastShown_.bytes()};
}

std::optional<ResumeOutcome> FollowPosition::takeOutcome() { return std::exchange(outcome_, std::nullopt); }

std::optional<FollowNotice> FollowPosition::takeNotice() { return std::exchange(notice_, std::nullopt); }

bool FollowPosition::awaitingVerdict() const {
  return !inContent_ && !command_.isEmpty() && hide_ && !waitingForFile_;
}

QByteArray FollowPosition::giveUp() {
  if (inContent_ || command_.isEmpty()) return QByteArray();
  inContent_ = true;
  awaiting_ = Awaiting::Nothing;
  tracked_ = false;
  startOffset_ = -1;
  const QByteArray held = hide_ ? std::exchange(beforeContent_, QByteArray()) : QByteArray();
  beforeContent_.clear();
  return held;
}

void FollowPosition::notePrompt(QByteArrayView piece) {
  const qsizetype lineEnd = piece.lastIndexOf('\n');
  const QByteArrayView last = piece.sliced(lineEnd + 1);
  if (lineEnd >= 0) lastLine_.clear();
  lastLine_.append(last.last(std::min(last.size(), kPromptKeep)));
  if (lastLine_.size() > kPromptKeep) lastLine_.remove(0, lastLine_.size() - kPromptKeep);
}

std::optional<qsizetype> FollowPosition::truncationNoticeEnd(QByteArrayView content) const {
  if (notices_.isEmpty()) return std::nullopt;
  // One that began in the last piece.
  QByteArray joint = carry_;
  joint.append(content.first(std::min(content.size(), longestNotice_ - 1)));
  for (const QByteArray& notice : notices_) {
    const qsizetype at = joint.indexOf(notice);
    if (at >= 0 && at < carry_.size()) return at + notice.size() - carry_.size();
  }
  std::optional<qsizetype> end;
  for (const QByteArray& notice : notices_) {
    const qsizetype at = content.indexOf(notice);
    if (at >= 0 && (!end || at + notice.size() < *end)) end = at + notice.size();
  }
  return end;
}

void FollowPosition::count(QByteArrayView content) {
  if (tracked_ && !notices_.isEmpty()) {
    while (const std::optional<qsizetype> end = truncationNoticeEnd(content)) {
      // tail reads the file again from its first byte.
      startOffset_ = 0;
      bytes_ = 0;
      lastShown_.clear();
      carry_.clear();
      content = content.sliced(*end);
    }
    const qsizetype keep = longestNotice_ - 1;
    carry_ = content.size() >= keep ? content.last(keep).toByteArray()
                                    : QByteArray(carry_).append(content).right(keep);
  }
  bytes_ += fileBytesOf(content);
  lastShown_.append(content);
}

bool FollowPosition::applyVerdict(const FollowVerdict& verdict) {
  using Kind = FollowVerdict::Kind;
  if (verdict.kind == Kind::Waiting) {
    if (awaiting_ != Awaiting::ResumeVerdict || waitingForFile_) return false;
    waitingForFile_ = true;
    notice_ = FollowNotice::WaitingForFile;
    return false;
  }
  const Awaiting awaited = std::exchange(awaiting_, Awaiting::Nothing);
  if (verdict.tailPid != 0) {
    // Only the follow's own tail names the file by its pid: a log line that
    // reads like the message is the log's.
    notices_ = truncationNoticesOf(verdict.tailPid);
    longestNotice_ = 0;
    for (const QByteArray& notice : notices_) longestNotice_ = std::max(longestNotice_, notice.size());
  }
  if (verdict.kind == Kind::NotFile) {
    notice_ = noticeOf(verdict.notFile);
    tracked_ = false;
    startOffset_ = -1;
    return true;
  }
  if (awaited == Awaiting::StartVerdict) {
    if (verdict.kind == Kind::From) {
      startOffset_ = verdict.offset;
      identity_ = verdict.identity;
    } else {
      tracked_ = false;
    }
    return true;
  }
  if (verdict.kind == Kind::Same) {
    outcome_ = ResumeOutcome::SameFile;
  } else if (verdict.kind == Kind::New && verdict.identity) {
    outcome_ = ResumeOutcome::NewFile;
    identity_ = verdict.identity;
    startOffset_ = 0;
    lastShown_.clear();
  } else {
    outcome_ = ResumeOutcome::Unknown;
    startOffset_ = -1;
  }
  return true;
}

std::optional<qsizetype> FollowPosition::contentStart() {
  if (awaiting_ == Awaiting::Nothing) {
    const qsizetype echo = beforeContent_.lastIndexOf(command_);
    const qsizetype lineEnd = echo < 0 ? -1 : beforeContent_.indexOf('\n', echo + command_.size());
    if (lineEnd < 0) return std::nullopt;
    return lineEnd + 1;
  }
  // The verdict is a line of its own, found wherever the echo of the typed
  // line ended (the terminal may wrap it, or show only part of it).
  for (;;) {
    const qsizetype lineEnd = beforeContent_.indexOf('\n', scanned_);
    if (lineEnd < 0) return std::nullopt;
    const QByteArrayView line = QByteArrayView(beforeContent_).sliced(scanned_, lineEnd - scanned_);
    scanned_ = lineEnd + 1;
    const std::optional<FollowVerdict> verdict = followVerdictFromLine(line);
    if (verdict && applyVerdict(*verdict)) return scanned_;
  }
}

QByteArrayView FollowPosition::take(QByteArrayView piece) {
  notePrompt(piece);
  if (inContent_) {
    count(piece);
    return piece;
  }
  if (command_.isEmpty()) return piece;
  if (showPrompt_) {
    // The pane was emptied when the command was typed; the prompt is shown
    // before the echo, as the terminal showed it.
    showPrompt_ = false;
    released_ = prompt_;
    released_.append(piece);
    piece = released_;
  }
  beforeContent_ += piece;
  const std::optional<qsizetype> content = contentStart();
  if (!content) {
    if (beforeContent_.size() > kBeforeContentKeep) {
      const qsizetype cut = beforeContent_.size() - kBeforeContentKeep;
      beforeContent_.remove(0, cut);
      scanned_ = std::max<qsizetype>(0, scanned_ - cut);
    }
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
  QByteArray shown = shownInstead_;
  shown.append(rest);
  released_ = std::move(shown);
  beforeContent_.clear();
  return released_;
}

}  // namespace vxa::tailwick
