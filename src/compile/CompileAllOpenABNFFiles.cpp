#include "compile/CompileAllOpenABNFFiles.h"

#include "compile/CompileABNFFile.h"
#include "compile/GrammarFiles.h"
#include "compile/GrammarHost.h"
#include "compile/GrammarJob.h"
#include "compile/ReCompileAllABNFFiles.h"
#include "filehistory/FileCompare.h"
#include "platform/interactiongathering.h"
#include "platform/errorstep.h"
#include "platform/fso.h"
#include "platform/grid.h"
#include "platform/interaction.h"
#include "remote/ConnectionDown.h"
#include "remote/ServerFiles.h"
#include "remote/ServerPaths.h"
#include "remote/ShellQuote.h"
#include "scriptmodel/RelatedFiles.h"
#include "shell/ProcedureNames.h"
#include "shell/Module1.h"
#include "shell/RegistryAPI.h"

#include <QFileInfo>
#include <optional>

namespace vxa {
namespace {

const ProcedureName kWhere = mainWindowProcedure(QStringLiteral("CompileOpenABNFFiles"));

struct CommonFile {
  QString serverPath;
  QString localPath;
};

// Without the grammar script every grammar needs the common file open in a
// tab, its mirror copy and its compare reference; nothing when one is
// missing (with the message due).
std::optional<CommonFile> commonFileOfOpenTabs(GrammarJob& job, bool bSilent) {
  int tab = 0;
  CommonFile common;
  common.serverPath = job.host.strFindOpenFileByName(kCommonGrammarFileName, tab);
  if (common.serverPath.isEmpty()) {
    if (!bSilent) msgBox(kGrammarsNotReferencedText);
    return std::nullopt;
  }
  common.localPath = job.files.strGetLocalPathFromRemotePath(common.serverPath);
  if (common.localPath.isEmpty() || !QFileInfo(common.localPath).isFile()) {
    msgBox(kNoCommonCopyText);
    return std::nullopt;
  }
  if (!QFileInfo(strCompareReferencePath(common.localPath)).isFile()) {
    msgBox(kNoCompareReferenceText);
    return std::nullopt;
  }
  return common;
}

// A compiled grammar's result goes into the tab of its own GRXML (same
// folder) when one is open and differs from it.
void reloadOpenGrxml(GrammarJob& job, const QString& grammarPath, const QString& producedPath) {
  const QString grxml = strMatchingGrxmlPath(grammarPath);
  int tab = 0;
  const QString open = job.host.strFindOpenFileByName(remoteFileName(grxml), tab);
  if (open.isEmpty() || !job.host.bIsExtraTab(tab) || open.compare(grxml, Qt::CaseInsensitive) != 0) return;
  if (!bFilesDifferent(producedPath, job.files.strGetLocalPathFromRemotePath(open))) return;
  job.host.replaceTabText(tab, QString::fromUtf8(fso::readAllBytes(producedPath)));
}

// The common file's compare references become its current mirror copies.
void renewCompareReferences(GrammarJob& job) {
  const Grid& included = job.related.gridIncludedFiles();
  for (int row = included.fixedRows(); row < included.rows(); ++row) {
    const QString serverPath = included.text(row, relatedfiles::kFullPath);
    if (!serverPath.isEmpty()) renewCompareReference(job.files.strGetLocalPathFromRemotePath(serverPath));
  }
}

// The compile of the open grammars, its notices gathered by the caller.
void compileOpenGrammars(GrammarJob& job, bool bSilent);

}  // namespace

void CompileAllOpenABNFFiles(GrammarJob& job, bool bSilent) {
  // Files called missing by a server that cannot be reached would be
  // untrue: the command says once that it is down.
  if (!job.files.bServerReachable()) return;
  // A grammar's failure is said once per kind, however many grammars fail.
  withMessagesGathered([&] { compileOpenGrammars(job, bSilent); });
}

namespace {

void compileOpenGrammars(GrammarJob& job, bool bSilent) {
  bool scriptOnServer = false;
  std::optional<CommonFile> common;
  bool ready = false;
  runStep(kWhere, [&] {
    scriptOnServer = job.files.bRemoteFileExists(kGrammarScriptPath);
    if (!scriptOnServer) common = commonFileOfOpenTabs(job, bSilent);
    ready = scriptOnServer || common.has_value();
  });
  if (!ready) return;

  runStep(kWhere, [&] {
    job.host.showProgress();
    job.host.progress(kCompilingGrammarsText);
  });
  runStep(kWhere, [&] { job.host.SaveAll(true); });

  int good = 0, bad = 0;
  const QString commonServerPath = common ? common->serverPath : QString();
  for (const GrammarHost::ExtraTab& extra : job.host.extraTabs()) {
    if (connectionFoundDown()) break;
    if (!bIsAbnfGrammar(extra.serverPath)) continue;
    GrammarOutput output;
    // A grammar whose compile fails on an error counts as failed too.
    if (!runStep(kWhere, [&] { output = CompileABNFFile(job, extra.serverPath, commonServerPath, false); }) ||
        !output) {
      ++bad;
      continue;
    }
    ++good;
    runStep(kWhere, [&] { reloadOpenGrxml(job, extra.serverPath, output.path()); });
  }

  if (common) {
    runStep(kWhere, [&] {
      if (!bFilesDifferent(common->localPath, strCompareReferencePath(common->localPath))) return;
      if (msgBox(kCommonChangedQuestion, Buttons::YesNo) != Answer::Yes) return;
      job.host.progress(kCommonChangedLine);
      job.host.progress(kRecompilingAllLine);
      ReCompileAllABNFFiles(job, remoteParentFolderName(common->serverPath), good, bad);
      renewCompareReferences(job);
    });
  }

  runStep(kWhere, [&] { job.host.SaveAll(true); });
  if (scriptOnServer) {
    runStep(kWhere, [&] {
      job.host.progress(kForcingServerRecompileLine);
      job.host.runServerCommand(shellQuote(kGrammarScriptPath), 20);
    });
  }

  const QString result = strGrammarResultText(good, bad);
  if (bSilent) {
    job.host.progress(result);
  } else {
    job.host.hideProgress();
    msgBox(result);
  }
}

}  // namespace

bool bAutoCompileABNFToGRXML() {
  return GetRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, QStringLiteral("AutoCompileABNFToGRXML"), 4, 0)
             .toInt() == 1;
}

}  // namespace vxa
