#pragma once
// Per-user program settings, kept by application name, section and key, as
// text. Each application's settings are an INI file in the per-user settings
// folder (beside the registry store).
#include <QString>

namespace vxa {

QString GetSetting(const QString& appName, const QString& section, const QString& key,
                   const QString& defaultValue = QString());
// Throws RuntimeError(75, "Path/File access error") when the file cannot be written.
void SaveSetting(const QString& appName, const QString& section, const QString& key, const QString& value);

// A stored setting's text as a number. Text that is not a number, or a
// number no window position, size or count can hold (not finite, or past a
// whole number's range), is the runtime's type mismatch.
double settingAsNumber(const QString& text);

}  // namespace vxa
