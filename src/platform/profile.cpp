#include "platform/profile.h"

#include "platform/errorstep.h"
#include "platform/registry.h"

#include <QSettings>

#include <cmath>

namespace vxa {
namespace {

QString settingsFile(const QString& appName) { return registry::storeFolder() + QLatin1Char('/') + appName + QStringLiteral(".ini"); }

QString settingsKey(const QString& section, const QString& key) { return section + QLatin1Char('/') + key; }

}  // namespace

QString GetSetting(const QString& appName, const QString& section, const QString& key, const QString& defaultValue) {
  QSettings settings(settingsFile(appName), QSettings::IniFormat);
  return settings.value(settingsKey(section, key), defaultValue).toString();
}

void SaveSetting(const QString& appName, const QString& section, const QString& key, const QString& value) {
  QSettings settings(settingsFile(appName), QSettings::IniFormat);
  settings.setValue(settingsKey(section, key), value);
  settings.sync();
  if (settings.status() != QSettings::NoError) throw RuntimeError(errnum::kPathFileAccess);
}

double settingAsNumber(const QString& text) {
  bool ok = false;
  const double value = text.trimmed().toDouble(&ok);
  if (!ok || !fitsInLong(value)) throw RuntimeError(errnum::kTypeMismatch);
  return value;
}

TwipsRect GetPlaceSetting(const QString& appName, const QString& section, const PlaceKeys& keys,
                          const TwipsRect& fallback) {
  QSettings settings(settingsFile(appName), QSettings::IniFormat);
  auto read = [&](const char* key, double value) {
    bool ok = false;
    const double stored = settings.value(settingsKey(section, QString::fromLatin1(key))).toString().trimmed().toDouble(&ok);
    return ok && std::isfinite(stored) ? stored : value;
  };
  return {read(keys.left, fallback.left), read(keys.top, fallback.top), read(keys.width, fallback.width),
          read(keys.height, fallback.height)};
}

}  // namespace vxa
