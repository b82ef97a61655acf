/*
 * Text-only rules for opened and saved documents: the kind of an opened file by its extension, the
 * window title, and whether a server path may take a new script. Each rule answers from its string
 * arguments alone.
 */
#include "mainwindow/DocumentRules.h"

namespace vxa {

OpenedKind openedKindForExtension(const QString& ext) {
  // The comparison is exact, so the caller must upper-case the extension first; "vxa" falls
  // through to Other.
  if (ext == "VXA" || ext == "VXX") return OpenedKind::Conversation;
  if (ext == "GRXML") return OpenedKind::Xml;
  if (ext == "GSL" || ext == "GRAMMAR" || ext == "ABNF" || ext == "TXT") return OpenedKind::Grammar;
  return OpenedKind::Other;
}

QString openedFileTitle(bool showFullPath, const QString& serverPathAsPassed, const QString& localFileName) {
  if (showFullPath) return QStringLiteral("VXA Studio Quindle- [") + serverPathAsPassed + QStringLiteral("]");
  return QStringLiteral("VXA Studio Quindle - ") + localFileName;
}

bool isServerFilePath(const QString& path) {
  // "/" itself fails here, because it ends in a slash.
  if (!path.startsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('/'))) return false;
  for (QChar c : path)
    if (c.unicode() < 0x20 || c.unicode() == 0x7F) return false;
  // Only the last component is checked: "/scripts/a.vxa" passes, "/scripts/.." fails.
  const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
  return name != QStringLiteral(".") && name != QStringLiteral("..");
}

}  // namespace vxa
