#include "editor/ExtraFiles.h"

#include "editor/DocumentRules.h"
#include "platform/menuitems.h"

#include <algorithm>

namespace vxa {

QString upperExtension(const QString& path) {
  const QString name = path.mid(std::max(path.lastIndexOf('/'), path.lastIndexOf('\\')) + 1);
  const int dot = name.lastIndexOf('.');
  return dot < 0 ? QString() : name.mid(dot + 1).toUpper();
}

LanguageKind languageForExtension(const QString& ext) {
  switch (fileKindOfExtension(ext)) {
    case FileKind::Xml: return LanguageKind::Xml;
    case FileKind::Grammar: return LanguageKind::Gsl;
    case FileKind::PhraseServer: return LanguageKind::Phrase;
    case FileKind::Conversation:
    case FileKind::Other: break;
  }
  return LanguageKind::Script;
}

int imageForIncludedFile(const QString& ext) {
  // Included headers (VXH) look like scripts; a VXX has no image of its own.
  if (ext == "JS") return 0;
  if (ext == "VXA" || ext == "VXH") return 1;
  switch (fileKindOfExtension(ext)) {
    case FileKind::Xml: return 2;
    case FileKind::Grammar: return 6;
    case FileKind::PhraseServer: return 3;
    case FileKind::Conversation:
    case FileKind::Other: break;
  }
  return 8;
}

int imageForQuickViewFile(const QString& ext) {
  if (ext == "JS") return 0;
  if (ext == "VXA" || ext == "VXH") return 1;
  if (ext == "GRXML" || ext == "GSL" || ext == "GRAMMAR") return 2;
  if (ext == "ABNF") return 6;
  if (fileKindOfExtension(ext) == FileKind::PhraseServer) return 3;
  return 8;
}

QString windowListCaption(int tab, const QString& serverPath) {
  return QStringLiteral("&") + QString::number(tab) + QLatin1Char(' ') + literalMenuCaption(shownFileName(serverPath));
}

int tabFromWindowListCaption(const QString& caption) {
  if (caption.size() < 2) return 0;
  const QString rest = caption.mid(1);
  const int blank = rest.indexOf(' ');
  if (blank < 0) return 0;
  const QString number = rest.left(blank).trimmed();
  int digits = 0;
  while (digits < number.size() && number[digits].isDigit()) ++digits;
  return number.left(digits).toInt();
}

}  // namespace vxa
