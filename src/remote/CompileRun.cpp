#include "remote/CompileRun.h"

#include "platform/errorstep.h"
#include "platform/forms.h"
#include "platform/interaction.h"
#include "platform/sftpclient.h"
#include "platform/timelimits.h"
#include "remote/ConnectionDown.h"
#include "remote/RemoteJob.h"
#include "remote/ShellQuote.h"
#include "remote/ProgramSftpService.h"
#include "remote/ServerShell.h"
#include "shell/Module1.h"
#include "shell/ProgramVariables.h"
#include "shell/RegistryAPI.h"

#include <QFile>
#include <QList>

namespace vxa {
namespace {

// The stub gets this long to answer before the command is resent.
constexpr int kCompileCommandSeconds = 20;

void removeLocalFile(const QString& path) {
  if (QFile::exists(path) && !QFile::remove(path)) throw RuntimeError(errnum::kPathFileAccess);
}

// The previous run's results must never be read as this run's. The local
// copies go first, so a run that times out leaves nothing behind to be
// mistaken for its result. False when a local copy could not be removed
// (after a message).
bool removeOldLocalResults(const ProcedureName& here, const QString& strPathToErrFile,
                           const QString& strPathToXMLOutput) {
  return runStep(here, [&] {
    removeLocalFile(strPathToErrFile);
    removeLocalFile(strPathToXMLOutput);
  });
}

// On the server the stub removes the last run's files before it compiles,
// so a command that ran needs no removal of its own (two round trips per
// compile). A command that never came back may never have reached the
// stub: then the old files go, lest the poll take them for this run's.
void removeServerResultsUnlessRan(bool commandRan) {
  if (commandRan) return;
  runSilently([] { sftpService().SftpClient().remove(kCompileErrorFile); });
  runSilently([] { sftpService().SftpClient().remove(kCompileXmlFile); });
}

// The compiles as the program runs them: the script's with the options the
// settings hold, a phrase server's for the current language. The compile
// typed ahead and the one that waits for it must be the same line.
QString scriptCompileCommandWithOptions(const QString& strPathToScript) {
  const QString options =
      GetRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, QStringLiteral("CompilerOptions"), 1, QString()).toString();
  return scriptCompileCommand(strPathToScript, options);
}

QString phraseCompileCommandForLanguage(const QString& strPathToPhrase) {
  return phraseCompileCommand(strPathToPhrase, programVariables().strLanguage);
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

void ServerShell::sendCompileAhead(const std::function<QString()>& command) {
  // A path that cannot be put into a command is left to the compile itself,
  // which says so.
  QString line;
  if (runSilently([&] { line = command(); })) sendAhead(line, kCompileCommandSeconds);
}

void ServerShell::sendScriptCompileAhead(const QString& strPathToScript) {
  sendCompileAhead([&] { return scriptCompileCommandWithOptions(strPathToScript); });
}

void ServerShell::sendPhraseCompileAhead(const QString& strPathToPhrase) {
  sendCompileAhead([&] { return phraseCompileCommandForLanguage(strPathToPhrase); });
}

bool ServerShell::bCompileScript(const QString& strPathToScript, const QString& strPathToErrFile,
                                 const QString& strPathToXMLOutput) {
  const ProcedureName here = where("bCompileScript");
  const RemoteJob job(QStringLiteral("compiling ") + strPathToScript);
  if (job.refusedAndShown()) return false;
  QString command;
  // A path that cannot be put into a command ends the run before anything
  // is removed or sent.
  if (!runStep(here, [&] { command = scriptCompileCommandWithOptions(strPathToScript); })) return false;
  if (!removeOldLocalResults(here, strPathToErrFile, strPathToXMLOutput)) return false;
  runStep(here, [&] { CallRemoteFunction(command, kCompileCommandSeconds); });
  // A run that could not be started has no results to wait for.
  if (connectionFoundDown()) return false;
  removeServerResultsUnlessRan(bCommandComplete);
  return fetchCompileResults("bCompileScript", timeLimits().scriptPollMilliseconds,
                             QStringLiteral("Script compile attempt did not complete in a timely fashion."),
                             strPathToErrFile, strPathToXMLOutput);
}

bool ServerShell::bCompilePhrase(const QString& strPathToPhrase, const QString& strPathToErrFile,
                                 const QString& strPathToXMLOutput) {
  const ProcedureName here = where("bCompilePhrase");
  const RemoteJob job(QStringLiteral("compiling ") + strPathToPhrase);
  if (job.refusedAndShown()) return false;
  QString command;
  if (!runStep(here, [&] { command = phraseCompileCommandForLanguage(strPathToPhrase); })) return false;
  if (!removeOldLocalResults(here, strPathToErrFile, strPathToXMLOutput)) return false;
  runStep(here, [&] { CallRemoteFunction(command, kCompileCommandSeconds); });
  // A run that could not be started has no results to wait for.
  if (connectionFoundDown()) return false;
  removeServerResultsUnlessRan(bCommandComplete);
  return fetchCompileResults("bCompilePhrase", timeLimits().phrasePollMilliseconds,
                             QStringLiteral("Phrase compile attempt did not complete in a timely fashion."),
                             strPathToErrFile, strPathToXMLOutput);
}

bool ServerShell::fetchCompileResults(const char* procedure, int pollMilliseconds, const QString& timeoutText,
                                      const QString& strPathToErrFile, const QString& strPathToXMLOutput) {
  const ProcedureName here = where(procedure);
  SftpTransfers& sftp = sftpTransfers();
  // The stub writes the error file last, so once it is there the run is
  // over. Each test fetches both files in one go (their requests share the
  // round trips); an output missing beside a found error file is asked for
  // once more, as the server need not answer in order. The sleeps between
  // tests let no events in: nothing may start another run meanwhile.
  using Outcome = SftpTransfers::CopyOutcome;
  QList<Outcome> fetched;
  bool ended = false;
  for (int test = 0; test < timeLimits().compilePolls && !ended; ++test) {
    runStep(here, [&] {
      fetched = sftp.copyFilesRemoteToLocal({{kCompileErrorFile, strPathToErrFile}, {kCompileXmlFile, strPathToXMLOutput}});
    });
    // A connection found down ends the wait: no result can come.
    if (connectionFoundDown()) {
      QFile::remove(strPathToXMLOutput);
      return false;
    }
    ended = fetched.size() == 2 && fetched[0] != Outcome::Missing;
    if (!ended) sleepMs(pollMilliseconds);
  }
  if (!ended) {
    // An output fetched before the run was over is no result of it.
    QFile::remove(strPathToXMLOutput);
    msgBox(timeoutText);
    return false;
  }
  if (fetched[1] == Outcome::Missing)
    runStep(here, [&] { fetched[1] = sftp.copyFilesRemoteToLocal({{kCompileXmlFile, strPathToXMLOutput}}).value(0); });
  // An output that could not be fetched is no result either.
  return fetched[1] == Outcome::Copied;
}

}  // namespace vxa
