#pragma once
// The log viewer's window layouts as functions of the window's size, in
// twips: the smallest size each window springs back to, and where its one
// control goes.
#include "platform/forms.h"

class QWidget;

namespace vxa::tailwick {

struct TwipsSize {
  double width = 0, height = 0;
  bool operator==(const TwipsSize&) const = default;
};

struct SingleControlLayout {
  TwipsSize window;    // the window's size after springing back
  TwipsRect control;   // the control's place in the window
  bool operator==(const SingleControlLayout&) const = default;
};

// Main window: at least 6900 by 2500; the output pane at (0, 60) with the
// width less 85 and the height less 690.
SingleControlLayout mainWindowLayout(const TwipsSize& window);

// Help window: at least 2500 by 2400; the browser at (100, 1) with the width
// less 200 and the height less 400.
SingleControlLayout helpWindowLayout(const TwipsSize& window);

// Applies a rule to a window that is not minimised: springs it back to its
// least size and places its control.
using LayoutRule = SingleControlLayout (*)(const TwipsSize&);
void applyLayout(QWidget* window, QWidget* control, LayoutRule rule);

}  // namespace vxa::tailwick
