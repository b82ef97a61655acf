#pragma once
// Where in the followed file the pane has got to, so that a follow that broke
// off (the connection dropped, or the user connected again) goes on from the
// next byte instead of showing the last lines again and passing over what was
// written meanwhile; and, when the file was replaced or cut short meanwhile,
// that the follow went on from the new file's start instead.
#include "logviewer/LogFollowing.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

namespace vxa::tailwick {

// Bytes of the file that a piece of terminal output stands for: its length,
// less the CR the terminal puts before each line end. Counted on the bytes
// as they came, so a character split between two pieces, or a byte that is
// not UTF-8, counts exactly what the file holds.
qint64 fileBytesOf(QByteArrayView terminalBytes);

// What a resumed follow turned out to follow.
enum class ResumeOutcome {
  SameFile,  // the same file, from the first byte not shown
  NewFile,   // the file now under the name, from its start
  Unknown,   // the server's answer was not understood: nothing is claimed
};

class FollowPosition {
public:
  // A follow command was typed. What the shell prints up to and including
  // its echo of `command` is not the file; the file's bytes follow, the
  // first at `from.offset` (-1: not known, so the follow cannot be resumed).
  // `hideUntilContent`: the greeting, prompt and echo before the file's
  // bytes are not shown (a resumed follow adds nothing but the file).
  void start(const QString& command, const FollowStart& from, bool hideUntilContent);
  // A resume command (resumeCommand) was typed: its echo and its verdict
  // line are not shown; the file's bytes follow the verdict.
  void resume(const QString& command, const ResumePoint& point);
  // The follow ended (Ctrl-C, or a new one): nothing is tracked.
  void stop();

  // Takes a piece of terminal output, as the session sent it, and returns
  // what is to be shown of it (and of output held back before it, when a
  // resume's answer is not understood). Valid until the next call.
  QByteArrayView take(QByteArrayView piece);
  // Once a resume's verdict has come with a piece, what it found; asked
  // after each take, it answers once.
  std::optional<ResumeOutcome> takeOutcome();

  // Whether the follow can go on by position, and from where.
  bool resumable() const { return startOffset_ >= 0 && identity_.has_value() && !command_.isEmpty(); }
  ResumePoint resumePoint() const;

private:
  // Where the file's bytes begin in beforeContent_, once they have.
  std::optional<qsizetype> contentStart();
  void count(QByteArrayView content);

  // The command as the terminal echoes it.
  QByteArray command_;
  qint64 startOffset_ = -1;
  std::optional<FileIdentity> identity_;
  qint64 bytes_ = 0;
  // The last byte of the file shown (0 while none was).
  char lastByte_ = 0;
  bool inContent_ = false;
  bool hide_ = false;
  bool awaitingVerdict_ = false;
  std::optional<ResumeOutcome> outcome_;
  // Output since the command was typed, until the file's bytes begin.
  QByteArray beforeContent_;
  // The content held back in it, once it is let through.
  QByteArray released_;
};

}  // namespace vxa::tailwick
