#pragma once
// A push button that carries its fixed objectName and, for assistive
// tools, its caption without the "&" of its access key.
#include <QPushButton>

namespace vxa {

inline QPushButton* namedButton(QWidget* parent, const char* name, const QString& caption) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setAccessibleName(QString(caption).remove(QLatin1Char('&')));
  return button;
}

}  // namespace vxa
