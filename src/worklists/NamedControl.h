#pragma once
// A control of these windows gets its fixed name as objectName and the
// name a user sees as its accessible name.
#include <QString>

namespace vxa {

template <typename W>
W* namedControl(W* widget, const char* objectName, const QString& accessibleName) {
  widget->setObjectName(QString::fromLatin1(objectName));
  widget->setAccessibleName(accessibleName);
  return widget;
}

}  // namespace vxa
