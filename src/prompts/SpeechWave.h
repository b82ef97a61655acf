#pragma once
// The wave of a new prompt, spoken from its text by the outside
// text-to-speech program into "tmpTTSWav.wav" in the program folder.
#include <QString>
#include <functional>

namespace vxa::prompts {

inline const QString kPermissionDeniedText = QStringLiteral(
    "Permission denied - make sure the prompt you are editing is not marked read only and that you have "
    "permissions to create/update files in the folder where this prompt is stored.");
// The messages name the program and say why no wave came.
inline const QString kSpeechProgramMissingText =
    QStringLiteral("The text-to-speech program Voicelet is not there, so no wave was made: ");
inline const QString kSpeechProgramNotRunnableText =
    QStringLiteral("The text-to-speech program Voicelet could not be started, so no wave was made: ");
inline const QString kSpeechTimeLimitText = QStringLiteral(
    "The text-to-speech program Voicelet had not finished after %1 seconds, so it was stopped and no wave was made. "
    "A shorter text may finish in time.");
inline const QString kNoSpeechWaveText =
    QStringLiteral("The text-to-speech program Voicelet ended without making a wave file: ");
inline const QString kSpeechTextTooLongText = QStringLiteral(
    "The text sent to the text-to-speech program Voicelet has %1 characters; it takes at most %2, as many as the "
    "prompt list keeps of a wording.");
inline const QString kSpeechTextControlText = QStringLiteral(
    "The text sent to the text-to-speech program Voicelet holds a control character it cannot be given: ");

// Renders the text and returns the wave's local path, or "" after telling
// the user why not: a text the program cannot be given, an earlier wave
// that cannot be removed, a program that is missing or does not start, one
// that runs past the time limit, or a result that is no wave file. The text
// reaches the program as data that no option parser reads. keepWaiting is
// asked between short waits (it may process window events); when it says
// no, the program is ended and "" comes back without a message.
QString strRenderSpeechWave(const QString& programFolder, const QString& text, int timeLimitMs,
                            const std::function<bool()>& keepWaiting);

}  // namespace vxa::prompts
