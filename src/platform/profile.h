#pragma once
// Per-user program settings, kept by application name, section and key, as
// text. Each application's settings are an INI file in the per-user settings
// folder (beside the registry store).
#include "platform/forms.h"

#include <QString>

namespace vxa {

QString GetSetting(const QString& appName, const QString& section, const QString& key,
                   const QString& defaultValue = QString());
// The file is written whole through the one checked writer, or a
// RuntimeError 75 names it and why, the file left as it was. A file the
// settings cannot read is set aside under a new name (both names said, once)
// and a new one written.
void SaveSetting(const QString& appName, const QString& section, const QString& key, const QString& value);

// Whether anything, readable or not, is stored under the key.
bool HasSetting(const QString& appName, const QString& section, const QString& key);

// The settings' one rule for a number read back, whatever store held it:
// the stored value when it is finite and within [least, most], else the
// design value, without a message (a damaged or foreign value costs only
// itself).
double inRangeOr(double stored, double least, double most, double design);
// A number kept under a key, by that rule: missing, not a finite decimal
// number (blanks around it allowed) or out of range gives the design value.
double GetNumberSetting(const QString& appName, const QString& section, const QString& key, double least,
                        double most, double design);
// A switch kept as "True" or "False" (any case); anything else, or nothing,
// gives the design value, without a message.
bool GetFlagSetting(const QString& appName, const QString& section, const QString& key, bool design);

// The names of the four values that hold a window's outer rectangle.
struct PlaceKeys {
  const char *left, *top, *width, *height;
};
// A window's outer rectangle (twips) as stored under those keys. A value
// that is missing, or that is no finite decimal number (blanks around it
// allowed), is the fallback's: a damaged place costs the window its design
// value, never an error, whatever the window then checks for range.
TwipsRect GetPlaceSetting(const QString& appName, const QString& section, const PlaceKeys& keys,
                          const TwipsRect& fallback);

}  // namespace vxa
