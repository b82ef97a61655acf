#pragma once
// Playing a prompt's wave file from the editors. The path comes from the
// compiled phrase server, so it is outside input: it is mapped into the
// local mirror (a path that would leave the mirror is refused), fetched
// there, and handed to the wave player only when the file really is a wave.
#include <QString>
#include <functional>

namespace vxa {

inline const QString kNotAWaveText = QStringLiteral("This is not a wave file: ");
inline const QString kWaveNotFetchedText = QStringLiteral("could not find remote file: ");

// True when the file starts with a RIFF header of form "WAVE".
bool bIsWaveFile(const QString& localPath);

// Fetches a server file into the mirror path given; true when it is there.
using WaveFetch = std::function<bool(const QString& serverPath, const QString& localPath)>;

// The checked mirror copy of the wave, or "" after telling the user why not.
QString strCheckedPromptWave(const QString& mirrorRoot, const QString& serverPath, const WaveFetch& fetch);

// Checks the wave as above and opens it with the desktop's player.
bool bPlayPromptWave(const QString& mirrorRoot, const QString& serverPath, const WaveFetch& fetch);

}  // namespace vxa
