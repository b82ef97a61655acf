#pragma once
// The main window's status bar panels: panel 1 shows where the caret is
// ("Ln 12, Col 4"), panel 2 which server file the active editor holds, or
// a verdict; any other panel number holds nothing.
#include <QLabel>
#include <QString>

namespace vxa {

struct StatusPanels {
  QLabel& lineCol;
  QLabel& fullPath;

  QLabel* panel(int number) const { return number == 1 ? &lineCol : number == 2 ? &fullPath : nullptr; }
  QString text(int number) const {
    const QLabel* label = panel(number);
    return label ? label->text() : QString();
  }
  void setText(int number, const QString& text) const {
    if (QLabel* label = panel(number)) label->setText(text);
  }
};

}  // namespace vxa
