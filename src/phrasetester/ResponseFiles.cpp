#include "phrasetester/ResponseFiles.h"

#include "platform/filesync.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vxa::phrasetester {

namespace {
const QByteArray kUtf16Bom("\xFF\xFE", 2);
const QString kCrLf = QStringLiteral("\r\n");

bool holdsLineBreakOrComma(const QString& text) {
  return text.contains(u',') || text.contains(u'\r') || text.contains(u'\n');
}

// Nothing, or a regular file that may be replaced: never a folder, a link
// or anything else.
bool replaceableTarget(const QString& path) {
  const QFileInfo target(path);
  if (target.isSymLink()) return false;
  return !target.exists() || target.isFile();
}

QStringList outputLines(QString text) {
  text.replace(kCrLf, QStringLiteral("\n"));
  return text.split(u'\n');
}

// The longest file name the folder's file system takes. The folder may not
// exist yet (a first save makes it): its nearest parent that exists is
// asked, as the folders made below it live on the same file system.
qsizetype longestNameIn(QString folder) {
  for (;;) {
    errno = 0;
    const long longest = ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
    if (longest > 0) return longest;
    const QString parent = QFileInfo(folder).path();
    if (errno != ENOENT || parent == folder) return NAME_MAX;
    folder = parent;
  }
}

QString errorText(const QByteArray& path, int error) {
  return QFile::decodeName(path) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error));
}

std::optional<QByteArray> readAll(const QByteArray& path) {
  const int handle = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (handle < 0) return std::nullopt;
  QByteArray bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(handle, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      const int error = errno;
      ::close(handle);
      errno = error;
      if (got < 0) return std::nullopt;
      return bytes;
    }
    bytes.append(buffer, got);
  }
}

// One target of a replace and what stands ready for it.
struct Staged {
  QByteArray target;
  QByteArray temporary;  // the new bytes, beside the target
  QByteArray backup;     // the old bytes, while a later rename may fail
  std::optional<mode_t> oldMode;  // set when the target exists
};

// The bytes in a new file beside the target, under a short name nobody can
// guess: a temporary named after the target would be longer than it, and
// a name near the file system's limit would leave no room for it.
std::optional<QString> stage(const QByteArray& target, const QByteArray& bytes, std::optional<mode_t> mode,
                             QByteArray& temporary) {
  const QString folder = QFileInfo(QFile::decodeName(target)).path();
  QString name;
  const int handle = createFileBeside(folder + QStringLiteral("/.rsp"), name, 0666);
  if (handle < 0) return errorText(target, errno);
  temporary = QFile::encodeName(name);
  bool written = writeAllBytes(handle, bytes) && (!mode || ::fchmod(handle, *mode) == 0) && syncFileData(handle);
  int error = errno;
  if (::close(handle) != 0 && written) {
    written = false;
    error = errno;
  }
  if (written) return std::nullopt;
  ::unlink(temporary.constData());
  temporary.clear();
  return errorText(target, error);
}

void discard(std::vector<Staged>& staged) {
  for (Staged& s : staged) {
    if (!s.temporary.isEmpty()) ::unlink(s.temporary.constData());
    if (!s.backup.isEmpty()) ::unlink(s.backup.constData());
    s.temporary.clear();
    s.backup.clear();
  }
}

// Puts back what the renames before `failed` replaced. An old file that
// cannot be put back stays under its temporary name rather than be lost.
void undoRenames(std::vector<Staged>& staged, size_t failed) {
  for (size_t j = failed; j-- > 0;) {
    Staged& s = staged[j];
    if (!s.oldMode) {
      ::unlink(s.target.constData());
    } else {
      ::rename(s.backup.constData(), s.target.constData());
      s.backup.clear();
    }
  }
}
}  // namespace

bool isPlainResponseName(const QString& name) {
  if (name.isEmpty() || name.contains(u'/') || name.contains(u'\\') || name.contains(QStringLiteral("..")))
    return false;
  return std::none_of(name.begin(), name.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

QString unsafeResponseFileNameText(const QString& name) {
  return kUnsafeResponseFileNameText + u'"' + name + u'"';
}

bool isUsableResponseFileName(const QString& folder, const QString& name) {
  if (!isPlainResponseName(name) || name == u'.') return false;
  const QString path = folder + u'/' + name;
  const QString partner = expectedOutputPath(path);
  if (QFile::encodeName(name + kExpectedOutputSuffix).size() > longestNameIn(folder)) return false;
  if (QFile::encodeName(partner).size() >= PATH_MAX) return false;
  return replaceableTarget(path) && replaceableTarget(partner);
}

std::optional<QString> responsePhraseFolder(const QString& root, const QString& conversation, const QString& phrase) {
  if (!isPlainResponseName(conversation) || !isPlainResponseName(phrase)) return std::nullopt;
  return root + conversation + u'/' + phrase;
}

QStringList responseFileNames(const QString& folder) {
  QStringList names;
  for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden))
    if (file.suffix().compare(QStringLiteral("txt"), Qt::CaseInsensitive) == 0) names << file.fileName();
  std::sort(names.begin(), names.end(),
            [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
  return names;
}

std::optional<QString> unsavableProperty(const QList<ResponseRow>& rows) {
  for (const ResponseRow& row : rows)
    if (holdsLineBreakOrComma(row.prop) || holdsLineBreakOrComma(row.value) || holdsLineBreakOrComma(row.type))
      return row.prop;
  return std::nullopt;
}

QByteArray encodeUtf16Text(const QString& text) {
  QByteArray bytes = kUtf16Bom;
  bytes.reserve(2 + text.size() * 2);
  for (QChar c : text) {
    bytes.append(char(c.unicode() & 0xFF));
    bytes.append(char(c.unicode() >> 8));
  }
  return bytes;
}

QByteArray encodeResponseRows(const QList<ResponseRow>& rows) {
  QString text;
  for (const ResponseRow& row : rows) text += row.prop + u',' + row.value + u',' + row.type + kCrLf;
  return encodeUtf16Text(text);
}

std::optional<QString> readDefaultText(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) return std::nullopt;
  if (!bytes.startsWith(kUtf16Bom)) return QString::fromLocal8Bit(bytes);
  QString text;
  text.reserve((bytes.size() - 2) / 2);
  for (qsizetype i = 2; i + 1 < bytes.size(); i += 2)
    text.append(QChar(char16_t(uchar(bytes[i]) | (uchar(bytes[i + 1]) << 8))));
  return text;
}

QStringList responseLines(const QString& text) {
  QStringList lines = outputLines(text);
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

std::optional<QString> firstExistingFile(const QList<FileBytes>& files) {
  for (const FileBytes& file : files)
    if (QFileInfo(file.path).exists() || QFileInfo(file.path).isSymLink()) return file.path;
  return std::nullopt;
}

bool pairWritable(const QList<FileBytes>& files) {
  return std::all_of(files.begin(), files.end(), [](const FileBytes& file) {
    const QFileInfo info(file.path);
    return !info.exists() || info.isWritable();
  });
}

std::optional<QString> writeFilesReplacing(const QList<FileBytes>& files) {
  std::vector<Staged> staged(size_t(files.size()));
  for (size_t i = 0; i < staged.size(); ++i) {
    Staged& s = staged[i];
    s.target = QFile::encodeName(files[qsizetype(i)].path);
    struct stat info {};
    if (::lstat(s.target.constData(), &info) == 0) {
      if (!S_ISREG(info.st_mode)) return QFile::decodeName(s.target) + QStringLiteral(" is not a regular file");
      s.oldMode = info.st_mode & 07777;
    } else if (errno != ENOENT) {
      return errorText(s.target, errno);
    }
  }
  for (size_t i = 0; i < staged.size(); ++i) {
    if (auto error = stage(staged[i].target, files[qsizetype(i)].bytes, staged[i].oldMode, staged[i].temporary)) {
      discard(staged);
      return error;
    }
  }
  // The old bytes of every target but the last are kept until all renames
  // are made: a rename that fails puts them back.
  for (size_t i = 0; i + 1 < staged.size(); ++i) {
    Staged& s = staged[i];
    if (!s.oldMode) continue;
    const std::optional<QByteArray> old = readAll(s.target);
    std::optional<QString> error = old ? stage(s.target, *old, s.oldMode, s.backup) : errorText(s.target, errno);
    if (error) {
      discard(staged);
      return error;
    }
  }
  for (size_t i = 0; i < staged.size(); ++i) {
    Staged& s = staged[i];
    if (::rename(s.temporary.constData(), s.target.constData()) != 0) {
      const QString error = errorText(s.target, errno);
      undoRenames(staged, i);
      discard(staged);
      return error;
    }
    s.temporary.clear();
  }
  discard(staged);
  return std::nullopt;
}

OutputComparison compareExpectedOutput(const QString& outPath, const QString& output) {
  OutputComparison result;
  const std::optional<QString> expected = readDefaultText(outPath);
  if (!expected) {
    result.readable = false;
    return result;
  }
  const QStringList want = outputLines(*expected);
  const QStringList got = outputLines(output);
  const qsizetype count = std::max(want.size(), got.size());
  for (qsizetype i = 0; i < count; ++i) {
    const QString a = i < want.size() ? want[i] : QString();
    const QString b = i < got.size() ? got[i] : QString();
    if (i >= want.size() || i >= got.size() || a.compare(b, Qt::CaseInsensitive) != 0) {
      result.firstDifferentLine = int(i) + 1;
      return result;
    }
  }
  result.matches = true;
  return result;
}

}  // namespace vxa::phrasetester
