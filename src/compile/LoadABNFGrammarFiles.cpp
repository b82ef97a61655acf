/*
 * Adds to the included files the ABNF source of each GRXML listed there, when the server has that
 * source. When the server lacks the grammar script, it also adds the common grammar file from the
 * source's folder.
 */
#include "compile/LoadABNFGrammarFiles.h"

#include "compile/GrammarFiles.h"
#include "compile/GrammarJob.h"
#include "platform/grid.h"
#include "remote/ServerFiles.h"
#include "remote/ServerPaths.h"
#include "scriptmodel/RelatedFiles.h"

namespace vxa {

void LoadABNFGrammarFiles(GrammarJob& job) {
  // Taken before anything is added: an addition may re-sort the list.
  const Grid& included = job.related.gridIncludedFiles();
  QStringList listed;
  for (int row = included.fixedRows(); row < included.rows(); ++row)
    listed << included.text(row, relatedfiles::kFullPath);

  for (const QString& path : listed) {
    if (!bIsGrxmlGrammar(path)) continue;
    // For example, "/g/menu.grxml" gives "/g/menu.abnf".
    const QString source = strAbnfSourcePath(path);
    if (!job.files.bRemoteFileExists(source)) continue;
    job.related.AddIncludeFile(source);
    if (!job.files.bRemoteFileExists(kGrammarScriptPath))
      job.related.AddIncludeFile(remoteParentFolderName(source) + u'/' + kCommonGrammarFileName);
  }
}

}  // namespace vxa
