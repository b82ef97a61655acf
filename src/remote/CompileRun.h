#pragma once
// The server side of a compile: where the stub lives, where it leaves its two
// result files, and the shell commands that run it.
#include "remote/ServerLayout.h"

#include <QString>

namespace vxa {

// The local copy in the program folder that start-up uploads.
inline const QString kCompileStubLocalName = QStringLiteral("VXAStudioStub");
// The error file is written last: its presence means the run has ended.
inline const QString kCompileErrorFile = kServerLogFolder + QStringLiteral("VXAStudio.err");
inline const QString kCompileXmlFile = kServerLogFolder + QStringLiteral("VXAStudio.xml");

// True when the stored compiler options ask for unreferenced states to be
// reported ("deadstates" anywhere, in any case).
bool compilerOptionsAskForDeadStates(const QString& compilerOptions);

// The prompt folder of a phrase language: the root, the code trimmed, "/PCM".
QString promptFolderForLanguage(const QString& strLanguage);

// The stub's command lines; every piece of text is shell-quoted, so these
// throw RuntimeError for a path holding a control character.
QString scriptCompileCommand(const QString& strPathToScript, const QString& compilerOptions);
QString phraseCompileCommand(const QString& strPathToPhrase, const QString& strLanguage);

// The commands of the connection at start.
QString changeToConversationFolderCommand();
QString makeStubExecutableCommand();

}  // namespace vxa
