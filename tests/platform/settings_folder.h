#pragma once
// Helpers for tests of the per-user settings folder (registry store, key
// file, program settings).
#include <QFile>
#include <QString>
#include <QtGlobal>
#include <sys/stat.h>

namespace vxa::test {

// Permission bits of a file or folder; -1 when it does not exist.
inline int fileMode(const QString& path) {
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return -1;
  return static_cast<int>(st.st_mode & 0777);
}

// Points the settings folder at another folder for the life of the object.
class ScopedStoreFolder {
public:
  explicit ScopedStoreFolder(const QString& folder) : old_(qgetenv("VXA_REGISTRY_DIR")) {
    qputenv("VXA_REGISTRY_DIR", QFile::encodeName(folder));
  }
  ~ScopedStoreFolder() { qputenv("VXA_REGISTRY_DIR", old_); }
  ScopedStoreFolder(const ScopedStoreFolder&) = delete;
  ScopedStoreFolder& operator=(const ScopedStoreFolder&) = delete;

private:
  QByteArray old_;
};

}  // namespace vxa::test
