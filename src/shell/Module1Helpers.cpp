#include "shell/Module1Helpers.h"

#include "platform/errorstep.h"
#include "platform/fso.h"

namespace vxa {
namespace {

ProcedureName inModule1(const char* procedure) {
  return {QString::fromLatin1(procedure), QStringLiteral("Module"), QStringLiteral("Module1")};
}

const QString kFullSpacedDeclaration = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>");

}  // namespace

QString strNormalizeFilePath(QString& strPath) {
  if (strPath.isEmpty()) return QString();
  const ProcedureName where = inModule1("strNormalizeFilePath");
  QString result = strPath;
  runStep(where, [&] {
    if (strPath.back().unicode() < 20) strPath.chop(1);
    result = strPath;
  });
  runStep(where, [&] {
    if (fso::fileExists(strPath)) result = fso::fileSystemPath(strPath).trimmed();
  });
  return result;
}

bool myisalphanumericField(const QString& strText) {
  if (strText.isEmpty()) return false;
  QString rest = strText;
  rest.remove(QLatin1Char('_')).remove(QLatin1Char(' '));
  // Letters are the 26 of A to Z in either case: no other character, even
  // one that upper-cases to them, counts.
  for (QChar c : rest) {
    char16_t u = c.unicode();
    bool digit = u >= '0' && u <= '9';
    bool letter = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
    if (!digit && !letter) return false;
  }
  return true;
}

QString stripBadStuffFromXML(const QString& strXML) {
  if (strXML.size() <= 9) return QString();
  QString text = strXML;
  runStep(inModule1("stripBadStuffFromXML"), [&] {
    static const QString forms[] = {
        kFullSpacedDeclaration,
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"),
        QStringLiteral("<?xml version=\"1.0\" ?>"),
        QStringLiteral("<?xml version=\"1.0\"?>"),
    };
    for (const QString& form : forms) text.replace(form, QStringLiteral("<!-- xml -->"), Qt::CaseInsensitive);
  });
  return kFullSpacedDeclaration + QStringLiteral("\r\n") + text;
}

}  // namespace vxa
