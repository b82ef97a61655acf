#pragma once
// The file's bytes that the pane showed last, so that a resume can ask the
// server whether the file still holds them just before the position.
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
  // Takes terminal output that stands for the file's bytes: the CR the
  // terminal puts before each line end is not the file's.
  void append(QByteArrayView terminalBytes);
  // The last kKept bytes of the file shown (fewer when fewer were).
  QByteArray bytes() const;

private:
  QByteArray kept_;
  // A CR at the end of what came: the file's own, unless a LF follows.
  bool heldCr_ = false;
};

}  // namespace vxa::tailwick
