#include "shell/Module1Helpers.h"

#include "platform/fso.h"

namespace vxa {
namespace {

const QString kFullSpacedDeclaration = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>");

}  // namespace

QString strNormalizeFilePath(QString& strPath) {
  if (strPath.isEmpty()) return QString();
  if (strPath.back().unicode() < 20) strPath.chop(1);
  if (fso::fileExists(strPath)) return fso::fileSystemPath(strPath).trimmed();
  return strPath;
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
  static const QString forms[] = {
      kFullSpacedDeclaration,
      QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"),
      QStringLiteral("<?xml version=\"1.0\" ?>"),
      QStringLiteral("<?xml version=\"1.0\"?>"),
  };
  QString text = strXML;
  for (const QString& form : forms) text.replace(form, QStringLiteral("<!-- xml -->"), Qt::CaseInsensitive);
  return kFullSpacedDeclaration + QStringLiteral("\r\n") + text;
}

}  // namespace vxa
