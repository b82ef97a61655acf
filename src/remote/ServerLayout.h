#pragma once
// Where things live on the server: the install folder and what the program
// reads, writes and runs below it, and the log folder. Every server path the
// program builds in starts from one of these.
#include <QString>

namespace vxa {

inline const QString kServerInstallRoot = QStringLiteral("/opt/quarnel/sombreline/");
// The conversation scripts, and the shell's working folder.
inline const QString kConversationFolder = kServerInstallRoot + QStringLiteral("share/tui/");
// The header every conversation's code is run with.
inline const QString kHeaderServerPath = kConversationFolder + QStringLiteral("ConvProps.vxh");
// One folder per phrase language below it.
inline const QString kPromptRoot = kServerInstallRoot + QStringLiteral("share/prompts/");
// The compile stub that start-up uploads and the compiles run.
inline const QString kCompileStubPath = kServerInstallRoot + QStringLiteral("lib/VXAStudioStub");
// When the server holds this script, it rebuilds the server's grammars
// itself and each grammar is converted alone.
inline const QString kGrammarScriptPath = kServerInstallRoot + QStringLiteral("bin/CompileGrammars.sh");

// The server's logs, and the compile stub's result files.
inline const QString kServerLogFolder = QStringLiteral("/var/opt/quarnel/sombreline/log/");

// The prompt folder the phrase tester's program names. Its spelling, with a
// capital S, is what the tester's scripts have always been given, so it stays.
inline const QString kTesterPromptRoot = QStringLiteral("/opt/quarnel/Sombreline/share/prompts/");

}  // namespace vxa
