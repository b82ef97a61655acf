#include "compile/CompileABNFFile.h"

#include "compile/GrammarConverter.h"
#include "compile/GrammarFiles.h"
#include "compile/GrammarHost.h"
#include "compile/GrammarJob.h"
#include "platform/errorstep.h"
#include "platform/fso.h"
#include "platform/interaction.h"
#include "remote/LineEnds.h"
#include "remote/ServerFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace vxa {
namespace {

// The grammar is converted under its server file's name, in a folder of its
// own so that no name can meet the output's, and the converter's report
// names the file the user knows ("YesNo.abnf: line 4, column 28: ...").
const QString kInputFolder = QStringLiteral("grammar");
const QString kOutputName = QStringLiteral("ABNFOutput.grxml");
const QString kReportName = QStringLiteral("ABNFOutput.err");

QString existingMirrorCopy(ServerFiles& files, const QString& serverPath) {
  const QString local = files.strGetLocalPathFromRemotePath(serverPath);
  return !local.isEmpty() && QFileInfo(local).isFile() ? local : QString();
}

void reportFailure(GrammarJob& job, const QString& serverPath, const QString& reportPath, bool ended,
                   bool bSilent) {
  const QString line = kGrammarErrorText + serverPath;
  if (bSilent) {
    job.host.progress(line);
    if (ended) job.host.progress(kConverterEndedText);
    return;
  }
  if (ended) {
    msgBox(line + QStringLiteral("\r\n") + kConverterEndedText);
  } else if (QFileInfo(reportPath).isFile()) {
    msgBox(line);
    job.host.showTextFile(reportPath, serverPath);
  } else {
    msgBox(line + QStringLiteral("\r\n") + kNoErrorFileText);
  }
}

}  // namespace

GrammarOutput CompileABNFFile(GrammarJob& job, const QString& strServerPath, const QString& strCommonServerPath,
                              bool bSilent) {
  const QString grammarCopy = existingMirrorCopy(job.files, strServerPath);
  if (grammarCopy.isEmpty()) return {};

  QByteArray input = fso::readAllBytes(grammarCopy);
  if (!job.files.bRemoteFileExists(kGrammarScriptPath)) {
    const QString commonCopy = existingMirrorCopy(job.files, strCommonServerPath);
    if (commonCopy.isEmpty()) return {};
    input += "\r\n" + fso::readAllBytes(commonCopy);
  }

  auto folder = std::make_shared<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/vxa-abnf-XXXXXX"));
  if (!folder->isValid()) throw RuntimeError(errnum::kPathFileAccess);
  if (!QDir(folder->path()).mkdir(kInputFolder)) throw RuntimeError(errnum::kPathFileAccess);
  const QString inputPath = folder->filePath(kInputFolder + QLatin1Char('/') + QFileInfo(strServerPath).fileName());
  const QString outputPath = folder->filePath(kOutputName);
  const QString reportPath = folder->filePath(kReportName);
  fso::writeAllBytes(inputPath, input);

  const bool ended =
      GrammarConverter::convert(inputPath, outputPath, job.converterTimeLimitMs) == GrammarConverter::End::Ended;
  if (!ended && QFileInfo(outputPath).isFile()) {
    convertFileUnixToDos(outputPath);
    return GrammarOutput(std::move(folder), outputPath);
  }
  reportFailure(job, strServerPath, reportPath, ended, bSilent);
  return {};
}

}  // namespace vxa
