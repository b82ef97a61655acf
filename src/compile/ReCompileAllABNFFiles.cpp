#include "compile/ReCompileAllABNFFiles.h"

#include "compile/CompileABNFFile.h"
#include "compile/GrammarFiles.h"
#include "compile/GrammarHost.h"
#include "compile/GrammarJob.h"
#include "platform/interactiongathering.h"
#include "remote/ConnectionDown.h"
#include "remote/ServerFiles.h"

namespace vxa {

namespace {
// The loop over the folder's grammars, its notices gathered by the caller.
void recompileFolder(GrammarJob& job, const QString& strPathToABNFFiles, const QString& commonServerPath,
                     int& iGoodCount, int& iBadCount);
}  // namespace

void ReCompileAllABNFFiles(GrammarJob& job, const QString& strPathToABNFFiles, int& iGoodCount, int& iBadCount) {
  const QString commonServerPath = strPathToABNFFiles + u'/' + kCommonGrammarFileName;
  // A grammar's failure is said once per kind, however many grammars fail.
  withMessagesGathered([&] { recompileFolder(job, strPathToABNFFiles, commonServerPath, iGoodCount, iBadCount); });
}

namespace {

void recompileFolder(GrammarJob& job, const QString& strPathToABNFFiles, const QString& commonServerPath,
                     int& iGoodCount, int& iBadCount) {
  for (const SftpEntry& entry : job.files.listFolder(strPathToABNFFiles)) {
    if (connectionFoundDown()) break;
    int openTab = 0;
    if (entry.isFolder || entry.name.size() < 5 || !bIsAbnfGrammar(entry.name)) continue;
    // An open grammar was compiled from its tab, with its unsaved edits.
    if (!job.host.strFindOpenFileByName(entry.name, openTab).isEmpty()) continue;

    const QString serverPath = strPathToABNFFiles + u'/' + entry.name;
    job.files.strOpenRemoteFileLocally(serverPath, true, true);
    job.host.progress(QStringLiteral("Recompiling ") + serverPath);
    const GrammarOutput output = CompileABNFFile(job, serverPath, commonServerPath, true);
    if (!output) {
      ++iBadCount;
      continue;
    }
    // A grammar that converted is compiled; it fails only when the GRXML
    // it should replace on the server did not take the new one.
    const QString grxml = strMatchingGrxmlPath(serverPath);
    if (!job.files.bRemoteFileExists(grxml) || job.host.upload(output.path(), grxml))
      ++iGoodCount;
    else
      ++iBadCount;
  }
}

}  // namespace

}  // namespace vxa
