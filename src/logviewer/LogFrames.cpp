#include "logviewer/LogFrames.h"

#include <algorithm>

namespace vxa::tailwick {
namespace {

bool isDigit(char byte) { return byte >= '0' && byte <= '9'; }

}  // namespace

QByteArray frameHeader(quint64 followPid, qint64 fileBytes) {
  return kFrameStart + QByteArray::number(followPid) + ' ' +
         QByteArray::number(fileBytes).rightJustified(kFrameLengthDigits, '0') + kFrameEnd;
}

void LogFrames::start(quint64 followPid, TerminalLineEnd form) {
  start_ = kFrameStart + QByteArray::number(followPid) + ' ';
  end_ = kFollowEndStart + QByteArray::number(followPid) + kFrameEnd;
  ended_ = false;
  form_ = form;
  left_ = 0;
  held_.clear();
}

qsizetype LogFrames::frameEnd(QByteArrayView bytes) {
  if (form_ != TerminalLineEnd::CrLf) {
    const qsizetype taken = std::min<qint64>(bytes.size(), left_);
    left_ -= taken;
    return taken;
  }
  // The terminal sends each of the file's LFs as CR LF; any other byte, a
  // CR of the file's own included, as it is.
  qsizetype at = 0;
  while (left_ > 0 && at < bytes.size()) {
    // A CR is looked for only as far as the frame can reach: the rest of
    // the piece is other frames', and searching it for each frame would
    // cost a flood the square of its pieces.
    const QByteArrayView reach = bytes.sliced(at, std::min<qint64>(bytes.size() - at, left_));
    const qsizetype cr = reach.indexOf('\r');
    const qsizetype plain = cr < 0 ? reach.size() : cr;
    at += plain;
    left_ -= plain;
    if (left_ == 0 || at == bytes.size()) break;
    if (at + 1 == bytes.size()) break;  // a CR last: its LF may open the next piece
    at += bytes.at(at + 1) == '\n' ? 2 : 1;
    --left_;
  }
  return at;
}

qsizetype LogFrames::headerAt(QByteArrayView bytes, qint64& fileBytes) const {
  const QByteArrayView start(start_);
  const QByteArrayView end(kFrameEnd);
  const qsizetype length = start.size() + kFrameLengthDigits + end.size();
  // Whether the bytes so far match a header: the start, digits, the end.
  for (qsizetype at = 0; at < std::min(bytes.size(), length); ++at) {
    const qsizetype digit = at - start.size();
    const bool matches = at < start.size()                ? bytes.at(at) == start.at(at)
                         : digit < kFrameLengthDigits ? isDigit(bytes.at(at))
                                                          : bytes.at(at) == end.at(digit - kFrameLengthDigits);
    if (!matches) return 0;
  }
  if (bytes.size() < length) return -1;
  fileBytes = bytes.sliced(start.size(), kFrameLengthDigits).toLongLong();
  return fileBytes >= 1 && fileBytes <= kFrameBytesMax ? length : 0;
}

qsizetype LogFrames::endAt(QByteArrayView bytes) const {
  const QByteArrayView end(end_);
  const qsizetype compared = std::min(bytes.size(), end.size());
  if (bytes.first(compared) != end.first(compared)) return 0;
  return compared == end.size() ? end.size() : -1;
}

const QList<LogFrames::Run>& LogFrames::take(QByteArrayView piece) {
  runs_.clear();
  QByteArrayView bytes = piece;
  if (!held_.isEmpty()) {
    joined_ = held_;
    joined_.append(piece);
    bytes = joined_;
  }
  auto add = [&](qsizetype from, qsizetype to, bool fromLog) {
    if (to > from) runs_.append({bytes.sliced(from, to - from), fromLog});
  };
  qsizetype at = 0;
  while (at < bytes.size()) {
    if (left_ > 0) {
      const qsizetype end = at + frameEnd(bytes.sliced(at));
      add(at, end, true);
      at = end;
      if (left_ > 0) break;  // the frame goes on in the next piece
      continue;
    }
    const qsizetype escape = bytes.indexOf('\x1b', at);
    if (escape < 0) {
      add(at, bytes.size(), false);
      at = bytes.size();
      break;
    }
    add(at, escape, false);
    qint64 fileBytes = 0;
    const qsizetype header = headerAt(bytes.sliced(escape), fileBytes);
    if (header < 0) {
      at = escape;
      break;
    }
    const qsizetype followEnd = header == 0 ? endAt(bytes.sliced(escape)) : 0;
    if (followEnd < 0) {
      at = escape;
      break;
    }
    if (followEnd > 0) {
      ended_ = true;
      at = escape + followEnd;
      continue;
    }
    if (header == 0) {
      add(escape, escape + 1, false);
      at = escape + 1;
      continue;
    }
    left_ = fileBytes;
    at = escape + header;
  }
  held_ = bytes.sliced(at).toByteArray();
  return runs_;
}

}  // namespace vxa::tailwick
