#include "folderserver.h"

#include "platform/forms.h"
#include "shell/ProgramVariables.h"
#include "shell/RegistryAPI.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vxa::test {

QString serverFile(const QString& serverPath) { return appPath("server" + serverPath); }
QString mirrorFile(const QString& serverPath) { return appPath("LocalRoot" + serverPath); }

void freshProgramWithLanguages() {
  resetProgramVariables();
  QDir program(programFolder());
  program.removeRecursively();
  program.mkpath(".");
  for (const char* name : {"VXA.lng", "Phrase.lng", "XML.lng", "GSL.lng"})
    ASSERT_TRUE(QFile::copy(QStringLiteral(VXA_BUILD_PROGRAM_DIR "/") + name, appPath(name)));
  if (bRegKeyExists(HKEY_LOCAL_MACHINE, "SOFTWARE")) DeleteRegKeyTree(HKEY_LOCAL_MACHINE, "SOFTWARE");
}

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
