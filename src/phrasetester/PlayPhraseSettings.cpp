/*
 * Each stored setting is read on its own from the profile section kSettingsSection of
 * kSettingsApp, layered over a copy of the window's current settings, and every setting is written
 * back in one step. Reading checks whether a key is stored before reading it. A missing key keeps
 * the current value, and a stored but unreadable one takes the design value. Writing uses the same
 * key names as reading, so what is saved is what the next opening reads back.
 */
#include "phrasetester/PlayPhraseSettings.h"

#include "phrasetester/NumberText.h"
#include "phrasetester/PhraseTester.h"
#include "platform/errorstep.h"
#include "platform/profile.h"
#include "phrasetester/TesterProcedure.h"

namespace vxa::phrasetester {

namespace {

// The current text is passed as the fallback GetSetting uses when the key gives nothing.
QString stored(const char* key, const QString& current) {
  return GetSetting(kSettingsApp, kSettingsSection, QString::fromLatin1(key), current);
}

QString flagText(bool on) { return on ? QStringLiteral("True") : QStringLiteral("False"); }

bool isStored(const char* key) { return HasSetting(kSettingsApp, kSettingsSection, QString::fromLatin1(key)); }

// Nothing stored keeps the window's value; a value that cannot be read is
// the design one.
bool readFlag(const char* key, bool current, bool design) {
  return isStored(key) ? GetFlagSetting(kSettingsApp, kSettingsSection, QString::fromLatin1(key), design) : current;
}

// A splitter as stored; its range is the window's (splittersInRange).
int readSplitter(const char* key, int current, int design) {
  if (!isStored(key)) return current;
  // The bounds are the full int range, so the cast to int cannot overflow. Whether the splitter
  // fits the screen is decided later by splittersInRange, not here.
  return int(GetNumberSetting(kSettingsApp, kSettingsSection, QString::fromLatin1(key), -2147483648.0, 2147483647.0,
                              design));
}

}  // namespace

QString configuredWavePlayer() { return stored("WavePlayer", kDefaultWavePlayer); }

PlayPhraseSettings readPlayPhraseSettings(const PlayPhraseSettings& current) {
  PlayPhraseSettings s = current;
  // The place is checked for range when the window takes it; a value
  // that cannot be read is the current one, without a message.
  s.geometry = GetPlaceSetting(kSettingsApp, kSettingsSection, {"Left", "Top", "Width", "Height"}, current.geometry);
  // A default-constructed PlayPhraseOptions holds the design values (for example playbackExternal
  // true, every other switch false). These are the fallbacks when a stored flag cannot be read.
  const PlayPhraseOptions design;
  PlayPhraseOptions& o = s.options;
  o.debug = readFlag("Debug", o.debug, design.debug);
  s.horSplitter = readSplitter("HorSplitter", s.horSplitter, kDesignHorSplitter);
  s.verSplitter = readSplitter("VerSplitter", s.verSplitter, kDesignVerSplitter);
  o.playbackNone = readFlag("AudioNone", o.playbackNone, design.playbackNone);
  o.playbackBuiltIn = readFlag("AudioBuiltIn", o.playbackBuiltIn, design.playbackBuiltIn);
  o.playbackExternal = readFlag("AudioExternal", o.playbackExternal, design.playbackExternal);
  o.insertEntryNotices = readFlag("InsertFunctionDump", o.insertEntryNotices, design.insertEntryNotices);
  o.loadDefaultResponses = readFlag("LoadDefaultResponses", o.loadDefaultResponses, design.loadDefaultResponses);
  // The wave player is not layered over current. With no WavePlayer key it becomes
  // kDefaultWavePlayer, whatever current held.
  s.wavePlayer = configuredWavePlayer();
  return s;
}

void writePlayPhraseSettings(const PlayPhraseSettings& s) {
  // All the writes run inside one step named SaveSettings.
  runStep(testerProcedure("SaveSettings"), [&] {
    auto put = [](const char* key, const QString& value) {
      SaveSetting(kSettingsApp, kSettingsSection, QString::fromLatin1(key), value);
    };
    put("Left", numberText(s.geometry.left));
    put("Top", numberText(s.geometry.top));
    put("Width", numberText(s.geometry.width));
    put("Height", numberText(s.geometry.height));
    // Splitters are plain integers in twips, so QString::number is enough. The geometry goes
    // through the tester's numberText.
    put("HorSplitter", QString::number(s.horSplitter));
    put("VerSplitter", QString::number(s.verSplitter));
    // Flags are written as "True" or "False".
    put("Debug", flagText(s.options.debug));
    put("AudioNone", flagText(s.options.playbackNone));
    put("AudioBuiltIn", flagText(s.options.playbackBuiltIn));
    put("AudioExternal", flagText(s.options.playbackExternal));
    put("InsertFunctionDump", flagText(s.options.insertEntryNotices));
    put("LoadDefaultResponses", flagText(s.options.loadDefaultResponses));
    put("WavePlayer", s.wavePlayer);
  });
}

}  // namespace vxa::phrasetester
