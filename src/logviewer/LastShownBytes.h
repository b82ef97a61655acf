#pragma once
// The file's bytes that the pane showed last, so that a resume can ask the
// server whether the file still holds them just before the position.
#include "logviewer/LineEnds.h"

#include <QByteArray>
#include <QByteArrayView>

namespace vxa::tailwick {

class LastShownBytes {
public:
  // How many of the file's last bytes shown are kept: enough that a log
  // written anew is told from the old one, little enough to checksum at
  // once on the server.
  static constexpr qsizetype kKept = 4096;

  void clear();
  // Starts again from bytes of the file (not of the terminal).
  void assign(const QByteArray& fileBytes);
  // How the terminal ends the lines that come from here on (CR LF unless
  // told otherwise).
  void setLineEnd(TerminalLineEnd form) { form_ = form; }
  // Takes terminal output that stands for the file's bytes: what the
  // terminal made of each LF becomes the LF again.
  void append(QByteArrayView terminalBytes);
  // The last kKept bytes of the file shown (fewer when fewer were).
  QByteArray bytes() const;

private:
  QByteArray kept_;
  TerminalLineEnd form_ = TerminalLineEnd::CrLf;
  // A CR at the end of what came: the file's own, unless a LF follows.
  bool heldCr_ = false;
};

}  // namespace vxa::tailwick
