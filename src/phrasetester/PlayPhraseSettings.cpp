#include "phrasetester/PlayPhraseSettings.h"

#include "phrasetester/NumberText.h"
#include "phrasetester/PhraseTester.h"
#include "platform/errorstep.h"
#include "platform/profile.h"
#include "phrasetester/TesterProcedure.h"

namespace vxa::phrasetester {

namespace {

QString stored(const char* key, const QString& current) {
  return GetSetting(kSettingsApp, kSettingsSection, QString::fromLatin1(key), current);
}

QString flagText(bool on) { return on ? QStringLiteral("True") : QStringLiteral("False"); }

// Each read is a step of its own: a failure is reported and the value kept.
template <typename T>
void readNumber(const char* key, T& value) {
  runStep(testerProcedure("LoadSettings"), [&] {
    value = T(storedNumber(kSettingsSection, key, value));
  });
}

void readFlag(const char* key, bool& value) {
  runStep(testerProcedure("LoadSettings"), [&] {
    const QString text = stored(key, flagText(value));
    const bool on = text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
    if (!on && text.compare(QLatin1String("False"), Qt::CaseInsensitive) != 0)
      throw RuntimeError(errnum::kTypeMismatch);
    value = on;
  });
}
}  // namespace

QString configuredWavePlayer() { return stored("WavePlayer", kDefaultWavePlayer); }

double storedNumber(const QString& section, const char* key, double current) {
  return settingAsNumber(GetSetting(kSettingsApp, section, QString::fromLatin1(key), numberText(current)));
}

PlayPhraseSettings readPlayPhraseSettings(const PlayPhraseSettings& current) {
  PlayPhraseSettings s = current;
  // The place is checked for range when the window takes it; a value
  // that cannot be read is the current one, without a message.
  s.geometry = GetPlaceSetting(kSettingsApp, kSettingsSection, {"Left", "Top", "Width", "Height"}, current.geometry);
  readFlag("Debug", s.options.debug);
  readNumber("HorSplitter", s.horSplitter);
  readNumber("VerSplitter", s.verSplitter);
  readFlag("AudioNone", s.options.playbackNone);
  readFlag("AudioBuiltIn", s.options.playbackBuiltIn);
  readFlag("AudioExternal", s.options.playbackExternal);
  readFlag("InsertFunctionDump", s.options.insertEntryNotices);
  readFlag("LoadDefaultResponses", s.options.loadDefaultResponses);
  runStep(testerProcedure("LoadSettings"), [&] { s.wavePlayer = configuredWavePlayer(); });
  return s;
}

void writePlayPhraseSettings(const PlayPhraseSettings& s) {
  runStep(testerProcedure("SaveSettings"), [&] {
    auto put = [](const char* key, const QString& value) {
      SaveSetting(kSettingsApp, kSettingsSection, QString::fromLatin1(key), value);
    };
    put("Left", numberText(s.geometry.left));
    put("Top", numberText(s.geometry.top));
    put("Width", numberText(s.geometry.width));
    put("Height", numberText(s.geometry.height));
    put("HorSplitter", QString::number(s.horSplitter));
    put("VerSplitter", QString::number(s.verSplitter));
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
