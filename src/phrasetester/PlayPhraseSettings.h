#pragma once
// The tester window's settings between openings: its place and size, the
// splitters, the File menu's switches, the playback device and the wave
// player. Each value is read on its own; one that cannot be read keeps the
// current one, so a damaged file costs one value. A damaged place is not
// reported (the window's design place stands); any other value is.
#include "platform/forms.h"

#include <QString>

namespace vxa::phrasetester {

inline const QString kSettingsApp = QStringLiteral("VXAStudioQuindle");
inline const QString kSettingsSection = QStringLiteral("PlayPhraseForm");
// The wave player the tester's settings name; the default when none.
QString configuredWavePlayer();
// A number kept in a section of the tester's settings, `current` when none
// is stored; throws vxa::RuntimeError 13 "Type mismatch" for a stored text
// that is no number.
double storedNumber(const QString& section, const char* key, double current);

// The switches of the File menu and the playback device.
struct PlayPhraseOptions {
  bool debug = false;
  bool insertEntryNotices = false;
  bool loadDefaultResponses = false;
  bool playbackBuiltIn = false;
  bool playbackExternal = true;
  bool playbackNone = false;
};

struct PlayPhraseSettings {
  TwipsRect geometry;
  int horSplitter = 0;
  int verSplitter = 0;
  PlayPhraseOptions options;
  QString wavePlayer;
};

// The stored settings; each value missing or unreadable stays as in current
// (the wave player falls back to the default instead), reported unless it
// is part of the window's place.
PlayPhraseSettings readPlayPhraseSettings(const PlayPhraseSettings& current);
void writePlayPhraseSettings(const PlayPhraseSettings& settings);

}  // namespace vxa::phrasetester
