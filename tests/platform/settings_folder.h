#pragma once
// Helpers for tests of the per-user settings folder (registry store, key
// file, program settings).
#include "platform/registry.h"

#include <QFile>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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

// The tests run as root, whom no permission bit stops. A check of what an
// ordinary user meets runs in a child process as "nobody"; it returns "" when
// all went as expected, else what went wrong, which is printed. A failure the
// child records itself (a notice shown against the script, say) only reaches
// the child's copy of the test, so it fails the check as well.
constexpr uid_t kNobody = 65534;

inline bool asOrdinaryUser(const std::function<std::string()>& check) {
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) return false;
  if (pid == 0) {
    std::string failure = "cannot become nobody";
    if (::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0) failure = check();
    if (failure.empty() && testing::Test::HasFailure()) failure = "a check failed (see above)";
    if (!failure.empty()) std::fprintf(stderr, "as nobody: %s\n", failure.c_str());
    std::fflush(nullptr);
    ::_exit(failure.empty() ? 0 : 1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Gives a file or folder to "nobody" with the given mode.
inline bool giveToNobody(const QString& path, int mode) {
  const QByteArray name = QFile::encodeName(path);
  return ::chown(name.constData(), kNobody, kNobody) == 0 && ::chmod(name.constData(), mode) == 0;
}

// Closes the store in `folder` (below `scratch`) to writing for "nobody",
// who may still read it: the file 0400 in a folder 0500. This process lets
// go of the store first, so all it holds is in its file.
inline bool giveReadOnlyStoreToNobody(const QString& scratch, const QString& folder) {
  {
    ScopedStoreFolder other(scratch + "/other");
    registry::keyExists(0x80000002, QString());
  }
  return giveToNobody(scratch, 0755) && giveToNobody(folder + "/registry.db", 0400) && giveToNobody(folder, 0500);
}

// The notice of a store in `folder` that cannot be written; the reason in its
// middle is the database's own wording.
inline testing::Matcher<const std::string&> storeCannotBeWrittenNotice(const QString& folder) {
  return testing::AllOf(
      testing::StartsWith(("The settings store in " + folder + " cannot be written: ").toStdString()),
      testing::EndsWith(".  The changed settings are not kept."));
}

}  // namespace vxa::test
