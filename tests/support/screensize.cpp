#include "support/screensize.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QScreen>
#include <qpa/qplatformnativeinterface.h>

namespace vxa::test {
namespace {

// The offscreen platform's own hooks for its configuration (its screens),
// each handed the platform's native interface.
using SetConfiguration = void (*)(const QJsonObject&, QPlatformNativeInterface*);
using GetConfiguration = QJsonObject (*)(QPlatformNativeInterface*);

void* hook(const char* name) {
  QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
  return native ? native->nativeResourceForIntegration(name) : nullptr;
}

void setConfiguration(const QJsonObject& configuration) {
  if (auto set = reinterpret_cast<SetConfiguration>(hook("setConfiguration")))
    set(configuration, QGuiApplication::platformNativeInterface());
  // The screen's new geometry arrives as a window-system event.
  QCoreApplication::processEvents();
}

}  // namespace

ScopedScreenSize::ScopedScreenSize(const QSize& size) {
  auto get = reinterpret_cast<GetConfiguration>(hook("configuration"));
  if (!get) return;
  before_ = get(QGuiApplication::platformNativeInterface());
  QJsonObject configuration = before_;
  QJsonArray screens = configuration.value(QStringLiteral("screens")).toArray();
  if (screens.isEmpty()) return;
  QJsonObject first = screens.at(0).toObject();
  first.insert(QStringLiteral("width"), size.width());
  first.insert(QStringLiteral("height"), size.height());
  screens.replace(0, first);
  configuration.insert(QStringLiteral("screens"), screens);
  setConfiguration(configuration);
}

ScopedScreenSize::~ScopedScreenSize() {
  if (!before_.isEmpty()) setConfiguration(before_);
}

}  // namespace vxa::test
