#include "logviewer/FollowPosition.h"

#include "logviewer/LineEnds.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace vxa::tailwick {
namespace {

// Enough for a greeting, a prompt and the echo of the longest command.
constexpr qsizetype kBeforeContentKeep = 65536;
// A prompt longer than this is not a prompt worth repeating whole.
constexpr qsizetype kPromptKeep = 1024;
// Longer than any verdict line.
constexpr qsizetype kLongestVerdict = 256;
// The last bytes of a typed command, by which its echo is found: its
// checksum argument, or the places of a resume, are among them.
constexpr qsizetype kTypedEndCompared = 32;

FollowNotice noticeOf(NotFileKind kind) {
  switch (kind) {
    case NotFileKind::Folder: return FollowNotice::Folder;
    case NotFileKind::Fifo: return FollowNotice::Fifo;
    case NotFileKind::Other: break;
  }
  return FollowNotice::OtherKind;
}

// Whether an unfinished line may still become a verdict.
bool mayBecomeVerdict(QByteArrayView partial) {
  const QByteArray tag = kFollowTag.toLatin1();
  if (partial.size() > kLongestVerdict) return false;
  return partial.size() <= tag.size() ? QByteArrayView(tag).startsWith(partial) : partial.startsWith(tag);
}

// Whether `text` is nothing but prompts, one after another: a shell that
// reads lines typed ahead shows their prompts together.
bool onlyPrompts(QByteArrayView text, const QByteArrayList& prompts) {
  while (!text.isEmpty()) {
    const auto prompt = std::find_if(prompts.cbegin(), prompts.cend(), [&](const QByteArray& candidate) {
      return !candidate.isEmpty() && text.startsWith(candidate);
    });
    if (prompt == prompts.cend()) return false;
    text = text.sliced(prompt->size());
  }
  return true;
}

// Whether a line is part of an echo that a line editor wrapped or scrolled
// sideways: every piece of it between CRs (less the mark of a line scrolled
// sideways) is in one typed line, and there is more of it than a word.
bool isEchoPart(QByteArrayView line, const QByteArrayList& typedLines) {
  constexpr qsizetype kLeast = 8;
  qsizetype length = 0;
  for (qsizetype at = 0; at < line.size();) {
    qsizetype end = at;
    while (end < line.size() && line.at(end) != '\r' && line.at(end) != '\n') ++end;
    QByteArrayView piece = line.sliced(at, end - at);
    at = end + 1;
    if (piece.startsWith('<')) piece = piece.sliced(1);
    if (piece.isEmpty()) continue;
    if (std::none_of(typedLines.cbegin(), typedLines.cend(),
                     [&](const QByteArray& typed) { return typed.contains(piece); }))
      return false;
    length += piece.size();
  }
  return length >= kLeast;
}

// A line that holds the start of a typed line's echo cut short by someone
// else's text (a broadcast begins with a bell, then its own line end): the
// prompt, then at least the typed line's first bytes, then perhaps the
// bells. The bells belong to the broadcast and are given back; nullopt for
// any other line.
std::optional<QByteArray> bellsAfterCutEcho(QByteArrayView text, const QByteArrayList& typedLines) {
  constexpr qsizetype kLeastStart = 16;
  qsizetype end = text.size();
  while (end > 0 && text.at(end - 1) == '\a') --end;
  const QByteArrayView body = text.first(end);
  for (const QByteArray& typed : typedLines) {
    if (typed.size() < kLeastStart) continue;
    const qsizetype at = body.indexOf(QByteArrayView(typed).first(kLeastStart));
    if (at >= 0 && typed.startsWith(body.sliced(at))) return text.sliced(end).toByteArray();
  }
  return std::nullopt;
}

}  // namespace

qint64 fileBytesOf(QByteArrayView terminalBytes, TerminalLineEnd form) {
  return form == TerminalLineEnd::CrLf ? terminalBytes.size() - lineEndsIn(terminalBytes) : terminalBytes.size();
}

void FollowPosition::begin(const QByteArray& command, bool hide, Awaiting awaiting) {
  command_ = command;
  bytes_ = 0;
  carry_.clear();
  inContent_ = false;
  hide_ = hide;
  showPrompt_ = false;
  waitingForFile_ = false;
  lastWait_.reset();
  gaveUp_ = false;
  awaiting_ = awaiting;
  outcome_.reset();
  notice_.reset();
  beforeContent_.clear();
  scanned_ = 0;
  verdictCrOpen_ = false;
  shownInstead_.clear();
  commandShown_.clear();
  prompt_ = lastLine_;
  prompt_.replace('\r', QByteArray());
  lineEndOpen_ = false;
  followPid_ = 0;
  framed_ = false;
  notices_.clear();
  failureReason_.clear();
  fallback_ = false;
  fallbackAt_ = -1;
  typedAt_ = 0;
  earlier_.clear();
  began_ = false;
  othersText_.clear();
  // What the session sent since the hold is the start of this follow's
  // output: the login's lines and broadcasts come before its command.
  if (std::exchange(holding_, false)) {
    beforeContent_ = std::exchange(held_, QByteArray());
  } else {
    typedAside_.clear();
  }
}

void FollowPosition::startUntracked(const QByteArray& command, bool hideUntilContent, bool afterOutage,
                                    const QByteArray& shownInstead) {
  begin(command, hideUntilContent, Awaiting::Nothing);
  afterOutage_ = afterOutage;
  showPrompt_ = !hideUntilContent && !command.isEmpty();
  if (hideUntilContent && !shownInstead.isEmpty()) {
    commandShown_ = shownInstead;
    shownInstead_ = prompt_ + shownInstead;
  }
  tracked_ = false;
  startOffset_ = -1;
  identity_.reset();
  lastShown_.clear();
  sinceNotice_.reset();
}

void FollowPosition::startTracked(const QByteArray& command, const QByteArray& shownInstead, bool afterOutage) {
  begin(command, true, Awaiting::StartVerdict);
  afterOutage_ = afterOutage;
  tracked_ = true;
  startOffset_ = -1;
  identity_.reset();
  lastShown_.clear();
  sinceNotice_.reset();
  // The reader sees the prompt and the command as the shell would show them.
  commandShown_ = shownInstead;
  shownInstead_ = shownInstead.isEmpty() ? QByteArray() : prompt_ + shownInstead;
}

void FollowPosition::resume(const QByteArray& command, const ResumePoint& point) {
  // The bytes shown last stay: until the verdict says otherwise, the next
  // outage resumes from the same places, checked by the same bytes.
  begin(command, true, Awaiting::ResumeVerdict);
  afterOutage_ = false;
  tracked_ = true;
  startOffset_ = point.offset;
  identity_ = point.identity;
  lastShown_.assign(point.lastBytes);
  sinceNotice_.reset();
  if (point.ifTruncated) {
    sinceNotice_ = Count{};
    sinceNotice_->bytes = point.ifTruncated->offset;
    sinceNotice_->shown.assign(point.ifTruncated->lastBytes);
  }
  offered_ = point;
}

void FollowPosition::stop() { startUntracked(QByteArray(), false); }

void FollowPosition::hold() {
  if (!holding_) {
    held_.clear();
    typedAside_.clear();
  }
  holding_ = true;
  // A stopped follow is not resumed.
  tracked_ = false;
  startOffset_ = -1;
  identity_.reset();
}

QByteArray FollowPosition::release() {
  if (!holding_) return QByteArray();
  holding_ = false;
  const QByteArray held = std::exchange(held_, QByteArray());
  QByteArray prompt = lastLine_;
  prompt.replace('\r', QByteArray());
  // The last line, the prompt, is kept: nothing is typed after it.
  QByteArray others = othersIn(held, 0, typedAside_, {prompt}, false);
  if (!prompt.isEmpty() && held.endsWith(lastLine_)) others.append(lastLine_);
  typedAside_.clear();
  return others;
}

void FollowPosition::typedAside(const QByteArray& line) {
  if (!line.isEmpty()) typedAside_ << line;
}

void FollowPosition::newTerminal() {
  // The old terminal's unfinished line is no part of the new one's prompt:
  // kept, the new prompt would not be known for one and be shown.
  lastLine_.clear();
  // The stopped follow cannot send the rest of a frame here.
  framed_ = false;
}

void FollowPosition::typedNow() {
  prompt_ = lastLine_;
  prompt_.replace('\r', QByteArray());
  // A follow chosen before its session was opened is typed at the new
  // shell's prompt, which is the one shown before it.
  if (!shownInstead_.isEmpty()) shownInstead_ = prompt_ + commandShown_;
  if (hide_ && !inContent_) earlier_.append(othersBefore(beforeContent_.size(), false));
  typedAt_ = beforeContent_.size();
}

std::optional<qsizetype> FollowPosition::takeFallback() {
  if (!fallback_ || fallbackAt_ < 0) return std::nullopt;
  fallback_ = false;
  return std::exchange(fallbackAt_, -1);
}

bool FollowPosition::resumable() const {
  if (startOffset_ < 0 || !identity_ || command_.isEmpty() || gaveUp_) return false;
  return !lastShown_.bytes().isEmpty() || startOffset_ + bytes_ == 0;
}

ResumePoint FollowPosition::resumePoint() const {
  ResumePoint point{startOffset_ + bytes_, identity_.value_or(FileIdentity{}), lastShown_.bytes(), std::nullopt};
  // Tail's notice counts as the log's line above; as tail's, the follow
  // went on from the file's start after it.
  if (sinceNotice_) point.ifTruncated = FilePlace{sinceNotice_->bytes, sinceNotice_->shown.bytes()};
  return point;
}

std::optional<ResumeOutcome> FollowPosition::takeOutcome() { return std::exchange(outcome_, std::nullopt); }

std::optional<FollowNotice> FollowPosition::takeNotice() { return std::exchange(notice_, std::nullopt); }

bool FollowPosition::awaitingVerdict() const {
  return !inContent_ && !command_.isEmpty() && hide_ && !waitingForFile_ && !gaveUp_;
}

QByteArray FollowPosition::giveUp() {
  if (inContent_ || command_.isEmpty() || gaveUp_) return QByteArray();
  const QByteArray held = hide_ ? std::exchange(beforeContent_, QByteArray()) : QByteArray();
  // All of it, also what came before the command, is shown as it came.
  earlier_.clear();
  beforeContent_.clear();
  scanned_ = 0;
  if (awaiting_ == Awaiting::Nothing) {
    // The echo of a pattern's command: nothing more to wait for.
    inContent_ = true;
    tracked_ = false;
    startOffset_ = -1;
  } else {
    gaveUp_ = true;
  }
  return held;
}

QByteArray FollowPosition::othersBefore(qsizetype end, bool blankLast) const {
  // Each typed line is echoed, by the terminal as it is typed and again by
  // the shell's line editor as it reads it (a shell still in its login
  // script then shows it twice), or not at all; each echo is found by the
  // line's last bytes (the terminal is wide enough that it does not wrap
  // them), after the prompt on its line.
  QByteArrayList typedLines = command_.split(kEnter);
  typedLines += typedAside_;
  typedLines.removeAll(QByteArray());
  return othersIn(QByteArrayView(beforeContent_).first(end), std::min(typedAt_, end), typedLines, {prompt_},
                  blankLast);
}

QByteArray FollowPosition::othersIn(QByteArrayView output, qsizetype from, const QByteArrayList& typedLines,
                                    QByteArrayList prompts, bool blankLast) {
  QByteArray others;
  for (qsizetype at = from; at < output.size();) {
    const qsizetype lineFeed = output.indexOf('\n', at);
    const qsizetype next = lineFeed < 0 ? output.size() : lineFeed + 1;
    const QByteArrayView line = output.sliced(at, next - at);
    const bool last = next == output.size();
    at = next;
    QByteArray text = line.toByteArray();
    text.replace('\r', QByteArray());
    if (text.endsWith('\n')) text.chop(1);
    const auto echo = std::find_if(typedLines.cbegin(), typedLines.cend(), [&](const QByteArray& typed) {
      return text.endsWith(QByteArrayView(typed).last(std::min(typed.size(), kTypedEndCompared)));
    });
    if (echo != typedLines.cend()) {
      // What stands before a whole echo on its line is the shell's prompt.
      if (text.endsWith(*echo) && text.size() > echo->size()) prompts << text.first(text.size() - echo->size());
      continue;
    }
    if (isEchoPart(line, typedLines)) continue;
    if (const std::optional<QByteArray> bells = bellsAfterCutEcho(text, typedLines)) {
      if (!bells->isEmpty()) others.append(*bells + (line.endsWith("\r\n") ? "\r\n" : line.endsWith('\n') ? "\n" : ""));
      continue;
    }
    // The script's first line is blank; on it may stand the prompts of
    // lines typed ahead.
    if (last && ((text.isEmpty() && blankLast) || (!text.isEmpty() && onlyPrompts(text, prompts)))) continue;
    others.append(line);
  }
  return others;
}

void FollowPosition::keepOthersText(QByteArrayView line) {
  othersText_.append(line);
  if (othersText_.size() > kBeforeContentKeep) othersText_.remove(0, othersText_.size() - kBeforeContentKeep);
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

void FollowPosition::countInto(Count& into, QByteArrayView content) const {
  into.bytes += fileBytesOf(content, lineEnd_);
  into.shown.append(content);
}

void FollowPosition::count(QByteArrayView content) {
  bytes_ += fileBytesOf(content, lineEnd_);
  lastShown_.append(content);
  if (!tracked_ || notices_.isEmpty()) return;
  // tail's notice that the file shrank under it may as well be a line of
  // the log: both counts go on, the one since the last notice alongside.
  bool noticed = false;
  while (const std::optional<qsizetype> end = truncationNoticeEnd(content)) {
    noticed = true;
    carry_.clear();
    content = content.sliced(*end);
  }
  const qsizetype keep = longestNotice_ - 1;
  carry_ = content.size() >= keep ? content.last(keep).toByteArray() : QByteArray(carry_).append(content).right(keep);
  if (noticed) {
    sinceNotice_ = Count{};
    sinceNotice_->shown.setLineEnd(lineEnd_);
  }
  if (sinceNotice_) countInto(*sinceNotice_, content);
}

QByteArrayView FollowPosition::takeContent(QByteArrayView output) {
  if (!framed_) {
    count(output);
    return output;
  }
  const QList<LogFrames::Run>& runs = frames_.take(output);
  if (frames_.takeEnded()) notice_ = FollowNotice::Stopped;
  if (runs.size() == 1) {
    if (runs.front().fromLog) count(runs.front().bytes);
    return runs.front().bytes;
  }
  shownContent_.clear();
  for (const LogFrames::Run& run : runs) {
    if (run.fromLog) count(run.bytes);
    shownContent_.append(run.bytes);
  }
  return shownContent_;
}

void FollowPosition::setLineEnd(TerminalLineEnd form) {
  lineEnd_ = form;
  frames_.setLineEnd(form);
  lastShown_.setLineEnd(form);
  if (sinceNotice_) sinceNotice_->shown.setLineEnd(form);
  notices_.clear();
  longestNotice_ = 0;
  if (followPid_ == 0) return;
  // Only the follow's own tail names the file by the follow's pid.
  notices_ = truncationNoticesOf(followPid_, form);
  for (const QByteArray& notice : notices_) longestNotice_ = std::max(longestNotice_, notice.size());
}

bool FollowPosition::applyVerdict(const FollowVerdict& verdict) {
  using Kind = FollowVerdict::Kind;
  if (verdict.kind == Kind::Began) {
    began_ = true;
    return false;
  }
  if (verdict.kind == Kind::Fallback) {
    fallback_ = true;
    return false;
  }
  if (verdict.kind == Kind::NoMatch) {
    if (awaiting_ != Awaiting::StartVerdict) return false;
    waitingForFile_ = true;
    if (lastWait_ != FollowNotice::NoMatch) notice_ = FollowNotice::NoMatch;
    lastWait_ = FollowNotice::NoMatch;
    return false;
  }
  if (verdict.kind == Kind::Waiting || verdict.kind == Kind::Unreadable) {
    if (awaiting_ != Awaiting::ResumeVerdict) return false;
    const FollowNotice wait = verdict.kind == Kind::Waiting ? FollowNotice::WaitingForFile : FollowNotice::Unreadable;
    waitingForFile_ = true;
    if (lastWait_ != wait) notice_ = wait;
    lastWait_ = wait;
    return false;
  }
  const Awaiting awaited = std::exchange(awaiting_, Awaiting::Nothing);
  followPid_ = verdict.followPid;
  // A tail that follows the file sends it in frames; nothing else does.
  framed_ = verdict.kind == Kind::From || verdict.kind == Kind::Same || verdict.kind == Kind::New ||
            verdict.kind == Kind::Match;
  if (framed_) frames_.start(followPid_, lineEnd_);
  const bool late = std::exchange(gaveUp_, false);
  if (late) notice_ = FollowNotice::BegunLate;
  if (verdict.kind == Kind::Altered) {
    // Given up on, it was said already that nothing is followed.
    notice_ = late ? std::nullopt : std::optional(FollowNotice::PathAltered);
    tracked_ = false;
    startOffset_ = -1;
    return true;
  }
  if (verdict.kind == Kind::Failed) {
    // The server's words are news even when the follow was given up on.
    notice_ = FollowNotice::Failed;
    failureReason_ = verdict.reason;
    tracked_ = false;
    startOffset_ = -1;
    return true;
  }
  if (verdict.kind == Kind::NotFile) {
    notice_ = noticeOf(verdict.notFile);
    tracked_ = false;
    startOffset_ = -1;
    return true;
  }
  if (awaited == Awaiting::StartVerdict) {
    if (verdict.kind == Kind::None && verdict.unopened != FollowVerdict::Unopened::Unsaid)
      notice_ = verdict.unopened == FollowVerdict::Unopened::Missing ? FollowNotice::Missing : FollowNotice::CannotOpen;
    if (verdict.kind == Kind::From) {
      startOffset_ = verdict.offset;
      identity_ = verdict.identity;
    } else {
      tracked_ = false;
    }
    if ((verdict.kind == Kind::From || verdict.kind == Kind::Match) && afterOutage_) outcome_ = ResumeOutcome::Restarted;
    // What was said of waiting for a match is past.
    if (verdict.kind == Kind::Match && lastWait_ == FollowNotice::NoMatch && !late) notice_ = FollowNotice::Matched;
    return true;
  }
  if (verdict.kind == Kind::Same && verdict.offset == offered_.offset) {
    // Nothing shown to compare proves nothing of the file.
    outcome_ = offered_.lastBytes.isEmpty() ? ResumeOutcome::Unverified : ResumeOutcome::SameFile;
  } else if (verdict.kind == Kind::Same && offered_.ifTruncated && verdict.offset == offered_.ifTruncated->offset) {
    // tail's notice was tail's: the file as read again after it.
    outcome_ = offered_.ifTruncated->lastBytes.isEmpty() ? ResumeOutcome::Unverified : ResumeOutcome::SameFile;
    startOffset_ = verdict.offset;
    lastShown_.assign(offered_.ifTruncated->lastBytes);
  } else if (verdict.kind == Kind::New && verdict.identity) {
    outcome_ = ResumeOutcome::NewFile;
    identity_ = verdict.identity;
    startOffset_ = 0;
    lastShown_.clear();
  } else {
    outcome_ = ResumeOutcome::Unknown;
    startOffset_ = -1;
  }
  sinceNotice_.reset();
  return true;
}

std::optional<FollowPosition::LineAt> FollowPosition::nextLine() const {
  const qsizetype lf = beforeContent_.indexOf('\n', scanned_);
  const qsizetype cr = beforeContent_.indexOf('\r', scanned_);
  if (lf < 0 && cr < 0) return std::nullopt;
  if (cr < 0 || (lf >= 0 && lf < cr)) return LineAt{lf, lf + 1, TerminalLineEnd::Lf};
  if (cr + 1 == beforeContent_.size()) return LineAt{cr, cr + 1, std::nullopt};
  if (beforeContent_.at(cr + 1) == '\n') return LineAt{cr, cr + 2, TerminalLineEnd::CrLf};
  return LineAt{cr, cr + 1, TerminalLineEnd::Cr};
}

void FollowPosition::adoptLineEnd(const LineAt& verdictLine) {
  setLineEnd(verdictLine.form.value_or(TerminalLineEnd::CrLf));
  lineEndOpen_ = !verdictLine.form;
}

std::optional<qsizetype> FollowPosition::contentStart() {
  if (awaiting_ == Awaiting::Nothing) {
    const qsizetype echo = beforeContent_.lastIndexOf(command_);
    const qsizetype lineEnd = echo < 0 ? -1 : beforeContent_.indexOf('\n', echo + command_.size());
    if (lineEnd < 0) return std::nullopt;
    if (hide_) keepOthersText(othersBefore(lineEnd + 1, false));
    return lineEnd + 1;
  }
  // The verdict is a line of its own, found wherever the echo of the typed
  // line ended (the terminal may wrap it, or show only part of it), and
  // ended however the terminal ends lines.
  for (;;) {
    // The LF of a verdict's line whose CR came last.
    if (verdictCrOpen_ && scanned_ < beforeContent_.size()) {
      verdictCrOpen_ = false;
      if (beforeContent_.at(scanned_) == '\n') ++scanned_;
    }
    const std::optional<LineAt> line = nextLine();
    if (!line) break;
    const qsizetype lineStart = scanned_;
    const QByteArrayView text = QByteArrayView(beforeContent_).sliced(lineStart, line->end - lineStart);
    const std::optional<FollowVerdict> verdict = followVerdictFromLine(text);
    // Someone else's line whose CR came last is taken once the next byte
    // shows whether its LF follows, or the LF would be taken for a line of
    // its own.
    if (!line->form && !verdict) break;
    verdictCrOpen_ = !line->form;
    scanned_ = line->next;
    if (!verdict && began_) keepOthersText(QByteArrayView(beforeContent_).sliced(lineStart, line->next - lineStart));
    if (verdict && verdict->kind == FollowVerdict::Kind::Began && !began_) keepOthersText(othersBefore(lineStart, true));
    if (verdict && applyVerdict(*verdict)) {
      adoptLineEnd(*line);
      return scanned_;
    }
  }
  return std::nullopt;
}

QByteArrayView FollowPosition::takeAfterGivingUp() {
  // Shown as it came, but any verdict's line, and an unfinished line that
  // may still be one.
  QByteArray shown;
  qsizetype shownUpTo = 0;
  while (const std::optional<LineAt> line = nextLine()) {
    const qsizetype lineStart = scanned_;
    scanned_ = line->next;
    const std::optional<FollowVerdict> verdict =
        followVerdictFromLine(QByteArrayView(beforeContent_).sliced(lineStart, line->end - lineStart));
    if (!verdict) continue;
    shown.append(QByteArrayView(beforeContent_).sliced(shownUpTo, lineStart - shownUpTo));
    shownUpTo = scanned_;
    if (!applyVerdict(*verdict)) continue;
    adoptLineEnd(*line);
    inContent_ = true;
    shown.append(shownInstead_);
    if (fallback_) fallbackAt_ = shown.size();
    shown.append(takeContent(QByteArrayView(beforeContent_).sliced(scanned_)));
    beforeContent_.clear();
    scanned_ = 0;
    released_ = std::move(shown);
    return released_;
  }
  const qsizetype hold =
      mayBecomeVerdict(QByteArrayView(beforeContent_).sliced(scanned_)) ? scanned_ : beforeContent_.size();
  shown.append(QByteArrayView(beforeContent_).sliced(shownUpTo, hold - shownUpTo));
  beforeContent_.remove(0, hold);
  scanned_ = 0;
  released_ = std::move(shown);
  return released_;
}

QByteArrayView FollowPosition::take(QByteArrayView piece) {
  notePrompt(piece);
  if (holding_) {
    if (framed_) {
      // The stopped follow's last frames are its log's, not the next one's.
      for (const LogFrames::Run& run : frames_.take(piece))
        if (!run.fromLog) held_.append(run.bytes);
    } else {
      held_.append(piece);
    }
    if (held_.size() > kBeforeContentKeep) held_.remove(0, held_.size() - kBeforeContentKeep);
    return QByteArrayView();
  }
  if (lineEndOpen_ && !piece.isEmpty()) {
    // The verdict's CR came last in its piece: its LF may open this one.
    lineEndOpen_ = false;
    if (piece.front() == '\n')
      piece = piece.sliced(1);
    else
      setLineEnd(TerminalLineEnd::Cr);
  }
  if (inContent_) return takeContent(piece);
  if (command_.isEmpty()) return piece;
  if (gaveUp_) {
    beforeContent_ += piece;
    return takeAfterGivingUp();
  }
  if (showPrompt_) {
    // The pane was emptied when the command was typed; the prompt is shown
    // before the echo, as the terminal showed it.
    showPrompt_ = false;
    released_ = prompt_;
    released_.append(piece);
    piece = released_;
  }
  beforeContent_ += piece;
  // A pattern's follow has begun once its echo has come; a file's, once its
  // verdict says so.
  const bool patternsFollow = awaiting_ == Awaiting::Nothing;
  const std::optional<qsizetype> content = contentStart();
  if (!content) {
    if (beforeContent_.size() > kBeforeContentKeep) {
      const qsizetype cut = beforeContent_.size() - kBeforeContentKeep;
      beforeContent_.remove(0, cut);
      scanned_ = std::max<qsizetype>(0, scanned_ - cut);
      typedAt_ = std::max<qsizetype>(0, typedAt_ - cut);
    }
    if (!hide_) return piece;
    if (!waitingForFile_) return QByteArrayView();
    // A follow that waits for its file has begun: the command and what
    // others wrote show now, as it comes, not once the file is there.
    released_ = std::exchange(earlier_, QByteArray());
    released_.append(std::exchange(shownInstead_, QByteArray()));
    released_.append(std::exchange(othersText_, QByteArray()));
    return released_;
  }
  inContent_ = true;
  const QByteArrayView rest = QByteArrayView(beforeContent_).sliced(*content);
  if (patternsFollow && afterOutage_) outcome_ = ResumeOutcome::Restarted;
  if (!hide_) {
    // Only the echo of a pattern's command is awaited so: nothing is framed.
    count(rest);
    beforeContent_.clear();
    return piece;
  }
  // What was held back of the content comes now, with the rest of this
  // piece, after whatever someone else wrote to the terminal meanwhile.
  QByteArray shown = std::exchange(earlier_, QByteArray());
  shown.append(shownInstead_);
  if (fallback_) fallbackAt_ = shown.size();
  shown.append(std::exchange(othersText_, QByteArray()));
  shown.append(takeContent(rest));
  released_ = std::move(shown);
  beforeContent_.clear();
  return released_;
}

}  // namespace vxa::tailwick
