#include "platform/profile.h"

#include "platform/errorstep.h"
#include "platform/registry.h"

#include <QSettings>

#include <cmath>
#include <limits>

namespace vxa {
namespace {

QString settingsFile(const QString& appName) { return registry::storeFolder() + QLatin1Char('/') + appName + QStringLiteral(".ini"); }

QString settingsKey(const QString& section, const QString& key) { return section + QLatin1Char('/') + key; }

}  // namespace

QString GetSetting(const QString& appName, const QString& section, const QString& key, const QString& defaultValue) {
  QSettings settings(settingsFile(appName), QSettings::IniFormat);
  return settings.value(settingsKey(section, key), defaultValue).toString();
}

bool HasSetting(const QString& appName, const QString& section, const QString& key) {
  return QSettings(settingsFile(appName), QSettings::IniFormat).contains(settingsKey(section, key));
}

void SaveSetting(const QString& appName, const QString& section, const QString& key, const QString& value) {
  QSettings settings(settingsFile(appName), QSettings::IniFormat);
  settings.setValue(settingsKey(section, key), value);
  settings.sync();
  if (settings.status() != QSettings::NoError) throw RuntimeError(errnum::kPathFileAccess);
}

namespace {

// A stored text as a finite decimal number; NaN when it is none.
double storedNumber(const QString& text) {
  bool ok = false;
  const double value = text.trimmed().toDouble(&ok);
  return ok && std::isfinite(value) ? value : std::numeric_limits<double>::quiet_NaN();
}

}  // namespace

double inRangeOr(double stored, double least, double most, double design) {
  // NaN fails both comparisons.
  return stored >= least && stored <= most ? stored : design;
}

double GetNumberSetting(const QString& appName, const QString& section, const QString& key, double least,
                        double most, double design) {
  return inRangeOr(storedNumber(GetSetting(appName, section, key)), least, most, design);
}

bool GetFlagSetting(const QString& appName, const QString& section, const QString& key, bool design) {
  const QString text = GetSetting(appName, section, key).trimmed();
  if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
  if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
  return design;
}

TwipsRect GetPlaceSetting(const QString& appName, const QString& section, const PlaceKeys& keys,
                          const TwipsRect& fallback) {
  QSettings settings(settingsFile(appName), QSettings::IniFormat);
  auto read = [&](const char* key, double value) {
    const double stored = storedNumber(settings.value(settingsKey(section, QString::fromLatin1(key))).toString());
    return std::isnan(stored) ? value : stored;
  };
  return {read(keys.left, fallback.left), read(keys.top, fallback.top), read(keys.width, fallback.width),
          read(keys.height, fallback.height)};
}

}  // namespace vxa
