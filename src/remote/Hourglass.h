#pragma once
// The wait pointer while a long run lasts, put back however the run ends. A
// message shown meanwhile gets the normal pointer: the user is asked, not
// kept waiting.
#include "platform/interaction.h"

#include <QApplication>

namespace vxa {

class Hourglass {
public:
  Hourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~Hourglass() { QApplication::restoreOverrideCursor(); }
  Hourglass(const Hourglass&) = delete;
  Hourglass& operator=(const Hourglass&) = delete;

  static void notice(const QString& text) {
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    msgBox(text);
    QApplication::restoreOverrideCursor();
  }
};

}  // namespace vxa
