#pragma once
// The wave of a new prompt, spoken from its text by the outside
// text-to-speech program into "tmpTTSWav.wav" in the program folder.
#include <QString>

namespace vxa::prompts {

inline const QString kPermissionDeniedText = QStringLiteral(
    "Permission denied - make sure the prompt you are editing is not marked read only and that you have "
    "permissions to create/update files in the folder where this prompt is stored.");
inline const QString kNoSpeechWaveText =
    QStringLiteral("The text-to-speech program did not make a wave file: ");

// Renders the text and returns the wave's local path, or "" after telling
// the user why not: an earlier wave that cannot be removed, a program that
// does not start, or a result that is no wave file. The program gets the
// text as one argument and a time limit, so the window is never held for
// good.
QString strRenderSpeechWave(const QString& programFolder, const QString& text);

}  // namespace vxa::prompts
