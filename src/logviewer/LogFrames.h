#pragma once
// The follow's terminal carries anyone's text: a broadcast, a shutdown
// warning, a message written to the user, the login shell's job notices. So
// the follow's command does not let tail write to the terminal: it sends the
// log's bytes in frames, each one write of a header that names the follow and
// says how many of the file's bytes come after it. A write to a terminal is
// not split by another writer's, so other text comes between frames, never
// inside one, and is told from the log however it reads, even when it comes
// in the middle of a log line. Only the frames' bytes are the log's.
#include "logviewer/LineEnds.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <utility>

namespace vxa::tailwick {

// A frame's header: kFrameStart, the follow's pid, a blank, the number of
// the file's bytes in the frame in kFrameLengthDigits digits, kFrameEnd. The escape character starts it:
// the programs that write to other users' terminals (wall, write) show it as
// text, so none of their messages reads as a header.
inline constexpr char kFrameStart[] = "\x1b_tailwick-log ";
inline constexpr char kFrameEnd[] = "\x1b\\";
// Said once the follow has ended by itself, after its last frame:
// kFollowEndStart, the follow's pid, kFrameEnd.
inline constexpr char kFollowEndStart[] = "\x1b_tailwick-end ";
// The most of the file's bytes one frame carries, and the digits that
// number them (with leading zeros), so every header of a follow is as long.
constexpr qint64 kFrameBytesMax = 65536;
constexpr int kFrameLengthDigits = 5;
static_assert(kFrameBytesMax < 100000, "a frame's length fits its digits");

QByteArray frameHeader(quint64 followPid, qint64 fileBytes);

class LogFrames {
public:
  // A run of terminal output: bytes of the log, as the terminal sends them,
  // or other text on the terminal.
  struct Run {
    QByteArrayView bytes;
    bool fromLog = false;
  };

  // Frames of the follow `followPid` come from here on; nothing is held.
  void start(quint64 followPid, TerminalLineEnd form);
  // Once the follow's end has come (see kFollowEndStart), whether it has;
  // answers true once.
  bool takeEnded() { return std::exchange(ended_, false); }
  void setLineEnd(TerminalLineEnd form) { form_ = form; }

  // Splits a piece of terminal output into runs, in order, without the
  // headers. What may still become a header, and a CR inside a frame whose
  // LF may open the next piece, wait for it. The runs are valid until the
  // next call.
  const QList<Run>& take(QByteArrayView piece);

private:
  // How far into `bytes` the frame's remaining file bytes reach.
  qsizetype frameEnd(QByteArrayView bytes);
  // At an escape: the header's length when a whole header starts there
  // (and the file's bytes it announces), 0 when none does, -1 when the bytes
  // so far may still become one.
  qsizetype headerAt(QByteArrayView bytes, qint64& fileBytes) const;
  // At an escape: the length of the follow's end when it starts there, 0
  // when it does not, -1 when the bytes so far may still become it.
  qsizetype endAt(QByteArrayView bytes) const;

  QByteArray start_;
  QByteArray end_;
  bool ended_ = false;
  TerminalLineEnd form_ = TerminalLineEnd::CrLf;
  // The file's bytes of the current frame not yet come.
  qint64 left_ = 0;
  QByteArray held_;
  QByteArray joined_;
  QList<Run> runs_;
};

}  // namespace vxa::tailwick
