#include "platform/boxaccessible.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace vxa {
namespace {

// The box's interface: its role as the box says, its text where a tool
// reads it. The text is the one the box shows now (a box shows less of a
// long text as it fits its screen), kept as its accessible description.
class BoxInterface : public QAccessibleWidget {
public:
  BoxInterface(QWidget* box, QAccessible::Role role) : QAccessibleWidget(box, role) {}

  QString text(QAccessible::Text kind) const override {
    const QString shown = widget()->accessibleDescription();
    switch (kind) {
      case QAccessible::Name: {
        const QString name = QAccessibleWidget::text(kind);
        return name.isEmpty() ? shown : name;
      }
      case QAccessible::Description: return shown;
      case QAccessible::Value: return role() == QAccessible::AlertMessage ? shown : QString();
      default: return QAccessibleWidget::text(kind);
    }
  }
};

QAccessibleInterface* boxInterface(const QString&, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (const auto* box = dynamic_cast<const AccessibleBox*>(widget)) return new BoxInterface(widget, box->accessibleRole());
  return nullptr;
}

}  // namespace

AccessibleBox::AccessibleBox(QAccessible::Role role) : role_(role) {
  // Once: the toolkit keeps a factory it already has.
  QAccessible::installFactory(boxInterface);
}

}  // namespace vxa
