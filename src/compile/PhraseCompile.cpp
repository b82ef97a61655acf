/*
 * Runs the two phrase-server compiles that follow a script compile through runPhraseCompile. That
 * helper deletes the old results, has the runner compile, and takes a missing error file as an
 * unfinished run. The common phrase server's messages are not read; only its XML is loaded as the
 * common model. The script's own phrase server has its messages parsed into the error grid before
 * its XML is loaded. CompileCommonPhraseServer sends the phrase server's compile ahead, so
 * CheckPhraseSyntax is expected to follow it.
 */
#include "compile/PhraseCompile.h"

#include "compile/CompileHost.h"
#include "compile/CompileJob.h"
#include "compile/CompileRunner.h"
#include "compile/CompileWorkFiles.h"
#include "compile/ErrorGrid.h"
#include "compile/PhraseLanguage.h"
#include "platform/errorstep.h"
#include "platform/interaction.h"
#include "scriptmodel/ScriptModel.h"
#include "scriptmodel/WordLists.h"
#include "shell/ProcedureNames.h"

#include <QFileInfo>

namespace vxa {
namespace {

// Procedure names for runStep are given as the main window's.
ProcedureName inForm1(const char* procedure) {
  return mainWindowProcedure(QString::fromLatin1(procedure));
}

// Runs one phrase compile into fresh result files. A run that gives no
// error file never finished.
PhraseCompileOutcome runPhraseCompile(CompileJob& job, const ProcedureName& where, const QString& source,
                                      const QString& errPath, const QString& xmlPath) {
  PhraseCompileOutcome outcome;
  outcome.bRan = true;
  if (!runStep(where, [&] {
        deleteCompileWorkFile(xmlPath);
        deleteCompileWorkFile(errPath);
      })) {
    // An old result that cannot be removed must not be read as this run's.
    outcome.bTimedOut = true;
    return outcome;
  }
  runStep(where, [&] { job.runner.bCompilePhrase(source, errPath, xmlPath); });
  // Only the error file decides whether the run finished. An XML written without an error file
  // still counts as a timeout, though the caller may load it.
  outcome.bTimedOut = !QFileInfo(errPath).isFile();
  return outcome;
}

}  // namespace

PhraseCompileOutcome CompileCommonPhraseServer(CompileJob& job) {
  const ProcedureName where = inForm1("CompileCommonPhraseServer");
  if (job.vars.strCurrentPhrasePath.isEmpty()) {
    msgBox(kNoPhraseServerLoadedText);
    // An empty outcome, with bRan false, means no phrase server path.
    return {};
  }
  const QString xmlPath = compileWorkFilePath(kXMLCommonPhraseCompileXml);
  const QString errPath = compileWorkFilePath(kXMLCommonConvCompileErr);
  // For example, "/conv/ps/App.ps" with language "ENU" gives "/conv/ps/Common_ENU.ps". A language
  // setting that is not a code falls back to "ENU".
  const QString source = strCommonPhraseServerPath(job.vars.strCurrentPhrasePath, job.vars.strLanguage);
  job.host.progress(QStringLiteral("    CommonPhrase=") + source);
  PhraseCompileOutcome outcome = runPhraseCompile(job, where, source, errPath, xmlPath);
  // The phrase server's own compile, which always comes next, runs on the
  // server while this one's result is read.
  job.runner.sendPhraseCompileAhead(job.vars.strCurrentPhrasePath);
  // The model is loaded only when the compile wrote its XML, and only then is bModelLoaded set.
  if (QFileInfo(xmlPath).isFile()) {
    runStep(where, [&] { job.model.LoadPhraseServerXMLData(xmlPath, true); });
    runStep(where, [&] { AddPhraseMacroLinks(job.model.xmlDocCommonPhrase, job.PhraseLang); });
    outcome.bModelLoaded = true;
  }
  return outcome;
}

PhraseCompileOutcome CheckPhraseSyntax(CompileJob& job) {
  const ProcedureName where = inForm1("CheckPhraseSyntax");
  if (job.vars.strCurrentPhrasePath.isEmpty()) {
    msgBox(kNoPhraseServerLoadedText);
    return {};
  }
  const QString xmlPath = compileWorkFilePath(kXMLPhraseCompileXml);
  const QString errPath = compileWorkFilePath(kXMLConvCompileErr);
  job.host.progress(QStringLiteral("    Phrase File name=") + job.vars.strCurrentPhrasePath);
  PhraseCompileOutcome outcome = runPhraseCompile(job, where, job.vars.strCurrentPhrasePath, errPath, xmlPath);
  if (QFileInfo(errPath).isFile()) {
    std::optional<int> listed;
    runStep(where, [&] {
      // If the parse step fails, listed stays empty and counts as zero messages, so the grid is
      // not shown here.
      listed = ParseScriptForErrors(job.gridError, errPath, false, job.vars.strCurrentPhrasePath,
                                    job.vars.iErrorCount);
    });
    if (listed.value_or(0) > 0) job.host.showErrorGrid(true);
  }
  if (QFileInfo(xmlPath).isFile()) {
    runStep(where, [&] { job.model.LoadPhraseServerXMLData(xmlPath, false); });
    runStep(where, [&] { AddPhraseMacroLinks(job.model.xmlDocPhrase, job.PhraseLang); });
    outcome.bModelLoaded = true;
  }
  // Whatever was shown above, the grid ends up shown exactly when the counted errors are above
  // zero.
  job.host.showErrorGrid(job.vars.iErrorCount > 0);
  return outcome;
}

}  // namespace vxa
