#pragma once
// What the tester's code pane says about the word under the mouse: the hover
// text (a macro's value, else a prompt's wave path) and the texts of the
// context menu's prompt commands.
#include "platform/requiredcallback.h"

#include <QString>

namespace vxa::phrasetester {

inline const QString kNoTextForPrompt = QStringLiteral("No text found for prompt=");
inline const QString kNoPromptPath = QStringLiteral("No prompt file path resolved for: ");
inline const QString kWaveNotCopied = QStringLiteral("Error - WAV file not copied over: ");
inline const QString kPromptNotCompiled = QStringLiteral(
    "That prompt not found in the compiled file - be sure you've saved and compiled your project");
inline const QString kCouldNotFindFile = QStringLiteral("Could not find file=");

// The hover step for a word: nothing (the hint stays) for a blank word, the
// same word as last time (any case) or a word holding \ / ' " > <; otherwise
// the new hint, tabs removed ("" when neither lookup knows the word).
// lastWord is updated as the steps say.
struct HoverLookups {
  RequiredCallback<QString(const QString&)> macro;
  RequiredCallback<QString(const QString&)> promptPath;
};
bool hoverText(const QString& word, QString& lastWord, const HoverLookups& lookups, QString* hint);

// The message of "Fetch prompt text" for a word, its path and its wording.
QString fetchPromptText(const QString& word, const QString& path, const QString& wording);

}  // namespace vxa::phrasetester
