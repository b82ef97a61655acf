#pragma once
// Where in the followed file the pane has got to, so that a follow that broke
// off (the connection dropped, or the user connected again) goes on from the
// next byte instead of showing the last lines again and passing over what was
// written meanwhile.
#include <QString>
#include <QStringView>

namespace vxa::tailwick {

// Bytes of the file that a piece of terminal output stands for: its UTF-8
// length, less the CR the terminal puts before each line end. A replacement
// character stands for the one undecodable byte it replaced, so an odd byte
// never makes the count run ahead of the file.
qint64 fileBytesOf(QStringView terminalText);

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

  // Takes a piece of terminal output and returns the part to show.
  QString take(const QString& piece);

  // Whether the follow can go on by position, and the offset of the first
  // byte not yet shown.
  bool resumable() const { return startOffset_ >= 0 && command_.size() > 0; }
  qint64 nextOffset() const { return startOffset_ + bytes_; }

private:
  QString command_;
  qint64 startOffset_ = -1;
  qint64 bytes_ = 0;
  bool inContent_ = false;
  bool hide_ = false;
  // Output since the command was typed, until its echo has come.
  QString beforeContent_;
};

}  // namespace vxa::tailwick
