#pragma once
// Keys pressed while a box is being made and shown are the box's. The window
// system sends them to the window that had the focus then; once the box is
// up that window is blocked, and its keys would be dropped: an Escape meant
// for the box would be lost. Until the box first has the focus, a key sent
// to a window it blocks goes to the box instead.
class QWidget;

namespace vxa {

class KeysGoToBox {
public:
  // From before the box is shown until it is gone.
  explicit KeysGoToBox(QWidget& box);
  ~KeysGoToBox();
  KeysGoToBox(const KeysGoToBox&) = delete;
  KeysGoToBox& operator=(const KeysGoToBox&) = delete;
};

}  // namespace vxa
