#include "editor/DocumentRules.h"

#include "remote/ServerPaths.h"
#include "remote/ShellQuote.h"

namespace vxa {
namespace {

QString fullPathTitle(const QString& dash, const QString& path) {
  return kProgramTitle + dash + QStringLiteral("[") + path + QStringLiteral("]");
}

QString fileNameTitle(const QString& fileName) { return kProgramTitle + QStringLiteral(" - ") + fileName; }

}  // namespace

FileKind fileKindOfExtension(const QString& ext) {
  if (ext == "VXA" || ext == "VXX") return FileKind::Conversation;
  if (ext == "GRXML") return FileKind::Xml;
  if (ext == "GSL" || ext == "GRAMMAR" || ext == "ABNF" || ext == "TXT") return FileKind::Grammar;
  if (ext == "PS" || ext == "PSX") return FileKind::PhraseServer;
  return FileKind::Other;
}

QString openedFileTitle(bool showFullPath, const QString& serverPathAsPassed, const QString& localFileName) {
  return showFullPath ? fullPathTitle(QStringLiteral("- "), serverPathAsPassed) : fileNameTitle(localFileName);
}

QString switchedFileTitle(bool showFullPath, const QString& scriptPath) {
  return showFullPath ? fullPathTitle(QStringLiteral(" - "), scriptPath) : fileNameTitle(remoteFileName(scriptPath));
}

bool isServerFilePath(const QString& path) {
  if (!path.startsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('/'))) return false;
  if (containsControlCharacter(path)) return false;
  const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
  return name != QStringLiteral(".") && name != QStringLiteral("..");
}

}  // namespace vxa
