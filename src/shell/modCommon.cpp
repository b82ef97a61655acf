#include "shell/modCommon.h"

#include "platform/errorstep.h"
#include "platform/fso.h"
#include "platform/inifile.h"
#include "shell/ProcedureNames.h"

namespace vxa {
namespace {

bool isSeparator(QChar c) {
  return c == QLatin1Char(':') || c == QLatin1Char(';') || c == QLatin1Char('=') || c == QLatin1Char('(') ||
         c == QLatin1Char(')');
}

}  // namespace

QString strStripWhitespace(const QString& strText, bool bLeadingOnly, bool bStripSeparators) {
  QString result;
  for (qsizetype i = 0; i < strText.size(); ++i) {
    QChar c = strText[i];
    if (c.unicode() <= 32) continue;
    if (isSeparator(c)) {
      if (!bStripSeparators) result += c;
      continue;
    }
    if (bLeadingOnly) return strText.mid(i);
    result += c;
  }
  return result;
}

void CreateFullDirectoryPath(const QString& strPath) {
  if (strPath.size() <= 1) return;
  const QStringList pieces = strPath.split(QLatin1Char('/'));
  QString growing;
  for (qsizetype i = 0; i + 1 < pieces.size(); ++i) {
    growing += pieces[i] + QLatin1Char('/');
    runStep(startupModuleProcedure(QStringLiteral("CreateFullDirectoryPath")), [&] {
      if (!fso::folderExists(growing)) fso::createFolder(growing);
    });
  }
}

QString strReadIniValue(const QString& strSection, const QString& strKey, const QString& strFile) {
  try {
    return ini::readValue(strFile, strSection, strKey).value_or(QString()).left(kIniValueLimit);
  } catch (const std::exception&) {
    return QString();
  }
}

}  // namespace vxa
