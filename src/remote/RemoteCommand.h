#pragma once
// How the program tells that a command typed into the server's shell has
// finished: the root prompt, "]#", comes back at the end of what the shell
// said since the command was sent.
#include <QDateTime>
#include <QString>

namespace vxa {

// True when the text, with trailing blanks removed (line ends stay), ends in
// "]#": a root prompt waiting for input. "]#" followed by a line end is output,
// not a prompt; a prompt ending in "$" is not root's.
bool endsWithRootPrompt(const QString& text);

// The shell output received since the last line was sent, judged as a whole:
// the prompt may arrive split over any number of pieces, and nothing received
// before the send counts.
class CommandCompletion {
public:
  // A line was sent; forget everything received so far.
  void begin();
  // One more piece of output; returns complete().
  bool add(const QString& piece);
  bool complete() const { return complete_; }

private:
  // Only the end of the output matters; the tail is kept long enough to hold
  // any prompt together with the blanks after it.
  QString tail_;
  bool complete_ = false;
};

// The wait's time-out test: both times taken to the whole second, and the
// limit passed only when more than lMaxSeconds lie between them. A limit of 0
// or less never passes. A test may count in shorter seconds.
bool timeLimitPassed(const QDateTime& start, const QDateTime& now, int lMaxSeconds, int secondMilliseconds = 1000);

}  // namespace vxa
