#include "compile/GrammarFiles.h"

#include "platform/fso.h"
#include "remote/ServerPaths.h"

#include <QFileInfo>

namespace vxa {

bool bIsAbnfGrammar(const QString& strPath) { return strPath.endsWith(QStringLiteral(".abnf"), Qt::CaseInsensitive); }

bool bIsGrxmlGrammar(const QString& strPath) {
  return strPath.endsWith(QStringLiteral(".grxml"), Qt::CaseInsensitive);
}

QString strMatchingGrxmlPath(const QString& strAbnfPath) { return strAbnfPath.chopped(4) + QStringLiteral("grxml"); }

QString strAbnfSourcePath(const QString& strGrxmlPath) { return strGrxmlPath.chopped(5) + QStringLiteral("abnf"); }

bool bIsCommonGrammarFile(const QString& strPath) {
  return remoteFileName(strPath).compare(kCommonGrammarFileName, Qt::CaseInsensitive) == 0;
}

QString strCompareReferencePath(const QString& strLocalCommonPath) { return strLocalCommonPath + QStringLiteral(".temp"); }

void renewCompareReference(const QString& strLocalPath) {
  if (strLocalPath.isEmpty() || !bIsCommonGrammarFile(strLocalPath) || !QFileInfo(strLocalPath).isFile()) return;
  fso::copyFile(strLocalPath, strCompareReferencePath(strLocalPath));
}

QString strGrammarResultText(int iGoodCount, int iBadCount) {
  const QString good = QString::number(iGoodCount);
  const QString bad = QString::number(iBadCount);
  if (iGoodCount > 0 && iBadCount == 0) return good + QStringLiteral(" ABNF files compiled");
  if (iGoodCount > 0) return bad + QStringLiteral(" ABNF files failed to compile.  ") + good +
                             QStringLiteral(" ABNF files compiled OK.");
  if (iBadCount > 0) return bad + QStringLiteral(" ABNF files failed to compile");
  return QStringLiteral("No ABNF files compiled");
}

}  // namespace vxa
