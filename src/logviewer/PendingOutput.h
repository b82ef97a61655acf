#pragma once
// Output the session has sent that the pane has not shown yet. The receive
// loop hands over every byte as it comes; the pane takes all of it at its
// next update. Of a backlog larger than the pane can hold only the newest
// part is kept, undecoded, so a flood costs memory bounded by the pane's
// size and decoding work bounded by what the pane may show.
#include "logviewer/OutputBound.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>

namespace vxa::tailwick {

// More characters than the pane keeps of one append: older text handed to
// it would be cut again in the same edit.
constexpr qsizetype kPaneFill = qsizetype(kPaneLimit) + kPaneCutLength + 1;
// A character of the pane comes from at most three bytes (a line end joined
// from CR LF from two), so this many newest bytes always hold kPaneFill
// characters.
constexpr qsizetype kPendingKeep = 4 * kPaneFill;

// What the pane is handed: the text to append and what it never got.
struct ReceivedText {
  QString text;
  PassedOver passedOver;
};

class PendingOutput {
public:
  void append(QByteArrayView bytes);
  bool isEmpty() const { return bytes_.isEmpty(); }
  // The bytes held, at most twice kPendingKeep.
  qsizetype size() const { return bytes_.size(); }
  // What the pane can use of everything held, decoded (a character whose
  // last bytes have not come yet waits for them): all of it, or the newest
  // part of at least kPaneFill characters. And what was passed over since
  // the last take. Empties it.
  ReceivedText take();
  // Forgets everything held, also a character begun.
  void clear();

private:
  // Drops at least `count` bytes from the front, and the rest of a character
  // they end within.
  void passOver(qsizetype count);

  QByteArray bytes_;
  PassedOver passedOver_;
  QStringDecoder decoder_{QStringDecoder::Utf8};
};

}  // namespace vxa::tailwick
