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

}  // namespace vxa
