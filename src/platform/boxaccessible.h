#pragma once
// What assistive tools know of the seam's own boxes. A message or question
// box is an alert, as the toolkit's message box it stands in for was: a
// screen reader reads an alert's text as it appears, where a dialog is
// announced by its title alone. An input box is a dialog. Either is named
// by its title (by its text where it has none) and carries the text it
// shows as its description; an alert also as its value.
#include <QAccessible>

namespace vxa {

// A base of a box widget that tells assistive tools what kind of box it
// is. The role is known from the box's construction on, so no interface
// made for it meanwhile (a title set, a part added) says otherwise.
class AccessibleBox {
public:
  explicit AccessibleBox(QAccessible::Role role);
  virtual ~AccessibleBox() = default;
  QAccessible::Role accessibleRole() const { return role_; }

private:
  QAccessible::Role role_;
};

}  // namespace vxa
