#pragma once
// Where in the followed file the pane has got to, so that a follow that broke
// off (the connection dropped, or the user connected again) goes on from the
// next byte instead of showing the last lines again and passing over what was
// written meanwhile.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace vxa::tailwick {

// Bytes of the file that a piece of terminal output stands for: its length,
// less the CR the terminal puts before each line end. Counted on the bytes
// as they came, so a character split between two pieces, or a byte that is
// not UTF-8, counts exactly what the file holds.
qint64 fileBytesOf(QByteArrayView terminalBytes);

class FollowPosition {
public:
  // A follow command was typed. What the shell prints up to and including
  // its echo of `command` is not the file; the file's bytes follow, the
  // first at `startOffset` (-1: not known, so the follow cannot be resumed).
  // `hideUntilContent`: the greeting, prompt and echo before the file's
  // bytes are not shown (a resumed follow adds nothing but the file).
  void start(const QString& command, qint64 startOffset, bool hideUntilContent);
  // The follow ended (Ctrl-C, or a new one): nothing is tracked.
  void stop();

  // Takes a piece of terminal output, as the session sent it, and returns
  // how many of its first bytes are not to be shown; the rest of it is.
  qsizetype take(QByteArrayView piece);

  // Whether the follow can go on by position, and the offset of the first
  // byte not yet shown.
  bool resumable() const { return startOffset_ >= 0 && command_.size() > 0; }
  qint64 nextOffset() const { return startOffset_ + bytes_; }

private:
  // The command as the terminal echoes it.
  QByteArray command_;
  qint64 startOffset_ = -1;
  qint64 bytes_ = 0;
  bool inContent_ = false;
  bool hide_ = false;
  // Output since the command was typed, until its echo has come.
  QByteArray beforeContent_;
};

}  // namespace vxa::tailwick
