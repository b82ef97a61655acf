// What the converter does with what stands at its paths: it replaces or
// removes only regular files of its own, never a device, a FIFO, a folder
// or a link (nor what a link points at), reads only a regular grammar and
// never waits on one, and writes through temporaries no one can plant.
// Devices are stand-ins made in the test's own folder, never system files.
#include "abnf2xml_run.h"

#include <QDir>
#include <QProcess>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

#include <csignal>
#include <functional>
#include <grp.h>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace abnf2xml_test;

const QByteArray kGood = "#ABNF 1.0;\n$a = yes;\n";
const QByteArray kBroken = "#ABNF 1.0;\n$a = (yes;\n";
const QByteArray kVictim = "a file of the user's, not the converter's\n";

enum class Kind { Nothing, Regular, Folder, Fifo, Link, Device };

const char* kindName(Kind kind) {
  switch (kind) {
    case Kind::Nothing: return "nothing";
    case Kind::Regular: return "regular";
    case Kind::Folder: return "folder";
    case Kind::Fifo: return "FIFO";
    case Kind::Link: return "link";
    case Kind::Device: return "device";
  }
  return "?";
}

// One entry of a folder as it stands: its type, and its bytes or target.
struct Entry {
  mode_t type = 0;
  ino_t inode = 0;
  QByteArray content;
  bool operator==(const Entry&) const = default;
};

struct Outcome {
  int status = -1;
  QString told;
};

class ConverterPathsTest : public ConverterTest {
protected:
  void SetUp() override {
    ConverterTest::SetUp();
    writeBytes(path("victim.txt"), kVictim);
  }

  // Makes one kind of thing at a name; false when this machine cannot
  // (a device needs the right to make one).
  bool make(Kind kind, const QString& name) {
    const QByteArray at = QFile::encodeName(path(name));
    switch (kind) {
      case Kind::Nothing: return true;
      case Kind::Regular: writeBytes(path(name), "an old result\n"); return true;
      case Kind::Folder: return QDir(dir_.path()).mkdir(name);
      case Kind::Fifo: return ::mkfifo(at.constData(), 0600) == 0;
      case Kind::Link: return QFile::link(path("victim.txt"), path(name));
      // The numbers of the null device, made here as a stand-in.
      case Kind::Device: return ::mknod(at.constData(), S_IFCHR | 0600, makedev(1, 3)) == 0;
    }
    return false;
  }

  void remove(const QString& name) {
    if (::unlink(QFile::encodeName(path(name)).constData()) != 0)
      EXPECT_TRUE(QDir(dir_.path()).rmdir(name)) << name.toStdString();
  }

  // Every entry of the folder, hidden ones too (a temporary left behind
  // shows), without opening a FIFO or a device.
  std::map<QString, Entry> snapshot(const QString& folder = {}) {
    std::map<QString, Entry> entries;
    const QDir dir(folder.isEmpty() ? dir_.path() : folder);
    for (const QString& name : dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
      struct stat status {};
      const QByteArray at = QFile::encodeName(dir.filePath(name));
      if (::lstat(at.constData(), &status) != 0) continue;
      Entry entry{status.st_mode & S_IFMT, status.st_ino, {}};
      if (S_ISREG(status.st_mode)) entry.content = readBytes(dir.filePath(name));
      if (S_ISLNK(status.st_mode)) entry.content = QFile::encodeName(QFile::symLinkTarget(dir.filePath(name)));
      entries[name] = entry;
    }
    return entries;
  }

  Outcome run(const QStringList& arguments) {
    QProcess process;
    process.setWorkingDirectory(dir_.path());
    process.start(kProgram, arguments);
    Outcome result;
    if (!waitForConverter(process)) return result;
    result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.told = QString::fromUtf8(process.readAllStandardError());
    return result;
  }
};

// Whatever the grammar (good, broken or missing), a run whose output or
// error report is not a regular file is refused before anything is read
// or written.
TEST_F(ConverterPathsTest, AnOutputOrReportThatIsNotARegularFileIsRefusedUntouched) {
  struct Case {
    const char* name;  // the thing made
    Kind kind;
    const char* told;
  } cases[] = {
      {"out.grxml", Kind::Fifo, "the output out.grxml is a FIFO, not a regular file"},
      {"out.grxml", Kind::Device, "the output out.grxml is a character device, not a regular file"},
      {"out.grxml", Kind::Link, "the output out.grxml is a symbolic link, not a regular file"},
      {"out.err", Kind::Folder, "the error report beside the output, out.err, is a folder, not a regular file"},
      {"out.err", Kind::Fifo, "out.err, is a FIFO, not a regular file"},
      {"out.err", Kind::Device, "out.err, is a character device, not a regular file"},
      {"out.err", Kind::Link, "out.err, is a symbolic link, not a regular file"},
  };
  writeBytes(path("good.abnf"), kGood);
  writeBytes(path("broken.abnf"), kBroken);
  for (const Case& c : cases) {
    const std::string what = std::string(c.name) + " as " + kindName(c.kind);
    ASSERT_TRUE(make(c.kind, c.name)) << what << ": " << std::strerror(errno);
    const auto before = snapshot();
    for (const char* grammar : {"good.abnf", "broken.abnf", "missing.abnf"}) {
      const Outcome result = run({grammar, "out.grxml"});
      EXPECT_EQ(result.status, 2) << what << ", " << grammar;
      EXPECT_TRUE(result.told.contains(QString::fromUtf8(c.told))) << what << ": " << result.told.toStdString();
      EXPECT_EQ(snapshot(), before) << what << ", " << grammar;
    }
    remove(c.name);
  }
}

// A regular output and report, or nothing there, are the run's own: the
// result replaces the one and removes the other; the output is written as
// any new file of the user's is, not readable by the owner alone.
TEST_F(ConverterPathsTest, RegularOutputsAndReportsAreReplacedOrRemoved) {
  struct Case {
    Kind output, report;
    const QByteArray& grammar;
    int status;
  } cases[] = {
      {Kind::Nothing, Kind::Nothing, kGood, 0},  {Kind::Regular, Kind::Regular, kGood, 0},
      {Kind::Nothing, Kind::Regular, kGood, 0},  {Kind::Regular, Kind::Nothing, kBroken, 1},
      {Kind::Regular, Kind::Regular, kBroken, 1},
  };
  writeBytes(path("fresh.txt"), "");
  const QFile::Permissions usual = QFile(path("fresh.txt")).permissions();
  for (const Case& c : cases) {
    const std::string what = std::string(kindName(c.output)) + " output, " + kindName(c.report) + " report";
    writeBytes(path("g.abnf"), c.grammar);
    ASSERT_TRUE(make(c.output, "out.grxml") && make(c.report, "out.err"));
    const Outcome result = run({"g.abnf", "out.grxml"});
    EXPECT_EQ(result.status, c.status) << what << ": " << result.told.toStdString();
    const QString written = c.status == 0 ? "out.grxml" : "out.err";
    const QString gone = c.status == 0 ? "out.err" : "out.grxml";
    EXPECT_FALSE(QFile::exists(path(gone))) << what;
    const QByteArray bytes = readBytes(path(written));
    EXPECT_TRUE(c.status == 0 ? bytes.contains("<rule id=\"a\"")
                              : bytes.startsWith("g.abnf: line 2, column 10: expected ')'"))
        << what << ": " << bytes.constData();
    EXPECT_EQ(QFile(path(written)).permissions(), usual) << what;
    // Nothing else: the temporaries are gone, the user's file is as it was.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
              (QStringList{"fresh.txt", "g.abnf", written, "victim.txt"}))
        << what;
    EXPECT_EQ(readBytes(path("victim.txt")), kVictim);
    QFile::remove(path(written));
  }
}

// A grammar that is not a regular file is refused as a fault of the files,
// at once: a FIFO that no one writes to would otherwise be waited on for
// good, a device read. A link to a regular grammar is followed.
TEST_F(ConverterPathsTest, OnlyARegularGrammarIsRead) {
  struct Case {
    Kind kind;
    const char* report;
  } cases[] = {
      {Kind::Fifo, "in.abnf: cannot read the grammar: it is a FIFO, not a regular file\n"},
      {Kind::Device, "in.abnf: cannot read the grammar: it is a character device, not a regular file\n"},
      {Kind::Folder, "in.abnf: cannot read the grammar: it is a folder, not a regular file\n"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(make(c.kind, "in.abnf")) << kindName(c.kind);
    writeBytes(path("out.grxml"), "an old result\n");
    const Outcome result = run({"in.abnf", "out.grxml"});
    EXPECT_EQ(result.status, 2) << kindName(c.kind);
    EXPECT_EQ(readBytes(path("out.err")), c.report) << kindName(c.kind);
    EXPECT_FALSE(QFile::exists(path("out.grxml"))) << kindName(c.kind);
    remove("in.abnf");
  }

  writeBytes(path("real.abnf"), kGood);
  ASSERT_TRUE(QFile::link(path("real.abnf"), path("in.abnf")));
  EXPECT_EQ(run({"in.abnf", "out.grxml"}).status, 0);
  EXPECT_TRUE(readBytes(path("out.grxml")).contains("<rule id=\"a\""));
}

// Links and files planted at the names a temporary file used to get (the
// output's name, ".part" and the next process ids) are left alone, and so
// is the file they point at.
TEST_F(ConverterPathsTest, PlantedTemporariesAreNeitherFollowedNorConsumed) {
  QFile lastPid("/proc/sys/kernel/ns_last_pid");
  ASSERT_TRUE(lastPid.open(QIODevice::ReadOnly));
  const int last = lastPid.readAll().trimmed().toInt();
  for (int pid = last + 1; pid <= last + 300; ++pid) {
    for (const char* name : {"out.grxml.part", "out.err.part"})
      ASSERT_TRUE(QFile::link(path("victim.txt"), path(QString::fromLatin1(name) + QString::number(pid))));
  }
  writeBytes(path("out.grxml.part"), "planted\n");
  writeBytes(path("good.abnf"), kGood);
  writeBytes(path("broken.abnf"), kBroken);
  auto planted = snapshot();

  EXPECT_EQ(run({"good.abnf", "out.grxml"}).status, 0);
  EXPECT_EQ(run({"broken.abnf", "out.grxml"}).status, 1);
  EXPECT_EQ(run({"good.abnf", "out.grxml"}).status, 0);
  auto after = snapshot();
  ASSERT_TRUE(after.count("out.grxml"));
  EXPECT_TRUE(after["out.grxml"].content.contains("<rule id=\"a\""));
  after.erase("out.grxml");
  EXPECT_EQ(after, planted);
}

// Any name the folder takes converts, up to the longest (255 bytes here):
// the temporary beside it cannot carry the whole name then, and leaves
// nothing behind either way.
TEST_F(ConverterPathsTest, OutputNamesUpToTheLongestConvert) {
  writeBytes(path("good.abnf"), kGood);
  writeBytes(path("broken.abnf"), kBroken);
  for (const int length : {232, 233, 250, 255}) {
    const QString output = QString(length - 6, QLatin1Char('o')) + ".grxml";
    const QString report = QString(length - 6, QLatin1Char('o')) + ".err";
    ASSERT_EQ(QFile::encodeName(output).size(), length);
    const Outcome good = run({"good.abnf", output});
    EXPECT_EQ(good.status, 0) << length << ": " << good.told.toStdString();
    EXPECT_TRUE(readBytes(path(output)).contains("<rule id=\"a\"")) << length;
    EXPECT_EQ(run({"broken.abnf", output}).status, 1) << length;
    EXPECT_TRUE(readBytes(path(report)).startsWith("broken.abnf: line 2")) << length;
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"broken.abnf", "good.abnf", report, "victim.txt"}))
        << length;
    QFile::remove(path(report));
  }
}

// The names in an open folder, sorted, hidden ones too.
std::vector<std::string> namesIn(int folder) {
  std::vector<std::string> names;
  DIR* dir = ::fdopendir(::dup(folder));
  if (!dir) return {"cannot list the folder"};
  ::rewinddir(dir);
  while (const dirent* entry = ::readdir(dir))
    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) names.push_back(entry->d_name);
  ::closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

QByteArray readIn(int folder, const std::string& name) {
  const int fd = ::openat(folder, name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  QByteArray bytes;
  char buffer[4096];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, n);
  ::close(fd);
  return bytes;
}

// Output paths up to the longest the system takes (4,095 bytes) convert,
// though the temporary beside the output, and the report when the output
// has no extension, have longer paths than that. Nothing is left behind,
// and a folder at such a report's name is still refused. The folders are
// made one inside the other, each by its parent's descriptor.
TEST_F(ConverterPathsTest, OutputPathsUpToTheLongestConvert) {
  writeBytes(path("good.abnf"), kGood);
  writeBytes(path("broken.abnf"), kBroken);
  const std::string base = QFile::encodeName(dir_.path()).toStdString();
  struct Case {
    int length;  // of the output's whole path, in bytes
    const char* extension;
  } cases[] = {{4073, ".grxml"}, {4084, ".grxml"}, {4095, ".grxml"}, {4095, ""}};
  char tree = 'a';
  for (const Case& c : cases) {
    const std::string name = std::string(100 - std::strlen(c.extension), 'o') + c.extension;
    const std::string report = std::string(100 - std::strlen(c.extension), 'o') + ".err";
    std::string folderPath = base;
    int folder = ::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    for (int left = c.length - int(name.size()) - 1 - int(base.size()); left > 0;) {
      int length = std::min(200, left - 1);
      if (left - (length + 1) == 1) --length;  // else one byte would be left for a folder of its own
      std::string part(size_t(length), 'd');
      if (folderPath == base) part[0] = tree++;
      ASSERT_EQ(::mkdirat(folder, part.c_str(), 0700), 0) << std::strerror(errno);
      const int inner = ::openat(folder, part.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      ::close(folder);
      ASSERT_GE(inner, 0);
      folder = inner;
      folderPath += "/" + part;
      left -= length + 1;
    }
    const std::string output = folderPath + "/" + name;
    ASSERT_EQ(output.size(), size_t(c.length));
    const QString outputArgument = QFile::decodeName(QByteArray::fromStdString(output));
    const std::string what = std::to_string(c.length) + " bytes, \"" + c.extension + "\"";

    Outcome result = run({"good.abnf", outputArgument});
    EXPECT_EQ(result.status, 0) << what << ": " << result.told.toStdString();
    EXPECT_TRUE(readIn(folder, name).contains("<rule id=\"a\"")) << what;
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{name}) << what;

    result = run({"broken.abnf", outputArgument});
    EXPECT_EQ(result.status, 1) << what << ": " << result.told.toStdString();
    EXPECT_TRUE(readIn(folder, report).startsWith("broken.abnf: line 2, column 10:")) << what;
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{report}) << what;

    result = run({"good.abnf", outputArgument});
    EXPECT_EQ(result.status, 0) << what << ": " << result.told.toStdString();
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{name}) << what;

    ASSERT_EQ(::mkdirat(folder, report.c_str(), 0700), 0);
    result = run({"broken.abnf", outputArgument});
    EXPECT_EQ(result.status, 2) << what;
    EXPECT_TRUE(result.told.contains(", is a folder, not a regular file")) << what << ": " << result.told.toStdString();
    EXPECT_EQ(namesIn(folder), (std::vector<std::string>{std::min(name, report), std::max(name, report)})) << what;
    ::unlinkat(folder, report.c_str(), AT_REMOVEDIR);
    ::unlinkat(folder, name.c_str(), 0);
    ::close(folder);
  }
}

// Every signal that would end the converter, sent while it writes its
// output, removes the half-written temporary and still ends it as it would
// have. (The faults of an instruction, SIGSEGV, SIGBUS, SIGILL and SIGFPE,
// are left out here: a sanitized build reports them its own way.) The
// converter is caught just after it creates the temporary (held there by
// SIGSTOP while the signal is sent), on an output of some 40 MB that takes
// long to write: tags of '&', each written as "&amp;".
struct EndingSignal {
  int number;
  const char* name;
};

void PrintTo(const EndingSignal& s, std::ostream* os) { *os << s.name; }

std::vector<EndingSignal> endingSignals() {
  return {{SIGTERM, "TERM"}, {SIGINT, "INT"},   {SIGHUP, "HUP"},       {SIGQUIT, "QUIT"},     {SIGUSR1, "USR1"},
          {SIGUSR2, "USR2"}, {SIGALRM, "ALRM"}, {SIGPIPE, "PIPE"},     {SIGABRT, "ABRT"},     {SIGTRAP, "TRAP"},
          {SIGSYS, "SYS"},   {SIGXCPU, "XCPU"}, {SIGXFSZ, "XFSZ"},     {SIGVTALRM, "VTALRM"}, {SIGPROF, "PROF"},
          {SIGIO, "IO"},     {SIGPWR, "PWR"},   {SIGSTKFLT, "STKFLT"}, {SIGRTMIN, "RTMIN"},   {SIGRTMAX, "RTMAX"}};
}

class SignalDuringTheWrite : public ConverterPathsTest, public ::testing::WithParamInterface<EndingSignal> {};

TEST_P(SignalDuringTheWrite, LeavesNoTemporary) {
  writeBytes(path("big.abnf"), "#ABNF 1.0;\n$a = x" + ("{" + QByteArray(1900000, '&') + "}").repeated(4) + ";\n");
  const QByteArray program = QFile::encodeName(kProgram);
  const QByteArray input = QFile::encodeName(path("big.abnf"));
  const QByteArray output = QFile::encodeName(path("big.grxml"));
  const int signal = GetParam().number;
  // The signals that dump a core would leave one in the folder.
  rlimit coreLimit{};
  ASSERT_EQ(::getrlimit(RLIMIT_CORE, &coreLimit), 0);
  const rlimit noCore{0, coreLimit.rlim_max};
  ASSERT_EQ(::setrlimit(RLIMIT_CORE, &noCore), 0);
  bool caughtWriting = false;
  // The write may end before the signal arrives (on a busy machine the
  // test can be kept off the processor for the whole write); then the run
  // is tried again, until the signal comes in time.
  for (int attempt = 0; attempt < 25 && !caughtWriting; ++attempt) {
    const int notify = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    ASSERT_GE(notify, 0);
    ASSERT_GE(::inotify_add_watch(notify, QFile::encodeName(dir_.path()).constData(), IN_CREATE), 0);
    // The signals take their default action in the converter, whatever
    // the test program does with them.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t set;
    sigemptyset(&set);
    posix_spawnattr_setsigmask(&attributes, &set);
    for (const EndingSignal& each : endingSignals()) sigaddset(&set, each.number);
    posix_spawnattr_setsigdefault(&attributes, &set);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    char* const argv[] = {const_cast<char*>(program.constData()), const_cast<char*>(input.constData()),
                          const_cast<char*>(output.constData()), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(::posix_spawn(&pid, program.constData(), nullptr, &attributes, argv, environ), 0);
    posix_spawnattr_destroy(&attributes);

    // Waits for the temporary to appear, or the converter to end.
    bool created = false;
    int status = 0;
    bool ended = false;
    while (!created && !ended && cpuSecondsOf(pid) <= kConverterCpuSecondsBound) {
      pollfd ready{notify, POLLIN, 0};
      if (::poll(&ready, 1, 10) > 0) {
        alignas(inotify_event) char events[4096];
        const ssize_t n = ::read(notify, events, sizeof events);
        for (ssize_t at = 0; at < n;) {
          const auto* event = reinterpret_cast<const inotify_event*>(events + at);
          if (event->len > 0 && QByteArray(event->name).endsWith(".part")) created = true;
          at += ssize_t(sizeof(inotify_event) + event->len);
        }
      }
      if (!created) ended = ::waitpid(pid, &status, WNOHANG) == pid;
    }
    ::close(notify);
    ASSERT_TRUE(created || ended) << "the converter neither wrote nor ended";
    if (created) {
      ::kill(pid, SIGSTOP);
      ::kill(pid, signal);
      ::kill(pid, SIGCONT);
      ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    }
    caughtWriting = WIFSIGNALED(status);
    if (caughtWriting && QFile::exists(path("big.grxml"))) {
      // On a busy machine the signal can land after the output was renamed
      // into place and before the converter ended: that output must be
      // whole, and the run is tried again.
      EXPECT_EQ(WTERMSIG(status), signal) << strsignal(signal);
      QFile published(path("big.grxml"));
      ASSERT_TRUE(published.open(QIODevice::ReadOnly));
      EXPECT_TRUE(published.readAll().endsWith("</grammar>\n")) << strsignal(signal);
      published.close();
      QFile::remove(path("big.grxml"));
      caughtWriting = false;
    } else if (caughtWriting) {
      EXPECT_EQ(WTERMSIG(status), signal) << strsignal(signal);
    } else {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << strsignal(signal);
      QFile::remove(path("big.grxml"));
    }
    // Nothing half-written is left, whether the signal came in time or not.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"big.abnf", "victim.txt"}))
        << strsignal(signal);
  }
  EXPECT_TRUE(caughtWriting) << strsignal(signal) << " never came during the write";
  ASSERT_EQ(::setrlimit(RLIMIT_CORE, &coreLimit), 0);
}

INSTANTIATE_TEST_SUITE_P(Abnf2Xml, SignalDuringTheWrite, ::testing::ValuesIn(endingSignals()),
                         [](const auto& info) { return std::string(info.param.name); });

// A write past the file-size limit fails as any failed write does: a
// report of why, the status of a fault of the files, and no output nor
// temporary left, an old output removed; the limit does not end the run.
TEST_F(ConverterPathsTest, AWritePastTheFileSizeLimitIsReported) {
  // Some 3 MB of output against a limit of 1 MiB.
  writeBytes(path("big.abnf"), "#ABNF 1.0;\n$a = x" + QByteArray("{}").repeated(200000) + ";\n");
  writeBytes(path("big.grxml"), "an old result\n");
  QProcess process;
  process.setWorkingDirectory(dir_.path());
  process.setChildProcessModifier([] {
    const rlimit limit{rlim_t(1) << 20, rlim_t(1) << 20};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    ::signal(SIGXFSZ, SIG_DFL);
  });
  process.start(kProgram, {"big.abnf", "big.grxml"});
  ASSERT_TRUE(waitForConverter(process));
  EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(process.exitCode(), 2);
  EXPECT_EQ(QString::fromUtf8(process.readAllStandardError()),
            "abnf2xml: big.abnf: cannot write big.grxml: File too large\n");
  EXPECT_EQ(readBytes(path("big.err")), "big.abnf: cannot write big.grxml: File too large\n");
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden),
            (QStringList{"big.abnf", "big.err", "victim.txt"}));
}

// Names of files in reports and messages name by its code point what would
// not show as itself, as a grammar's text does: the report stays one line
// that reads as it is.
TEST_F(ConverterPathsTest, NamesInReportsShowWhatWouldNotShowByCodePoint) {
  ASSERT_TRUE(QDir(dir_.path()).mkdir(QString::fromUtf8("f\xe2\x81\xa7")));
  struct Case {
    const char* input;
    const QByteArray* grammar;  // none: the input is missing
    const char* output;
    int status;
    const char* report;  // how the error report starts; "" when none is written
    const char* told;    // what standard error holds
  } cases[] = {
      {"b\xe2\x80\xaelmth.abnf", &kBroken, "out.grxml", 1, "b<U+202E>lmth.abnf: line 2, column 10: expected ')'", ""},
      {"a\nb.abnf", &kBroken, "out.grxml", 1, "a<U+000A>b.abnf: line 2, column 10: expected ')'", ""},
      {"m\xe2\x81\xa6.abnf", nullptr, "out.grxml", 2,
       "m<U+2066>.abnf: cannot read the grammar: No such file or directory\n",
       "abnf2xml: m<U+2066>.abnf: cannot read the grammar: No such file or directory\n"},
      {"good.abnf", &kGood, "d\xe2\x80\x8f/out.grxml", 2, "",
       "abnf2xml: the output folder d<U+200F> does not exist\n"},
      {"good.abnf", &kGood, "f\xe2\x81\xa7", 2, "", "abnf2xml: the output f<U+2067> is a folder, not a file name\n"},
      // The whole class of what does not show, not only the blanks and
      // the bidirectional characters: a Hangul filler, a Braille blank.
      {"b\xe3\x85\xa4.abnf", &kBroken, "out.grxml", 1, "b<U+3164>.abnf: line 2, column 10: expected ')'", ""},
      {"good.abnf", &kGood, "d\xe2\xa0\x80/out.grxml", 2, "",
       "abnf2xml: the output folder d<U+2800> does not exist\n"},
  };
  for (const Case& c : cases) {
    const QString input = QString::fromUtf8(c.input);
    if (c.grammar) writeBytes(path(input), *c.grammar);
    const Outcome result = run({input, QString::fromUtf8(c.output)});
    EXPECT_EQ(result.status, c.status) << c.input;
    EXPECT_EQ(result.told.toStdString(), c.told) << c.input;
    const QString report = QString::fromUtf8(readBytes(path("out.err")));
    EXPECT_EQ(report.left(int(QString::fromUtf8(c.report).size())).toStdString(), c.report) << c.input;
    EXPECT_EQ(report.count('\n'), *c.report ? 1 : 0) << report.toStdString();
    EXPECT_EQ(hiddenCharacters(report), "") << report.toStdString();
    QFile::remove(path(input));
    QFile::remove(path("out.err"));
  }
}

// Where the output's folder should be, something that is no folder is said
// to be what it is, not missing; so is a file on the way to it. Nothing is
// read or written, whatever the grammar. A link to a folder is a folder.
TEST_F(ConverterPathsTest, AnOutputFolderThatIsNoFolderIsSaidToBeWhatItIs) {
  struct Case {
    Kind kind;  // made at "place"
    const char* output;
    const char* told;  // "" when it converts
  } cases[] = {
      {Kind::Regular, "place/out.grxml", "the output folder place is a regular file, not a folder\n"},
      {Kind::Fifo, "place/out.grxml", "the output folder place is a FIFO, not a folder\n"},
      {Kind::Device, "place/out.grxml", "the output folder place is a character device, not a folder\n"},
      {Kind::Link, "place/out.grxml", "the output folder place is a regular file, not a folder\n"},
      {Kind::Nothing, "place/out.grxml", "the output folder place does not exist\n"},
      {Kind::Regular, "place/sub/out.grxml",
       "the output folder place/sub cannot be reached: place is a regular file, not a folder\n"},
      {Kind::Fifo, "place/a/b/out.grxml",
       "the output folder place/a/b cannot be reached: place is a FIFO, not a folder\n"},
      {Kind::Regular, "place/", "the output folder place is a regular file, not a folder\n"},
      {Kind::Folder, "place/out.grxml", ""},
  };
  writeBytes(path("good.abnf"), kGood);
  writeBytes(path("broken.abnf"), kBroken);
  for (const Case& c : cases) {
    const std::string what = std::string(kindName(c.kind)) + " at place, output " + c.output;
    const bool made = make(c.kind, "place");
    // Only a user with the right to make devices can make the stand-in.
    if (!made && c.kind == Kind::Device && errno == EPERM) continue;
    ASSERT_TRUE(made) << what << ": " << std::strerror(errno);
    const auto before = snapshot();
    for (const char* grammar : {"good.abnf", "broken.abnf"}) {
      const Outcome result = run({grammar, c.output});
      if (!*c.told) {
        EXPECT_EQ(result.status, grammar == std::string("good.abnf") ? 0 : 1) << what << ": " << result.told.toStdString();
        continue;
      }
      EXPECT_EQ(result.status, 2) << what << ", " << grammar;
      EXPECT_EQ(result.told.toStdString(), "abnf2xml: " + std::string(c.told)) << what;
      EXPECT_EQ(snapshot(), before) << what << ", " << grammar;
    }
    if (c.kind == Kind::Folder) {
      QDir(path("place")).removeRecursively();
    } else if (c.kind != Kind::Nothing) {
      remove("place");
    }
  }
  // A link to a folder leads to a folder.
  ASSERT_TRUE(QDir(dir_.path()).mkdir("real"));
  ASSERT_TRUE(QFile::link(path("real"), path("place")));
  EXPECT_EQ(run({"good.abnf", "place/out.grxml"}).status, 0);
  EXPECT_TRUE(readBytes(path("real/out.grxml")).contains("<rule id=\"a\""));
}

// A user other than the test's, or the test's own user when it is not the
// superuser: the folder's modes bind it.
struct Runner {
  uid_t uid;
  gid_t gid;
};

Runner otherRunner() {
  if (::geteuid() != 0) return {::geteuid(), ::getegid()};
  return {65534, 65534};
}

// Runs the converter as the runner, in the test's folder.
Outcome runAs(const Runner& runner, const QString& folder, const QStringList& arguments,
              const std::function<void()>& alsoInTheChild = {}) {
  QProcess process;
  process.setWorkingDirectory(folder);
  process.setChildProcessModifier([runner, alsoInTheChild] {
    if (::geteuid() == 0 && runner.uid != 0) {
      if (::setgroups(0, nullptr) != 0 || ::setgid(runner.gid) != 0 || ::setuid(runner.uid) != 0) ::_exit(120);
    }
    if (alsoInTheChild) alsoInTheChild();
  });
  process.start(kProgram, arguments);
  Outcome result;
  if (!waitForConverter(process)) return result;
  result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  result.told = QString::fromUtf8(process.readAllStandardError());
  return result;
}

// A folder its user may write in and enter but not list (mode 0333) takes
// the output and the report as any other: the converter never reads the
// folder. One the user may not write in refuses both, and a grammar's
// fault is then told on standard error with the reason its report could
// not be written.
TEST_F(ConverterPathsTest, TheOutputFolderNeedsOnlyToBeWrittenAndEntered) {
  const Runner runner = otherRunner();
  // The runner reaches the test's folder and reads the grammars.
  ASSERT_EQ(::chmod(QFile::encodeName(dir_.path()).constData(), 0755), 0);
  writeBytes(path("good.abnf"), kGood);
  writeBytes(path("broken.abnf"), kBroken);
  ASSERT_TRUE(QDir(dir_.path()).mkdir("out"));
  const QByteArray out = QFile::encodeName(path("out"));
  ASSERT_EQ(::chown(out.constData(), runner.uid, runner.gid), 0) << std::strerror(errno);
  struct Case {
    mode_t mode;
    const char* grammar;
    int status;
    QStringList left;  // in the folder afterwards
    const char* told;
  } cases[] = {
      {0333, "good.abnf", 0, {"g.grxml"}, ""},
      {0333, "good.abnf", 0, {"g.grxml"}, ""},  // over the output of the run before
      {0333, "broken.abnf", 1, {"g.err"}, ""},
      {0333, "good.abnf", 0, {"g.grxml"}, ""},  // the report before removed
      {0733, "broken.abnf", 1, {"g.err"}, ""},
      {0300, "good.abnf", 0, {"g.grxml"}, ""},
      // The output of the run before stays: the folder lets no one remove
      // it; the status and the run's words tell it is not this run's.
      {0555, "good.abnf", 2, {"g.grxml"},
       "abnf2xml: good.abnf: cannot write g.grxml: Permission denied\n"
       "abnf2xml: the earlier run's out/g.grxml stays, as it could not be removed: Permission denied; it is "
       "not this run's result\n"
       "abnf2xml: cannot write the error report out/g.err: Permission denied\n"},
      {0555, "broken.abnf", 2, {"g.grxml"},
       "abnf2xml: the earlier run's out/g.grxml stays, as it could not be removed: Permission denied; it is "
       "not this run's result\n"
       "abnf2xml: broken.abnf: line 2, column 10: expected ')' to close the '(' of line 2, column 6, found ';'\n"
       "abnf2xml: cannot write the error report out/g.err: Permission denied\n"},
  };
  for (const Case& c : cases) {
    const std::string what = QString::number(c.mode, 8).toStdString() + ", " + c.grammar;
    ASSERT_EQ(::chmod(out.constData(), c.mode), 0);
    const Outcome result = runAs(runner, dir_.path(), {c.grammar, "out/g.grxml"});
    ASSERT_EQ(::chmod(out.constData(), 0755), 0);
    EXPECT_EQ(result.status, c.status) << what << ": " << result.told.toStdString();
    EXPECT_EQ(result.told.toStdString(), c.told) << what;
    EXPECT_EQ(QDir(path("out"))
                  .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)
                  .join(' ')
                  .toStdString(),
              c.left.join(' ').toStdString())
        << what;
    if (c.status == 0) EXPECT_TRUE(readBytes(path("out/g.grxml")).contains("<rule id=\"a\"")) << what;
    if (c.status == 1) EXPECT_TRUE(readBytes(path("out/g.err")).startsWith("broken.abnf: line 2, column 10:")) << what;
  }
}

// A fault whose report cannot be written (past the file-size limit here,
// as on a full disk) is told on standard error, with why the report was
// not written; no report, output nor temporary is left, and an earlier
// run's report or output is gone first, so no one reads an older fault as
// this run's. Alike for a grammar's fault and a fault of the files (a
// grammar that cannot be read).
TEST_F(ConverterPathsTest, AFaultWhoseReportCannotBeWrittenIsToldOnStandardError) {
  writeBytes(path("broken.abnf"), kBroken);
  const std::string grammarFault =
      "abnf2xml: broken.abnf: line 2, column 10: expected ')' to close the '(' of line 2, column 6, found ';'\n"
      "abnf2xml: cannot write the error report out.err: File too large\n";
  const std::string unreadable = "abnf2xml: missing.abnf: cannot read the grammar: No such file or directory\n"
                                 "abnf2xml: cannot write the error report out.err: File too large\n";
  struct Case {
    const char* what;
    const char* grammar;
    bool oldOutput, oldReport;
    const std::string& told;
  } cases[] = {
      {"a grammar's fault, an earlier output", "broken.abnf", true, false, grammarFault},
      {"a grammar's fault, an earlier report", "broken.abnf", false, true, grammarFault},
      {"a grammar's fault, both earlier files", "broken.abnf", true, true, grammarFault},
      {"an unreadable grammar, both earlier files", "missing.abnf", true, true, unreadable},
  };
  for (const Case& c : cases) {
    if (c.oldOutput) writeBytes(path("out.grxml"), "an old result\n");
    // Longer than the limit: it could not have been written under it.
    if (c.oldReport) writeBytes(path("out.err"), "old.abnf: line 9, column 9: an older run's fault, long past\n");
    const Outcome result = runAs({::geteuid(), ::getegid()}, dir_.path(), {c.grammar, "out.grxml"}, [] {
      const rlimit limit{16, 16};
      ::setrlimit(RLIMIT_FSIZE, &limit);
      ::signal(SIGXFSZ, SIG_DFL);
    });
    EXPECT_EQ(result.status, 2) << c.what;
    EXPECT_EQ(result.told.toStdString(), c.told) << c.what;
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"broken.abnf", "victim.txt"}))
        << c.what;
  }
}

// In a folder where the run may not remove an earlier run's files (a
// sticky folder, the files another user's), the files left are this run's,
// or the run names each earlier file that stays, on standard error.
TEST_F(ConverterPathsTest, AnEarlierFileThatCannotBeRemovedIsNamed) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs files of another user";
  const Runner runner = otherRunner();
  const uid_t earlierOwner = 65533;
  ASSERT_EQ(::chmod(QFile::encodeName(dir_.path()).constData(), 0755), 0);
  writeBytes(path("good.abnf"), kGood);
  writeBytes(path("broken.abnf"), kBroken);
  ASSERT_TRUE(QDir(dir_.path()).mkdir("shared"));
  const QByteArray shared = QFile::encodeName(path("shared"));
  ASSERT_EQ(::chmod(shared.constData(), 01777), 0);
  const std::string staysFor = "as it could not be removed: Operation not permitted; it is not this run's result\n";
  const std::string outputStays = "abnf2xml: the earlier run's shared/g.grxml stays, " + staysFor;
  const std::string reportStays = "abnf2xml: the earlier run's shared/g.err stays, " + staysFor;
  const std::string brokenFault =
      "abnf2xml: broken.abnf: line 2, column 10: expected ')' to close the '(' of line 2, column 6, found ';'\n";
  struct Case {
    const char* what;
    const char* grammar;
    bool oldOutput, oldReport;
    int status;
    std::string told;
    QStringList theRunsOwn;  // written by this run
  } cases[] = {
      {"a good grammar beside an earlier report", "good.abnf", false, true, 0, reportStays, {"g.grxml"}},
      {"a broken grammar beside an earlier output", "broken.abnf", true, false, 1, outputStays, {"g.err"}},
      // Neither can be replaced either: the run's own result is not written.
      {"a good grammar beside an earlier output", "good.abnf", true, false, 2,
       "abnf2xml: good.abnf: cannot write g.grxml: Operation not permitted\n" + outputStays, {"g.err"}},
      {"a broken grammar beside an earlier report", "broken.abnf", false, true, 2,
       brokenFault + "abnf2xml: cannot write the error report shared/g.err: Operation not permitted\n" + reportStays,
       {}},
      {"a good grammar beside both", "good.abnf", true, true, 2,
       "abnf2xml: good.abnf: cannot write g.grxml: Operation not permitted\n" + outputStays +
           "abnf2xml: cannot write the error report shared/g.err: Operation not permitted\n" + reportStays,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QDir(path("shared")).removeRecursively();
    ASSERT_TRUE(QDir(dir_.path()).mkdir("shared"));
    ASSERT_EQ(::chmod(shared.constData(), 01777), 0);
    QStringList earlier;
    for (const auto& [wanted, name] : {std::pair{c.oldOutput, QString("g.grxml")}, std::pair{c.oldReport, QString("g.err")}}) {
      if (!wanted) continue;
      writeBytes(path("shared/" + name), "an earlier run's " + name.toUtf8() + "\n");
      ASSERT_EQ(::chown(QFile::encodeName(path("shared/" + name)).constData(), earlierOwner, earlierOwner), 0);
      earlier << name;
    }
    const Outcome result = runAs(runner, dir_.path(), {c.grammar, "shared/g.grxml"});
    EXPECT_EQ(result.status, c.status) << result.told.toStdString();
    EXPECT_EQ(result.told.toStdString(), c.told);
    for (const QString& name : QDir(path("shared")).entryList(QDir::Files | QDir::Hidden)) {
      const QByteArray bytes = readBytes(path("shared/" + name));
      const bool earlierOne = bytes.startsWith("an earlier run's");
      // Each file is this run's, or an earlier one the run named.
      EXPECT_TRUE(earlierOne ? earlier.contains(name) && c.told.find("shared/" + name.toStdString() + " stays") !=
                                                             std::string::npos
                             : c.theRunsOwn.contains(name))
          << name.toStdString() << ": " << bytes.constData();
    }
    for (const QString& name : c.theRunsOwn) EXPECT_TRUE(QFile::exists(path("shared/" + name))) << name.toStdString();
  }
}

}  // namespace
