/*
 * Finds the archive root and checks, before start-up goes on, that every file and folder the
 * program keeps in its own folder can be written. programFolderWrites lists each name with its
 * kind. programFolderWritesRefused walks that list, skipping stores and, when the archive root
 * lies elsewhere, the default archive folder. For each remaining entry it checks the type of
 * anything already there and probes the folder that a write would need. It returns the first
 * refusal as a message.
 */
#include "shell/ProgramFolderFiles.h"

#include "platform/filesync.h"
#include "platform/forms.h"
#include "shell/Module1.h"
#include "shell/RegistryAPI.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace vxa {
namespace {

// The value type of the archive path setting.
constexpr int kStringType = 1;

// Whether a new file can be made inside the folder, as every writer makes
// its temporary beside its target: 0, or the errno that refused it.
int folderRefuses(const QString& folder) {
  QString probe;
  const int handle = createFileBeside(folder + QStringLiteral("/.probe"), probe, 0600);
  // errno is read straight after the failed create, before any other call can change it.
  if (handle < 0) return errno;
  ::close(handle);
  ::unlink(QFile::encodeName(probe).constData());
  return 0;
}

}  // namespace

// Falls back to the default archive folder beside the program when no path is stored, and always
// ends with "/": "/data/arch" becomes "/data/arch/".
QString strArchiveRoot() {
  QString root = GetRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, kPathToArchivesValue, kStringType, QString())
                     .toString();
  if (root.isEmpty()) root = appPath(kDefaultArchiveFolderName);
  if (!root.endsWith(QLatin1Char('/'))) root += QLatin1Char('/');
  return root;
}

QList<ProgramFolderWrite> programFolderWrites() {
  using Kind = ProgramFolderWrite::Kind;
  return {{kToDoDatabase, Kind::Store},
          {kFileHistoryDatabase, Kind::Store},
          {kMirrorFolderName, Kind::Folder},
          {kXMLConvCompileXml, Kind::File},
          {kXMLConvCompileErr, Kind::File},
          {kXMLPhraseCompileXml, Kind::File},
          {kXMLCommonPhraseCompileXml, Kind::File},
          {kXMLCommonConvCompileErr, Kind::File},
          {kViewingCopyFolderName, Kind::Folder},
          {kDefaultArchiveFolderName, Kind::Folder},
          {kTTSFolderName, Kind::Folder},
          {kVoiceletOutputName, Kind::File},
          {kResponseScriptsFolder, Kind::Folder},
          {kChangedFilesFolderName, Kind::Folder},
          {kPromptListWorkFileName, Kind::File}};
}

QString programFolderWritesRefused() {
  const QString programFolderPath = QDir::cleanPath(programFolder());
  // The paths are compared cleaned, so a stored root written with a trailing "/" still counts as
  // the default folder.
  const bool archiveHere =
      QDir::cleanPath(strArchiveRoot()) == QDir::cleanPath(appPath(kDefaultArchiveFolderName));
  // Each folder is probed at most once per call: all the files share the program folder, so it is
  // probed a single time.
  QHash<QString, int> probed;
  auto refusal = [&](const QString& folder) {
    if (!probed.contains(folder)) probed.insert(folder, folderRefuses(folder));
    return probed.value(folder);
  };
  for (const ProgramFolderWrite& entry : programFolderWrites()) {
    if (entry.kind == ProgramFolderWrite::Kind::Store) continue;
    if (entry.name == kDefaultArchiveFolderName && !archiveHere) continue;
    const bool isFolder = entry.kind == ProgramFolderWrite::Kind::Folder;
    const QString path = programFolderPath + QLatin1Char('/') + entry.name;
    const QString kind = isFolder ? QStringLiteral("folder") : QStringLiteral("file");
    auto refused = [&](const QString& reason) {
      return QStringLiteral("the %1 \"%2\" cannot be written (%3)").arg(kind, path, reason);
    };
    struct stat st {};
    const bool there = ::stat(QFile::encodeName(path).constData(), &st) == 0;
    // A name that is taken by something of the wrong kind refuses at once, with no probe: a plain
    // file where a folder belongs, or a folder where a file belongs.
    if (there && isFolder && !S_ISDIR(st.st_mode)) return refused(systemReason(ENOTDIR));
    if (there && !isFolder && !S_ISREG(st.st_mode)) return refused(QStringLiteral("it is not a regular file"));
    // A folder that is there takes the files written into it; anything
    // not there yet, and every file replaced, needs the program folder.
    const QString folder = there && isFolder ? path : programFolderPath;
    // The first refusal ends the walk; later entries go unchecked.
    if (const int error = refusal(folder)) return refused(systemReason(error));
  }
  // An empty text means every entry can be written.
  return {};
}

}  // namespace vxa
