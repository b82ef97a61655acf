/*
 * Gets a database file ready before it is opened. A missing or empty file is made from a template,
 * a damaged one is renamed aside and replaced, and one that cannot be written is reported as
 * read-only. prepareStoreFile picks among these cases, and storeFileOutcomeText turns its outcome
 * into a message for the user. fileIdentityOf and fileChangeSince compare device and inode numbers
 * to tell whether the file at a path was deleted or replaced since it was opened.
 */
#include "platform/storefile.h"

#include "platform/recordset.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace vxa {

namespace {

using Kind = StoreFileOutcome::Kind;

StoreFileOutcome unusable(const QString& cause) { return {Kind::Unusable, QString(), cause}; }

// Copies the template beside path under a name nobody can predict, then
// renames it onto path. Empty when done, else why not.
QString copyTemplateOnto(const QString& templatePath, const QString& path) {
  QFile source(templatePath);
  if (!QFileInfo(templatePath).isFile()) return QStringLiteral("its template %1 is missing").arg(templatePath);
  if (!source.open(QIODevice::ReadOnly))
    return QStringLiteral("its template %1 cannot be read (%2)").arg(templatePath, source.errorString());
  // The temporary lies in the target's own folder, so the rename below stays on one file system
  // and puts the whole copy at path in one step. Its name starts with a dot and ends in six random
  // characters.
  QTemporaryFile copy(QFileInfo(path).absolutePath() + QStringLiteral("/.") + QFileInfo(path).fileName() +
                      QStringLiteral(".XXXXXX"));
  if (!copy.open()) return QStringLiteral("a new file cannot be made beside it (%1)").arg(copy.errorString());
  const QByteArray bytes = source.readAll();
  if (copy.write(bytes) != bytes.size() || !copy.flush())
    return QStringLiteral("the new file cannot be written (%1)").arg(copy.errorString());
  copy.close();
  if (::rename(QFile::encodeName(copy.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
    return QStringLiteral("the new file cannot take its name (%1)").arg(QString::fromLocal8Bit(std::strerror(errno)));
  // After the rename the file lives on as path, so auto-removal is turned off. Every earlier
  // return still lets the temporary delete its partial copy when it goes out of scope.
  copy.setAutoRemove(false);
  return QString();
}

}  // namespace

QString setAsideName(const QString& path) {
  const QFileInfo info(path);
  const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HHmmss"));
  const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
  for (int n = 1;; ++n) {
    const QString extra = n == 1 ? QString() : QStringLiteral(" %1").arg(n);
    // For example, /data/a.tar.db becomes /data/a.tar (damaged <stamp>).db, and then /data/a.tar
    // (damaged <stamp> 2).db when that name is taken. completeBaseName keeps every dot but the
    // last.
    const QString name = info.absolutePath() + QLatin1Char('/') + info.completeBaseName() +
                         QStringLiteral(" (damaged ") + stamp + extra + QLatin1Char(')') + suffix;
    // QFileInfo::exists follows links, so a dangling link would look free; isSymLink keeps such a
    // name from being chosen.
    if (!QFileInfo::exists(name) && !QFileInfo(name).isSymLink()) return name;
  }
}

namespace {

// Why the file is damaged, or "" when it is a database holding the table.
// Throws for any other failure (it cannot be read, another process holds it).
QString damage(const QString& path, const QString& table) {
  try {
    Database db(path, Database::OpenMode::ExistingOnly);
    const SqlRows found =
        db.query(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?"), {table});
    // The query yields one row holding one count. A 0 means the file opens as a database but lacks
    // the table.
    if (found.rows.first().first().toInt() == 0) return QStringLiteral("it holds no table %1").arg(table);
    return QString();
  } catch (const DatabaseDamagedError& error) {
    return error.description();
  }
}

// Why the file at path cannot be written, "" when it can: the file itself,
// and its folder, where the database keeps its journal beside it.
QString writeRefusal(const QString& path) {
  if (::access(QFile::encodeName(path).constData(), W_OK) != 0) return QString::fromLocal8Bit(std::strerror(errno));
  const QString folder = QFileInfo(path).absolutePath();
  if (::access(QFile::encodeName(folder).constData(), W_OK) != 0)
    return QStringLiteral("its folder %1 cannot be written (%2)").arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
  return QString();
}

}  // namespace

StoreFileOutcome prepareStoreFile(const QString& path, const QString& templatePath, const QString& table) {
  struct stat st {};
  // lstat looks at path itself, so a symbolic link is seen as a link here. Only a missing path
  // (ENOENT) gets a fresh copy; any other error makes the file unusable.
  if (::lstat(QFile::encodeName(path).constData(), &st) != 0) {
    if (errno != ENOENT) return unusable(QString::fromLocal8Bit(std::strerror(errno)));
    const QString failure = copyTemplateOnto(templatePath, path);
    return failure.isEmpty() ? StoreFileOutcome{Kind::MadeFromTemplate, {}, {}} : unusable(failure);
  }
  // Nothing but a regular file is opened: a pipe would hold the program.
  struct stat target {};
  if (::stat(QFile::encodeName(path).constData(), &target) != 0 || !S_ISREG(target.st_mode))
    return unusable(QStringLiteral("it is not a regular file"));
  // regular comes from lstat and so describes the path itself. A link to a regular file passes the
  // check above but is not regular here, so it is neither replaced when empty nor moved when
  // damaged.
  const bool regular = S_ISREG(st.st_mode);
  if (regular && st.st_size == 0) {
    const QString failure = copyTemplateOnto(templatePath, path);
    return failure.isEmpty() ? StoreFileOutcome{Kind::EmptyReplaced, {}, {}} : unusable(failure);
  }
  QString why;
  // damage() turns a DatabaseDamagedError into a reason itself. Any other RuntimeError, such as a
  // file held by another process, ends here as unusable.
  try {
    why = damage(path, table);
  } catch (const RuntimeError& error) {
    return unusable(error.description());
  }
  if (why.isEmpty()) {
    const QString refusal = writeRefusal(path);
    // A sound file gets the default outcome, or ReadOnly with the reason when it or its folder
    // cannot be written.
    return refusal.isEmpty() ? StoreFileOutcome{} : StoreFileOutcome{Kind::ReadOnly, {}, refusal};
  }
  // Only a regular file is moved; a link or anything else stays as it is.
  if (!regular) return unusable(why + QStringLiteral(", and it is not a regular file, so it is left as it is"));
  QString aside;
  // The damaged file is renamed away first, so the template's rename does not land on it. If the
  // copy then fails, the message still names where the old file went.
  if (const QString failure = setStoreFileAside(path, aside); !failure.isEmpty())
    return unusable(why + QStringLiteral(", and ") + failure);
  const QString failure = copyTemplateOnto(templatePath, path);
  if (!failure.isEmpty()) return unusable(why + QStringLiteral("; it was set aside as ") + aside + QStringLiteral(", but ") + failure);
  return {Kind::DamagedSetAside, aside, why};
}

QString storeFailureCause(const RuntimeError& error, const QString& what) {
  // Only a busy database gets the extra words; every other error keeps its own description.
  if (dynamic_cast<const DatabaseBusyError*>(&error))
    return QStringLiteral("another program holds the %1 file (%2)").arg(what, error.description());
  return error.description();
}

QString setStoreFileAside(const QString& path, QString& aside) {
  aside = setAsideName(path);
  if (::rename(QFile::encodeName(path).constData(), QFile::encodeName(aside).constData()) != 0)
    return QStringLiteral("it cannot be set aside as %1 (%2)").arg(aside, QString::fromLocal8Bit(std::strerror(errno)));
  // A log left beside it belongs to the damaged file, never to the fresh one.
  const QByteArray log = QFile::encodeName(path + QStringLiteral("-wal"));
  // The log is moved to the aside name plus -wal, so it stays paired with the damaged file under
  // its new name.
  if (QFileInfo::exists(path + QStringLiteral("-wal")))
    ::rename(log.constData(), QFile::encodeName(aside + QStringLiteral("-wal")).constData());
  return QString();
}

FileIdentity fileIdentityOf(const QString& path) {
  struct stat st {};
  if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0) return {};
  return {true, st.st_dev, st.st_ino};
}

FileChange fileChangeSince(const FileIdentity& opened, const QString& path) {
  const FileIdentity now = fileIdentityOf(path);
  // Without an identity from the opening there is nothing to compare, so no change is reported. A
  // path that now resolves to another device or inode, such as a file renamed over it, counts as
  // replaced.
  if (!opened.exists) return FileChange::None;
  if (!now.exists) return FileChange::Deleted;
  if (now.device != opened.device || now.inode != opened.inode) return FileChange::Replaced;
  return FileChange::None;
}

QString storeFileOutcomeText(const StoreFileOutcome& outcome, const QString& what, const QString& path,
                             const QString& templatePath) {
  switch (outcome.kind) {
    case Kind::Ready:
    case Kind::MadeFromTemplate:
      return QString();
    case Kind::EmptyReplaced:
      return QStringLiteral("The %1 file %2 was empty, so it was replaced by a new, empty %1 made from %3.")
          .arg(what, path, templatePath);
    case Kind::DamagedSetAside:
      return QStringLiteral(
                 "The %1 file %2 is damaged (%3). It was set aside as %4, and a new, empty %1 was made from %5.")
          .arg(what, path, outcome.cause, outcome.setAsidePath, templatePath);
    case Kind::ReadOnly:
      return QStringLiteral("The %1 file %2 can only be read (%3). The program works on without writing it: "
                            "nothing is added to or changed in the %1 until this is mended and the program started "
                            "again.")
          .arg(what, path, outcome.cause);
    case Kind::Unusable:
      return QStringLiteral("The %1 file %2 cannot be used: %3. The %1 is not available until this is mended.")
          .arg(what, path, outcome.cause);
  }
  // Reached only for a kind value outside the listed cases.
  return QString();
}

}  // namespace vxa
