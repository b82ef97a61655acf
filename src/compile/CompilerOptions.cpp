#include "compile/CompilerOptions.h"

namespace vxa {
namespace {

const QString kCodeBlocks = QStringLiteral("codeblocks");
const QString kDeadStates = QStringLiteral("deadstates");
const QString kSRGSSupport = QStringLiteral("SRGSSupport");

}  // namespace

CompilerKeywords compilerKeywordsIn(const QString& options) {
  return {options.contains(kCodeBlocks, Qt::CaseInsensitive), options.contains(kDeadStates, Qt::CaseInsensitive),
          options.contains(kSRGSSupport, Qt::CaseInsensitive)};
}

QString strCompilerOptions(const CompilerKeywords& keywords) {
  QString options;
  if (keywords.codeBlocks) options += kCodeBlocks + QLatin1Char(' ');
  if (keywords.deadStates) options += kDeadStates + QLatin1Char(' ');
  if (keywords.srgsSupport) options += kSRGSSupport + QLatin1Char(' ');
  return options;
}

}  // namespace vxa
