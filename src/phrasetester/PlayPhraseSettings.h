#pragma once
// The tester window's settings between openings: its place and size, the
// splitters, the File menu's switches, the playback device and the wave
// player. Each value is read on its own by the settings' rule: one that
// cannot be read gets its design value without a message, so a damaged
// file costs one value and is repaired by the next save.
#include "phrasetester/PlayPhraseLayout.h"
#include "platform/forms.h"

#include <QString>

namespace vxa::phrasetester {

inline const QString kSettingsApp = QStringLiteral("VXAStudioQuindle");
inline const QString kSettingsSection = QStringLiteral("PlayPhraseForm");
// The wave player the tester's settings name; the default when none.
QString configuredWavePlayer();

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
  int horSplitter = kDesignHorSplitter;
  int verSplitter = kDesignVerSplitter;
  PlayPhraseOptions options;
  QString wavePlayer;
};

// The stored settings; a value not stored stays as in current. A place
// value that cannot be read is current's (the window then checks the place
// for range); any other value that cannot be read is the design one, all
// without a message. The wave player is the default when none is stored. The splitters' range is the window's: splittersInRange.
PlayPhraseSettings readPlayPhraseSettings(const PlayPhraseSettings& current);
void writePlayPhraseSettings(const PlayPhraseSettings& settings);

}  // namespace vxa::phrasetester
