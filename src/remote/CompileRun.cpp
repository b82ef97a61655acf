#include "remote/CompileRun.h"

#include "remote/ShellQuote.h"

namespace vxa {

bool compilerOptionsAskForDeadStates(const QString& compilerOptions) {
  return compilerOptions.contains(QStringLiteral("deadstates"), Qt::CaseInsensitive);
}

QString promptFolderForLanguage(const QString& strLanguage) {
  return kPromptRoot + strLanguage.trimmed() + QStringLiteral("/PCM");
}

QString scriptCompileCommand(const QString& strPathToScript, const QString& compilerOptions) {
  QString command = kCompileStubPath + QLatin1Char(' ') + shellQuote(strPathToScript);
  // Only this one option word reaches the stub, as a fixed word.
  if (compilerOptionsAskForDeadStates(compilerOptions)) command += QStringLiteral(" deadstates");
  return command;
}

QString phraseCompileCommand(const QString& strPathToPhrase, const QString& strLanguage) {
  return kCompileStubPath + QLatin1Char(' ') + shellQuote(strPathToPhrase) + QLatin1Char(' ') +
         shellQuote(promptFolderForLanguage(strLanguage));
}

QString changeToConversationFolderCommand() { return QStringLiteral("cd ") + shellQuote(kConversationFolder); }

QString makeStubExecutableCommand() { return QStringLiteral("chmod 755 ") + shellQuote(kCompileStubPath); }

}  // namespace vxa
