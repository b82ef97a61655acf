#include "scriptmodel/ConversationFinder.h"

#include "remote/ServerFiles.h"

#include <QStringList>

namespace vxa {
namespace {

QString joined(const QString& folder, const QString& name) {
  return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

bool matches(const QString& fileName, const QString& destination, const QString& extension) {
  const qsizetype dot = fileName.lastIndexOf(u'.');
  if (dot < 0 || fileName.mid(dot + 1).compare(extension, Qt::CaseInsensitive) != 0) return false;
  return fileName.startsWith(destination, Qt::CaseInsensitive);
}

QString searchFolder(ServerFiles& files, const QString& folder, const QString& destination, const QString& extension) {
  QList<SftpEntry> entries;
  try {
    entries = files.listFolder(folder);
  } catch (const std::exception&) {
    return {};  // a folder that cannot be listed adds nothing
  }
  QString found;
  for (const SftpEntry& entry : entries) {
    if (!found.isEmpty()) break;
    if (!entry.isFolder || entry.name == QLatin1String(".") || entry.name == QLatin1String("..")) continue;
    found = searchFolder(files, joined(folder, entry.name), destination, extension);
  }
  // A folder's own script wins over one found below it.
  for (const SftpEntry& entry : entries)
    if (!entry.isFolder && matches(entry.name, destination, extension)) return joined(folder, entry.name);
  return found;
}

}  // namespace

QString strFindConversationScript(ServerFiles& files, const QString& strConversationRoot,
                                  const QString& strDestination) {
  if (strDestination.isEmpty() || strConversationRoot.isEmpty()) return {};
  for (const QString& extension : {QStringLiteral("vxa"), QStringLiteral("cs"), QStringLiteral("csx")}) {
    const QString found = searchFolder(files, strConversationRoot, strDestination, extension);
    if (!found.isEmpty()) return found;
  }
  return {};
}

}  // namespace vxa
