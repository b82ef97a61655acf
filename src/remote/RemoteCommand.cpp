#include "remote/RemoteCommand.h"

namespace vxa {
namespace {

constexpr qsizetype kTailLength = 512;

}  // namespace

bool endsWithRootPrompt(const QString& text) {
  qsizetype end = text.size();
  while (end > 0 && text.at(end - 1) == QLatin1Char(' ')) --end;
  return end >= 2 && text.at(end - 2) == QLatin1Char(']') && text.at(end - 1) == QLatin1Char('#');
}

void CommandCompletion::begin() {
  tail_.clear();
  complete_ = false;
}

bool CommandCompletion::add(const QString& piece) {
  tail_ += piece;
  if (tail_.size() > kTailLength) tail_ = tail_.right(kTailLength);
  // Once the prompt was seen the command is done, whatever follows.
  if (!complete_) complete_ = endsWithRootPrompt(tail_);
  return complete_;
}

bool timeLimitPassed(const QDateTime& start, const QDateTime& now, int lMaxSeconds) {
  if (lMaxSeconds <= 0) return false;
  return now.toSecsSinceEpoch() - start.toSecsSinceEpoch() > lMaxSeconds;
}

}  // namespace vxa
