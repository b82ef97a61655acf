#include "compile/ScriptCompile.h"

#include "compile/CompileHost.h"
#include "compile/CompileJob.h"
#include "compile/CompileRunner.h"
#include "compile/CompileWorkFiles.h"
#include "compile/ErrorGrid.h"
#include "compile/PhraseCompile.h"
#include "compile/PhraseLanguage.h"
#include "compile/PhraseServerFiles.h"
#include "platform/errorstep.h"
#include "platform/grid.h"
#include "platform/interaction.h"
#include "remote/ConnectionDown.h"
#include "remote/ServerFiles.h"
#include "scriptmodel/RelatedFiles.h"
#include "scriptmodel/ScriptModel.h"
#include "scriptmodel/StateList.h"
#include "scriptmodel/WordLists.h"
#include "shell/ProcedureNames.h"

#include <QFileInfo>
#include <QScopeGuard>

namespace vxa {
namespace {

const ProcedureName kWhere = mainWindowProcedure(QStringLiteral("CompileCurrentScript"));

QString selectedStateName(const Grid& gridList) {
  if (gridList.row() <= 0 || gridList.row() >= gridList.rows()) return QString();
  return gridList.text(gridList.row(), statelist::kState);
}

void reselectState(Grid& gridList, const QString& name) {
  if (name.isEmpty()) return;
  const int col = gridList.colIndex(statelist::kState);
  for (int row = 1; row < gridList.rows(); ++row) {
    if (gridList.textMatrix(row, col).compare(name, Qt::CaseInsensitive) == 0) {
      gridList.setRow(row);
      return;
    }
  }
}

// Opens, selects and compiles the phrase server of the current language.
void loadPhraseServer(CompileJob& job, ScriptCompileOutcome& outcome) {
  job.host.progress(QStringLiteral("Fetching phrase files..."));
  PhraseServerDiscovery found;
  runStep(kWhere, [&] {
    found = FetchPhraseServerFiles(job.files, job.model.xmlDocScript, job.vars.strCurrentScriptPath,
                                   job.vars.strConversationRoot);
  });
  if (connectionFoundDown()) {
    outcome.bConnectionDown = true;
    return;
  }
  job.vars.arrPhraseServerFiles = found.arrPhraseServerFiles;
  if (found.bSearched) job.host.phraseLanguagesFound(found.arrPhraseServerFiles);
  if (job.vars.arrPhraseServerFiles.isEmpty()) {
    msgBox(kNoPhraseServerFoundText);
    return;
  }
  // The listed name as it is: blanks around a name belong to it.
  const QString path = strSelectPhraseServerLanguage(job.vars.arrPhraseServerFiles, strPhraseLanguage(job.vars.strLanguage));
  if (path.isEmpty()) {
    msgBox(kCouldNotLoadPhraseServerText);
    return;
  }
  job.vars.strCurrentPhrasePath = path;
  // The common phrase server compiles while this one's files come.
  job.runner.sendPhraseCompileAhead(strCommonPhraseServerPath(path, job.vars.strLanguage));
  // The phrase server, the common one and what they name come in one round
  // of fetches (the script's own files came with the model).
  QString fetched;
  runStep(kWhere, [&] {
    job.related.setCurrentDocuments(job.vars.strCurrentScriptPath, path);
    job.related.prefetch({path, strCommonPhraseServerPath(path, job.vars.strLanguage)});
    fetched = job.related.strFetchedCopy(path);
  });
  runStep(kWhere, [&] { job.host.openPhraseServerTab(path, fetched); });
  outcome.bPhraseServerOpened = true;

  if (connectionFoundDown()) {
    outcome.bConnectionDown = true;
    return;
  }
  job.host.progress(QStringLiteral("Compiling Common phrase file..."));
  const PhraseCompileOutcome common = CompileCommonPhraseServer(job);
  job.host.progress(QStringLiteral("Compiling phrase file..."));
  const PhraseCompileOutcome own = CheckPhraseSyntax(job);
  outcome.bPhraseTimedOut = common.bTimedOut || own.bTimedOut;
}

// The inherited, imported and included files of the script and its phrase
// server, and the common phrase server when the server has it.
void collectRelatedFiles(CompileJob& job) {
  const QString& script = job.vars.strCurrentScriptPath;
  const QString& phrase = job.vars.strCurrentPhrasePath;
  job.related.setCurrentDocuments(script, phrase);
  runStep(kWhere, [&] {
    job.model.LoadInheritedPhraseStates(compileWorkFilePath(kXMLPhraseCompileXml), job.related, phrase);
  });
  runStep(kWhere, [&] { job.related.LoadImportFiles(phrase); });
  runStep(kWhere, [&] { job.related.LoadImportFiles(script); });
  runStep(kWhere, [&] { job.related.LoadIncludeFiles(script); });
  runStep(kWhere, [&] { job.related.LoadIncludeFiles(phrase); });
  runStep(kWhere, [&] { job.related.LoadScriptImportFiles(script); });
  runStep(kWhere, [&] {
    const QString common = strCommonPhraseServerPath(phrase, job.vars.strLanguage);
    if (!job.files.strGetLocalPathFromRemotePath(common).isEmpty() && job.related.bServerHas(common))
      job.related.AddIncludeFile(common);
  });
}

}  // namespace

ScriptCompileOutcome CompileCurrentScript(CompileJob& job) {
  ScriptCompileOutcome outcome;
  job.host.setProgressCaption(kCompilingCaption);
  const QString xmlPath = compileWorkFilePath(kXMLConvCompileXml);
  const QString errPath = compileWorkFilePath(kXMLConvCompileErr);
  runStep(kWhere, [&] { deleteCompileWorkFile(compileWorkFilePath(kXMLPhraseCompileXml)); });
  runStep(kWhere, [&] { deleteCompileWorkFile(xmlPath); });
  job.vars.iErrorCount = 0;
  // What an earlier run learnt of the server's files is no answer now, and
  // nothing this run reads ahead outlives it.
  job.related.forgetServerAnswers();
  const auto forgetReadAhead = qScopeGuard([&] { job.files.forgetReadAhead(); });
  QString keptState;
  runStep(kWhere, [&] { keptState = selectedStateName(job.gridList); });

  job.host.progress(QStringLiteral("Setting up remote call..."));
  // Old results that cannot be removed would be read as this run's.
  const bool cleared = runStep(kWhere, [&] {
    deleteCompileWorkFile(xmlPath);
    deleteCompileWorkFile(errPath);
  });
  job.host.progress(QStringLiteral("Compiling VXA script..."));
  if (cleared)
    runStep(kWhere, [&] { job.runner.bCompileScript(job.vars.strCurrentScriptPath, errPath, xmlPath); });
  // Every later step asks the server: the run ends here, its one message
  // said, and no file is looked for.
  if (connectionFoundDown()) {
    outcome.bConnectionDown = true;
    job.host.setNavigationTreeAvailable(false);
    return outcome;
  }
  outcome.bTimedOut = !cleared || !QFileInfo(errPath).isFile();

  job.host.progress(QStringLiteral("Parsing compiler output..."));
  if (QFileInfo(errPath).isFile()) {
    std::optional<int> listed;
    runStep(kWhere, [&] {
      listed = ParseScriptForErrors(job.gridError, errPath, true, job.vars.strCurrentScriptPath,
                                    job.vars.iErrorCount);
    });
    if (listed.value_or(0) > 0) job.host.showErrorGrid(true);
    if (job.vars.iErrorCount > 0) {
      job.host.setNavigationTreeAvailable(false);
      outcome.bErrorsCounted = true;
      return outcome;
    }
  }

  if (QFileInfo(xmlPath).isFile()) {
    // The phrase server's listing and files ride with the model's fetches
    // of inherited files instead of each waiting its turn after them.
    runStep(kWhere, [&] {
      const LikelyPhraseServerFiles likely =
          likelyPhraseServerFiles(xmlPath, job.vars.strCurrentScriptPath, job.vars.strLanguage);
      job.files.readAhead(likely.folders, likely.files);
    });
    job.related.setCurrentDocuments(job.vars.strCurrentScriptPath, job.vars.strCurrentPhrasePath);
    runStep(kWhere, [&] {
      job.model.LoadTreeDataFromXML(
          xmlPath, {job.gridList, job.related, job.vars.strCurrentScriptPath,
                    [&](const QString& root) { job.host.ConstructNewTree(root); }});
    });
    outcome.bModelLoaded = true;
    if (job.model.bHoldsConversation()) {
      job.host.setNavigationTreeAvailable(true);
      runStep(kWhere, [&] { AddMacroLinks(job.model.xmlDocScript, job.lang, job.PhraseLang); });
      loadPhraseServer(job, outcome);
    } else {
      // One word instead of a missing root, a missing state and a missing
      // phrase server, none of which the user could act on.
      outcome.bNoConversation = true;
      job.host.setNavigationTreeAvailable(false);
      msgBox(kNoConversationText.arg(job.vars.strCurrentScriptPath));
    }
  } else {
    job.host.setNavigationTreeAvailable(false);
  }

  if (outcome.bConnectionDown || connectionFoundDown()) {
    outcome.bConnectionDown = true;
    return outcome;
  }
  job.host.progress(QStringLiteral("Loading include and import files..."));
  collectRelatedFiles(job);
  runStep(kWhere, [&] { job.host.LoadABNFGrammarFiles(); });
  runStep(kWhere, [&] { reselectState(job.gridList, keptState); });
  return outcome;
}

bool bIsCompilableScript(const QString& strPath) {
  const qsizetype dot = strPath.lastIndexOf(u'.');
  const QString extension = dot < 0 ? QString() : strPath.mid(dot + 1);
  for (const char* known : {"cs", "csx", "VXA", "VXX"})
    if (extension.compare(QLatin1String(known), Qt::CaseInsensitive) == 0) return true;
  return false;
}

CompileVerdict compileVerdict(const ScriptCompileOutcome& outcome, int iErrorCount, bool bErrorGridVisible) {
  if (outcome.bConnectionDown)
    return {2, QStringLiteral("The connection to the server is down, so the script was not compiled.")};
  if (iErrorCount > 0) return {2, QStringLiteral("Errors encountered during script compile.")};
  // A run that never finished has no result to call good.
  if (outcome.bTimedOut)
    return {2, QStringLiteral("Script compile attempt did not complete in a timely fashion.")};
  if (outcome.bPhraseTimedOut)
    return {2, QStringLiteral("Phrase compile attempt did not complete in a timely fashion.")};
  // Nothing was wrong with the run, but there is no conversation to call good.
  if (outcome.bNoConversation) return {0, QStringLiteral("The script holds no conversation states")};
  if (bErrorGridVisible) return {0, QStringLiteral("There were problems with conversation script compile")};
  return {0, QStringLiteral("Conversation script compiled OK")};
}

}  // namespace vxa
