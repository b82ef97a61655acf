#include "remote/CompileRun.h"

#include "platform/errorstep.h"
#include "platform/forms.h"
#include "platform/interaction.h"
#include "platform/sftpclient.h"
#include "remote/RemoteJob.h"
#include "remote/ShellQuote.h"
#include "remote/ProgramSftpService.h"
#include "remote/frmSSHDebug.h"
#include "shell/Module1.h"
#include "shell/ProgramVariables.h"
#include "shell/RegistryAPI.h"

#include <QFile>

namespace vxa {
namespace {

// The stub gets this long to answer before the command is resent.
constexpr int kCompileCommandSeconds = 20;
// Tests of the error file after the command returned.
constexpr int kCompilePolls = 21;
constexpr int kScriptPollMilliseconds = 500;
constexpr int kPhrasePollMilliseconds = 750;

ProcedureName where(const char* procedure) {
  return {QString::fromLatin1(procedure), QStringLiteral("Form"), QStringLiteral("frmSSHDebug")};
}

void removeLocalFile(const QString& path) {
  if (QFile::exists(path) && !QFile::remove(path)) throw RuntimeError(75, QStringLiteral("Path/File access error"));
}

// The previous run's results, here and on the server, must never be read as
// this run's: the local copies go first, so a run that times out leaves
// nothing behind to be mistaken for its result. False when a local copy
// could not be removed (after a message).
bool removeOldResults(const ProcedureName& here, const QString& strPathToErrFile, const QString& strPathToXMLOutput) {
  const bool removed = runStep(here, [&] {
    removeLocalFile(strPathToErrFile);
    removeLocalFile(strPathToXMLOutput);
  });
  runSilently([] { sftpService().SftpClient().remove(kCompileErrorFile); });
  runSilently([] { sftpService().SftpClient().remove(kCompileXmlFile); });
  return removed;
}

}  // namespace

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

bool frmSSHDebug::bCompileScript(const QString& strPathToScript, const QString& strPathToErrFile,
                                 const QString& strPathToXMLOutput) {
  const ProcedureName here = where("bCompileScript");
  const RemoteJob job(QStringLiteral("compiling ") + strPathToScript);
  if (job.refused()) {
    msgBox(job.refusalText());
    return false;
  }
  QString command;
  // A path that cannot be put into a command ends the run before anything
  // is removed or sent.
  if (!runStep(here, [&] {
        const QString options =
            GetRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, QStringLiteral("CompilerOptions"), 1, QString())
                .toString();
        command = scriptCompileCommand(strPathToScript, options);
      }))
    return false;
  if (!removeOldResults(here, strPathToErrFile, strPathToXMLOutput)) return false;
  runStep(here, [&] { CallRemoteFunction(command, kCompileCommandSeconds); });
  return fetchCompileResults("bCompileScript", kScriptPollMilliseconds,
                             QStringLiteral("Script compile attempt did not complete in a timely fashion."),
                             strPathToErrFile, strPathToXMLOutput);
}

bool frmSSHDebug::bCompilePhrase(const QString& strPathToPhrase, const QString& strPathToErrFile,
                                 const QString& strPathToXMLOutput) {
  const ProcedureName here = where("bCompilePhrase");
  const RemoteJob job(QStringLiteral("compiling ") + strPathToPhrase);
  if (job.refused()) {
    msgBox(job.refusalText());
    return false;
  }
  QString command;
  if (!runStep(here, [&] { command = phraseCompileCommand(strPathToPhrase, programVariables().strLanguage); }))
    return false;
  if (!removeOldResults(here, strPathToErrFile, strPathToXMLOutput)) return false;
  runStep(here, [&] { CallRemoteFunction(command, kCompileCommandSeconds); });
  return fetchCompileResults("bCompilePhrase", kPhrasePollMilliseconds,
                             QStringLiteral("Phrase compile attempt did not complete in a timely fashion."),
                             strPathToErrFile, strPathToXMLOutput);
}

bool frmSSHDebug::fetchCompileResults(const char* procedure, int pollMilliseconds, const QString& timeoutText,
                                      const QString& strPathToErrFile, const QString& strPathToXMLOutput) {
  const ProcedureName here = where(procedure);
  SftpService& sftp = sftpService();
  // The stub writes the error file last, so once it is there the run is over.
  // These sleeps let no events in: nothing may start another run meanwhile.
  bool ended = false;
  for (int test = 0; test < kCompilePolls && !ended; ++test) {
    runStep(here, [&] { ended = sftp.bRemoteFileExists(kCompileErrorFile); });
    if (!ended) sleepMs(pollMilliseconds);
  }
  if (!ended) {
    msgBox(timeoutText);
    return false;
  }
  bool result = false;
  runStep(here, [&] {
    if (!sftp.bRemoteFileExists(kCompileXmlFile)) return;
    result = true;
    sftpTransfers().myCopyFileRemoteToLocal(kCompileXmlFile, strPathToXMLOutput, true, true, true);
  });
  // The polls above found the error file: asking again would only cost a
  // round trip.
  runStep(here, [&] { sftpTransfers().myCopyFileRemoteToLocal(kCompileErrorFile, strPathToErrFile, true, true, true); });
  return result;
}

}  // namespace vxa
