/*
 * Converts an EditorProfile to and from named values in an EditorProfileStore, using only ints and
 * strings. Saving writes all nine values, with booleans as 1 or 0 and the colour overrides as one
 * "Name=#rrggbb" list. Loading treats the version value as the sign that a profile is stored, then
 * reads each value separately, skipping missing or out-of-range ones.
 */
#include "platform/codeeditorprofile.h"

#include "platform/codeeditorfont.h"

#include <QFontDatabase>
#include <QStringList>

namespace vxa {

namespace {

const QString kVersion = QStringLiteral("ProfileVersion");
const QString kFontName = QStringLiteral("FontName");
const QString kFontSize = QStringLiteral("FontSize");
const QString kTabWidth = QStringLiteral("TabWidth");
const QString kIndentWithTabs = QStringLiteral("IndentWithTabs");
const QString kAutoIndent = QStringLiteral("AutoIndent");
const QString kShowWhitespace = QStringLiteral("ShowWhitespace");
const QString kColors = QStringLiteral("Colors");
const QString kBackground = QStringLiteral("Background");

// Returns nothing when the value is absent or does not convert to an int; "12" gives 12, "abc"
// nothing.
std::optional<int> intValue(const EditorProfileStore& store, const QString& name) {
  const auto v = store.value(name);
  if (!v) return std::nullopt;
  bool ok = false;
  const int n = v->toInt(&ok);
  return ok ? std::optional<int>(n) : std::nullopt;
}

std::optional<QString> stringValue(const EditorProfileStore& store, const QString& name) {
  const auto v = store.value(name);
  if (!v) return std::nullopt;
  return v->toString();
}

// "Comment=#008000;String=#A31515"
QString coloursText(const QMap<QString, QColor>& colours) {
  // Invalid colours are skipped; the QMap yields its names in sorted order, and QColor::name gives
  // "#rrggbb".
  QStringList parts;
  for (auto it = colours.begin(); it != colours.end(); ++it)
    if (it.value().isValid()) parts << it.key() + '=' + it.value().name();
  return parts.join(';');
}

// Skips empty parts, parts with no name before '=', and colours QColor cannot parse; a later
// duplicate name wins. "Comment = #008000;;=x;Bad=zz" gives only Comment.
QMap<QString, QColor> parseColours(const QString& text) {
  QMap<QString, QColor> colours;
  for (const QString& part : text.split(';', Qt::SkipEmptyParts)) {
    const int eq = part.indexOf('=');
    if (eq <= 0) continue;
    const QColor colour(part.mid(eq + 1).trimmed());
    if (colour.isValid()) colours.insert(part.left(eq).trimmed(), colour);
  }
  return colours;
}

}  // namespace

EditorProfile defaultEditorProfile() {
  EditorProfile profile;
  profile.font = pointSizedFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  return profile;
}

void saveEditorProfile(const EditorProfile& profile, EditorProfileStore& store) {
  store.setValue(kVersion, 1);
  store.setValue(kFontName, profile.font.family());
  // Stored in whole points, so 8.25 points is saved as 8.
  store.setValue(kFontSize, qRound(pointSizedFont(profile.font).pointSizeF()));
  store.setValue(kTabWidth, profile.tabWidth);
  store.setValue(kIndentWithTabs, profile.indentWithTabs ? 1 : 0);
  store.setValue(kAutoIndent, profile.autoIndent ? 1 : 0);
  store.setValue(kShowWhitespace, profile.showWhitespace ? 1 : 0);
  store.setValue(kColors, coloursText(profile.colours));
  store.setValue(kBackground, profile.background.isValid() ? profile.background.name() : QString());
}

bool loadEditorProfile(const EditorProfileStore& store, EditorProfile& profile) {
  // Without a version value the profile is left untouched.
  if (!store.value(kVersion)) return false;
  if (auto name = stringValue(store, kFontName); name && !name->isEmpty()) profile.font.setFamily(*name);
  // Sizes of 1 to 199 and tab widths of 1 to 32 are accepted; other values keep the current
  // setting.
  if (auto size = intValue(store, kFontSize); size && *size > 0 && *size < 200) profile.font.setPointSize(*size);
  if (auto tab = intValue(store, kTabWidth); tab && *tab > 0 && *tab <= 32) profile.tabWidth = *tab;
  if (auto v = intValue(store, kIndentWithTabs)) profile.indentWithTabs = *v != 0;
  if (auto v = intValue(store, kAutoIndent)) profile.autoIndent = *v != 0;
  if (auto v = intValue(store, kShowWhitespace)) profile.showWhitespace = *v != 0;
  // A stored colour list replaces all overrides rather than merging with them; an empty background
  // string gives an invalid colour.
  if (auto text = stringValue(store, kColors)) profile.colours = parseColours(*text);
  if (auto text = stringValue(store, kBackground)) profile.background = QColor(*text);
  return true;
}

}  // namespace vxa
