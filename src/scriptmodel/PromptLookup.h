#pragma once
// Turning a word of a script or phrase server into what it stands for: a
// prompt's wave file (and its readable name and wording) or a macro's
// expansion, answered from the compiled documents. Called on every mouse
// move over an editor, so each call is a handful of direct lookups.
#include <QString>

namespace vxa {

class ScriptModel;
class ServerFiles;

// The prompt's wave file path from the phrase server, then the common phrase
// server, each asked with the name as given and then in upper case; "" when
// the name is shorter than 2 characters, holds a backslash or is not found.
// When found, strReadableName gets the stored name and strPromptText the
// wording (bGetText) or ""; when not found both keep their values.
QString strFetchPrompt(const ScriptModel& model, ServerFiles& files, const QString& strPromptName,
                       QString* strPromptText = nullptr, QString* strReadableName = nullptr, bool bGetText = false);

// The macro's expansion, tabs removed, from the script, the phrase server
// and the common phrase server in that order (name as given, then upper
// case); "" for the same names as above or when not found.
QString strFetchMacro(const ScriptModel& model, const QString& strMacroName);

}  // namespace vxa
