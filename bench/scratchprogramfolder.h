#pragma once
// A fresh program folder and settings store for one bench process: the
// built program's files but the IDE itself, so that every measured start
// meets the state a new user's first start meets.
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace bench {

inline void useScratchProgramFolder(const QTemporaryDir& scratch, const QString& builtProgramDir) {
  for (const char* folder : {"program", "registry"}) QDir(scratch.path()).mkpath(folder);
  qputenv("VXA_PROGRAM_FOLDER", QFile::encodeName(scratch.path() + "/program"));
  qputenv("VXA_REGISTRY_DIR", QFile::encodeName(scratch.path() + "/registry"));
  const QDir built(builtProgramDir);
  for (const QString& name : built.entryList(QDir::Files))
    if (name != "VXAStudioQuindle") QFile::copy(built.filePath(name), scratch.path() + "/program/" + name);
}

}  // namespace bench
