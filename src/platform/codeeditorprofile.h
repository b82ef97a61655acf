#pragma once
// An editor's display profile (font, tabs, colours) and the small store it
// is kept in. The program keeps profiles in its settings; the store
// interface lets the main window hand the editor a registry key without
// this layer knowing the registry.
#include <QColor>
#include <QFont>
#include <QMap>
#include <QString>
#include <QVariant>
#include <optional>

namespace vxa {

// Named values, as a registry key holds them. Values are int (a 32-bit
// number) or QString (a string); nothing else is stored.
class EditorProfileStore {
public:
  virtual ~EditorProfileStore() = default;
  virtual std::optional<QVariant> value(const QString& name) const = 0;
  virtual void setValue(const QString& name, const QVariant& value) = 0;
};

struct EditorProfile {
  QFont font;
  int tabWidth = 4;
  bool indentWithTabs = false;
  bool autoIndent = true;
  bool showWhitespace = false;
  // Colour overrides by style name ("Comment", "Keywords", "States"...);
  // styles not listed keep the colour the language file gives them.
  QMap<QString, QColor> colours;
  QColor background;  // invalid: the language's background

  bool operator==(const EditorProfile&) const = default;
};

// The profile every editor starts with: the system's fixed-pitch font,
// sized in points.
EditorProfile defaultEditorProfile();

// Writes every value of the profile (always more than two, so that a
// stored profile is recognised by counting the values of its key). The
// size is stored in whole points, also for a font sized in pixels.
void saveEditorProfile(const EditorProfile& profile, EditorProfileStore& store);

// Reads the values that are present over `profile`; missing or unusable
// values leave their part unchanged. Returns true when the store held a
// profile (its version value).
bool loadEditorProfile(const EditorProfileStore& store, EditorProfile& profile);

}  // namespace vxa
