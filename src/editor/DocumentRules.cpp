/*
 * Text-only rules for opening and saving: an extension is mapped to a FileKind, window titles are
 * built by joining kProgramTitle with a file name or a bracketed path, and a typed save path is
 * vetted before any lookup.
 */
#include "editor/DocumentRules.h"

#include "platform/remotenames.h"
#include "remote/ServerPaths.h"
#include "remote/ShellQuote.h"

namespace vxa {
namespace {

// The dash is a parameter because the two bracketed title forms differ only in the blank before
// it; the path goes through shownRemoteName before it is bracketed.
QString fullPathTitle(const QString& dash, const QString& path) {
  return kProgramTitle + dash + QStringLiteral("[") + shownRemoteName(path) + QStringLiteral("]");
}

QString fileNameTitle(const QString& fileName) { return kProgramTitle + QStringLiteral(" - ") + fileName; }

}  // namespace

// Matches are exact and case sensitive: "vxa" falls through to Other, so callers upper-case the
// extension first.
FileKind fileKindOfExtension(const QString& ext) {
  if (ext == "VXA" || ext == "VXX") return FileKind::Conversation;
  if (ext == "GRXML") return FileKind::Xml;
  if (ext == "GSL" || ext == "GRAMMAR" || ext == "ABNF" || ext == "TXT") return FileKind::Grammar;
  if (ext == "PS" || ext == "PSX") return FileKind::PhraseServer;
  return FileKind::Other;
}

QString shownFileName(const QString& serverPath) { return shownRemoteName(remoteFileName(serverPath)); }

QString openedFileTitle(bool showFullPath, const QString& serverPathAsPassed, const QString& shownName) {
  return showFullPath ? fullPathTitle(QStringLiteral("- "), serverPathAsPassed) : fileNameTitle(shownName);
}

QString switchedFileTitle(bool showFullPath, const QString& scriptPath) {
  return showFullPath ? fullPathTitle(QStringLiteral(" - "), scriptPath) : fileNameTitle(shownFileName(scriptPath));
}

// Example: "/a/b" passes, while "a/b", "/a/" and "/a/.." fail; the name checked against "." and
// ".." is the text after the last slash.
bool isServerFilePath(const QString& path) {
  if (!path.startsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('/'))) return false;
  if (containsControlCharacter(path)) return false;
  const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
  return name != QStringLiteral(".") && name != QStringLiteral("..");
}

}  // namespace vxa
