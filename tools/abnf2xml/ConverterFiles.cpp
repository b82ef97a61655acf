#include "ConverterFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <climits>
#include <csignal>
#include <fcntl.h>
#include <random>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace abnf2xml {
namespace {

std::string kindOf(mode_t mode) {
  if (S_ISREG(mode)) return {};
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISLNK(mode)) return "a symbolic link";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a file";
}

// kindOf, with a regular file named too.
std::string kindOrRegular(mode_t mode) { return S_ISREG(mode) ? "a regular file" : kindOf(mode); }

std::string lastError() { return std::strerror(errno); }

// What a temporary's name adds to the output's: ".", ".", sixteen hex
// digits and ".part".
constexpr size_t kTemporaryNameExtra = 23;

// Closes the descriptor when it goes.
class Descriptor {
public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  // Closes now, reporting whether the data reached the file system.
  bool close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

private:
  int fd_;
};

// A path's folder, opened, and the name in it. The files are reached
// relative to the open folder, so a path as long as the system takes works
// alike for the temporary and the report beside it, whose longer names
// would pass the bound on a whole path.
class PlaceInFolder {
public:
  explicit PlaceInFolder(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string folder =
        slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : path.substr(0, slash);
    name_ = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name_.empty()) name_ = ".";
    // Opened as a place only, not for reading: a folder its user may write
    // in and enter but not list (mode 0333) takes the files all the same.
    folder_ = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  }
  ~PlaceInFolder() {
    if (folder_ >= 0) ::close(folder_);
  }
  PlaceInFolder(const PlaceInFolder&) = delete;
  PlaceInFolder& operator=(const PlaceInFolder&) = delete;

  bool isOpen() const { return folder_ >= 0; }
  int folder() const { return folder_; }
  const std::string& name() const { return name_; }
  // What stands at the name, a link itself rather than what it points at.
  bool look(struct stat& there) const {
    return ::fstatat(folder_, name_.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0;
  }

private:
  int folder_ = -1;
  std::string name_;
};

// Sixteen hex digits from the kernel's random source: a name that no one
// can guess ahead of the run, as a process id can be.
std::string randomSuffix() {
  unsigned char random[8] = {};
  if (getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
    std::random_device device;
    for (unsigned char& byte : random) byte = static_cast<unsigned char>(device());
  }
  std::string hex;
  char digits[3];
  for (const unsigned char byte : random) {
    std::snprintf(digits, sizeof digits, "%02x", byte);
    hex += digits;
  }
  return hex;
}

// The signals whose default action ends the program, all but SIGKILL and
// SIGSTOP, which cannot be caught: each one stopping a run removes the
// temporary first.
sigset_t endingSignals() {
  sigset_t set;
  ::sigemptyset(&set);
  for (const int signal : {SIGHUP, SIGINT, SIGQUIT, SIGILL, SIGTRAP, SIGABRT, SIGBUS, SIGFPE, SIGUSR1, SIGSEGV,
                           SIGUSR2, SIGPIPE, SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO, SIGSYS})
    ::sigaddset(&set, signal);
#ifdef SIGSTKFLT
  ::sigaddset(&set, SIGSTKFLT);
#endif
#ifdef SIGPWR
  ::sigaddset(&set, SIGPWR);
#endif
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) ::sigaddset(&set, signal);
  return set;
}

// Faults of an instruction, which happen again when a handler returns.
bool isFault(int signal) { return signal == SIGSEGV || signal == SIGBUS || signal == SIGILL || signal == SIGFPE; }

// The temporary file being written, for a signal handler to remove: its
// open folder and its name in a buffer set aside beforehand, valid while
// armed. Set and cleared with the signals held back, so the handler never
// sees half a name nor removes one this run did not create.
int temporaryFolder = -1;
char temporaryName[NAME_MAX + 1];
volatile sig_atomic_t temporaryArmed = 0;

// What each signal did before the handler took it over, for the handler to
// hand it back.
struct sigaction actionBefore[NSIG];

// Holds back the signals that remove the temporary while in scope.
class SignalsHeld {
public:
  SignalsHeld() {
    const sigset_t held = endingSignals();
    ::sigprocmask(SIG_BLOCK, &held, &before_);
  }
  ~SignalsHeld() { ::sigprocmask(SIG_SETMASK, &before_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
  sigset_t before_;
};

// Only calls safe in a signal handler: the temporary goes, and the signal
// ends the program as it would have without the handler.
void removeTemporaryAndEnd(int signal, siginfo_t* info, void*) {
  // A write past the file-size limit gets this signal from the kernel, as
  // sent by the process itself, and then fails with EFBIG, which is
  // reported as any failed write is. Sent by anyone else, it ends the run.
  if (signal == SIGXFSZ && info->si_code == SI_USER && info->si_pid == ::getpid()) return;
  if (temporaryArmed) ::unlinkat(temporaryFolder, temporaryName, 0);
  temporaryArmed = 0;
  ::sigaction(signal, &actionBefore[signal], nullptr);
  // A fault the kernel raised happens again on return, met by what was
  // there before (the default end, or a sanitizer's report of the place).
  if (isFault(signal) && info->si_code > 0) return;
  ::raise(signal);
}

// Creates the temporary in the folder exclusively (never through a link)
// and arms the handler with it in one step as a signal sees it.
int createTemporary(int folder, const std::string& name) {
  if (name.size() >= sizeof temporaryName) {
    errno = ENAMETOOLONG;
    return -1;
  }
  SignalsHeld held;
  const int fd = ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd >= 0) {
    std::memcpy(temporaryName, name.c_str(), name.size() + 1);
    temporaryFolder = folder;
    temporaryArmed = 1;
  }
  return fd;
}

// Removes the temporary that was not placed.
void dropTemporary() {
  const int savedErrno = errno;
  SignalsHeld held;
  ::unlinkat(temporaryFolder, temporaryName, 0);
  temporaryArmed = 0;
  errno = savedErrno;
}

bool writeAll(int fd, const std::string& bytes) {
  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    written += static_cast<size_t>(n);
  }
  return true;
}

// Renames the temporary file over a regular file or into an empty place.
// Where nothing stands, the rename refuses to replace whatever appears in
// the meantime, and the place is looked at again.
std::string placeFile(const std::string& temporary, const PlaceInFolder& place, const std::string& path) {
  const int folder = place.folder();
  const char* const name = place.name().c_str();
  // Once renamed, the file is the output, which a signal leaves alone.
  SignalsHeld held;
  const auto placed = [] {
    temporaryArmed = 0;
    return std::string();
  };
  for (int attempt = 0; attempt < 3; ++attempt) {
    struct stat there {};
    if (place.look(there)) {
      if (const std::string kind = kindOf(there.st_mode); !kind.empty())
        return path + " is " + kind + ", which only a regular file may replace";
      if (::renameat(folder, temporary.c_str(), folder, name) == 0) return placed();
      return lastError();
    }
    if (errno != ENOENT) return lastError();
    if (::renameat2(folder, temporary.c_str(), folder, name, RENAME_NOREPLACE) == 0) return placed();
    if (errno == EEXIST) continue;
    // A file system without the exclusive rename: the place was empty a
    // moment ago.
    if (errno == EINVAL || errno == ENOSYS)
      return ::renameat(folder, temporary.c_str(), folder, name) == 0 ? placed() : lastError();
    return lastError();
  }
  return path + " keeps changing while it is written";
}

}  // namespace

std::string foreignKind(const std::string& path) {
  const PlaceInFolder place(path);
  struct stat there {};
  if (!place.isOpen() || !place.look(there)) return {};
  return kindOf(there.st_mode);
}

std::string folderFault(const std::string& folder) {
  struct stat there {};
  if (::stat(folder.c_str(), &there) == 0)
    return S_ISDIR(there.st_mode) ? std::string() : "is " + kindOrRegular(there.st_mode) + ", not a folder";
  const int why = errno;
  if (why == ENOENT) return "does not exist";
  if (why != ENOTDIR) return "cannot be reached: " + std::string(std::strerror(why));
  // Something on the way is no folder: the first such, named.
  for (size_t slash = folder.find('/', 1); slash != std::string::npos; slash = folder.find('/', slash + 1)) {
    const std::string part = folder.substr(0, slash);
    if (::stat(part.c_str(), &there) == 0 && !S_ISDIR(there.st_mode))
      return "cannot be reached: " + part + " is " + kindOrRegular(there.st_mode) + ", not a folder";
  }
  return "cannot be reached: " + std::string(std::strerror(why));
}

std::string readRegularFile(const std::string& path, size_t maxBytes, std::string& bytes) {
  // Looked at before it is opened, so that a FIFO or a device is not even
  // opened; then looked at again on what was opened, without blocking.
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return lastError();
  if (const std::string kind = kindOf(status.st_mode); !kind.empty()) return "it is " + kind + ", not a regular file";
  Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (file.get() < 0) return lastError();
  if (::fstat(file.get(), &status) != 0) return lastError();
  if (const std::string kind = kindOf(status.st_mode); !kind.empty()) return "it is " + kind + ", not a regular file";

  // Room for what the file holds and one byte more, which tells a file
  // that grew since; past the bound nothing more is read.
  const size_t limit = maxBytes + 1;
  bytes.resize(std::min(static_cast<size_t>(std::max<off_t>(status.st_size, 0)), maxBytes) + 1);
  size_t filled = 0;
  for (;;) {
    if (filled == bytes.size()) {
      if (bytes.size() >= limit) break;
      bytes.resize(std::min(limit, bytes.size() * 2));
    }
    const ssize_t n = ::read(file.get(), bytes.data() + filled, bytes.size() - filled);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return lastError();
    if (n == 0) break;
    filled += static_cast<size_t>(n);
  }
  bytes.resize(filled);
  return {};
}

std::string writeFileWhole(const std::string& path, const std::string& bytes) {
  const PlaceInFolder place(path);
  if (!place.isOpen()) return lastError();
  const std::string& name = place.name();
  // The output's name in the temporary's tells whose it is; a name that
  // leaves no room for it gets a short temporary of its own.
  const long longestName = ::fpathconf(place.folder(), _PC_NAME_MAX);
  const size_t room = longestName > 0 ? static_cast<size_t>(longestName) : size_t(NAME_MAX);
  const bool nameFits = name.size() + kTemporaryNameExtra <= room;
  std::string temporary;
  int fd = -1;
  for (int attempt = 0; fd < 0 && attempt < 16; ++attempt) {
    temporary = "." + (nameFits ? name + "." : std::string()) + randomSuffix() + ".part";
    fd = createTemporary(place.folder(), temporary);
    if (fd < 0 && errno != EEXIST) return lastError();
  }
  if (fd < 0) return "no temporary file could be created beside it";
  Descriptor out(fd);
  if (!writeAll(out.get(), bytes) || !out.close()) {
    const std::string why = lastError();
    dropTemporary();
    return why;
  }
  if (const std::string why = placeFile(temporary, place, path); !why.empty()) {
    dropTemporary();
    return why;
  }
  return {};
}

void removeTemporaryOnSignals() {
  const sigset_t ending = endingSignals();
  for (int signal = 1; signal < NSIG; ++signal) {
    if (::sigismember(&ending, signal) != 1) continue;
    struct sigaction before {};
    // A signal the caller ignores stays ignored: it ends nothing.
    if (::sigaction(signal, nullptr, &before) != 0 || before.sa_handler == SIG_IGN) continue;
    actionBefore[signal] = before;
    struct sigaction action {};
    action.sa_sigaction = removeTemporaryAndEnd;
    // No other ending signal interrupts the handler; its own is let through
    // at once with the action it had before, which the handler raises again.
    action.sa_mask = ending;
    ::sigdelset(&action.sa_mask, signal);
    action.sa_flags = SA_SIGINFO | SA_NODEFER | SA_ONSTACK;
    ::sigaction(signal, &action, nullptr);
  }
}

std::string removeRegularFile(const std::string& path) {
  const PlaceInFolder place(path);
  if (!place.isOpen()) return errno == ENOENT ? std::string() : lastError();
  struct stat there {};
  if (!place.look(there)) return errno == ENOENT ? std::string() : lastError();
  if (!S_ISREG(there.st_mode)) return {};
  if (::unlinkat(place.folder(), place.name().c_str(), 0) != 0 && errno != ENOENT) return lastError();
  return {};
}

}  // namespace abnf2xml
