#include "folderserver.h"

#include "platform/forms.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vxa::test {

QString serverFile(const QString& serverPath) { return appPath("server" + serverPath); }
QString mirrorFile(const QString& serverPath) { return appPath("LocalRoot" + serverPath); }

void installFolderServerReads(MainFormHooks& h) {
  h.bRemoteFileExists = [](const QString& path) { return QFileInfo::exists(serverFile(path)); };
  h.strGetLocalPathFromRemotePath = [](const QString& path) { return mirrorFile(path); };
  h.myCopyFileRemoteToLocal = [](const QString& remote, const QString& local, bool, bool, bool force) {
    if (QFileInfo::exists(local) && !force) return true;
    if (!QFileInfo::exists(serverFile(remote))) return false;
    QDir().mkpath(QFileInfo(local).path());
    QFile::remove(local);
    return QFile::copy(serverFile(remote), local);
  };
  h.strOpenRemoteFileLocally = [h](const QString& remote, bool always, bool unixToDos) {
    const QString local = h.strGetLocalPathFromRemotePath(remote);
    return h.myCopyFileRemoteToLocal(remote, local, true, unixToDos, always) ? local : QString();
  };
}

}  // namespace vxa::test
