#pragma once
// The server side of a compile: where the stub lives, where it leaves its two
// result files, and the shell commands that run it.
#include <QString>

namespace vxa {

inline const QString kCompileStubPath = QStringLiteral("/opt/quarnel/sombreline/lib/VXAStudioStub");
// The local copy in the program folder that start-up uploads.
inline const QString kCompileStubLocalName = QStringLiteral("VXAStudioStub");
inline const QString kCompileLogFolder = QStringLiteral("/var/opt/quarnel/sombreline/log/");
// The error file is written last: its presence means the run has ended.
inline const QString kCompileErrorFile = kCompileLogFolder + QStringLiteral("VXAStudio.err");
inline const QString kCompileXmlFile = kCompileLogFolder + QStringLiteral("VXAStudio.xml");
inline const QString kPromptRoot = QStringLiteral("/opt/quarnel/sombreline/share/prompts/");
inline const QString kConversationFolder = QStringLiteral("/opt/quarnel/sombreline/share/tui/");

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
