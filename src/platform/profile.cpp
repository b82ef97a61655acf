#include "platform/profile.h"

#include "platform/errorstep.h"
#include "platform/filesync.h"
#include "platform/interaction.h"
#include "platform/registry.h"
#include "platform/storefile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QScopeGuard>
#include <QSettings>
#include <QVariant>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cmath>
#include <limits>

namespace vxa {
namespace {

QString settingsFile(const QString& appName) { return registry::storeFolder() + QLatin1Char('/') + appName + QStringLiteral(".ini"); }

QString settingsKey(const QString& section, const QString& key) { return section + QLatin1Char('/') + key; }

}  // namespace

QString GetSetting(const QString& appName, const QString& section, const QString& key, const QString& defaultValue) {
  QSettings settings(settingsFile(appName), QSettings::IniFormat);
  return settings.value(settingsKey(section, key), defaultValue).toString();
}

bool HasSetting(const QString& appName, const QString& section, const QString& key) {
  return QSettings(settingsFile(appName), QSettings::IniFormat).contains(settingsKey(section, key));
}

namespace {

using SettingsEntries = QMap<QString, QVariant>;

SettingsEntries entriesOf(const QSettings& settings) {
  SettingsEntries entries;
  for (const QString& key : settings.allKeys()) entries.insert(key, settings.value(key));
  return entries;
}

// A key as the programs write them: named sections and names of printable
// text. What a damaged file makes the toolkit read (an empty name, bytes
// that are no text) is none.
bool writtenByUs(const QString& key) {
  for (const QString& part : key.split(QLatin1Char('/'))) {
    if (part.isEmpty()) return false;
    for (const QChar c : part)
      if (!c.isPrint() || c == QChar::ReplacementCharacter) return false;
  }
  return true;
}

[[noreturn]] void failToWrite(const QString& file, const QString& reason) {
  throw RuntimeError(errnum::kPathFileAccess, unwrittenFileText(file, reason));
}

// The settings file's new text in the form the settings are read in. The
// toolkit lays it out in a scratch file beside the settings file; its own
// write trusts a flush that can fail on a full disk, so the scratch is read
// back and must hold every entry before its bytes go anywhere.
QByteArray settingsText(const QString& file, const SettingsEntries& entries) {
  QString scratch;
  const int handle = createFileBeside(file, scratch, 0600);
  if (handle < 0) failToWrite(file, systemReason(errno));
  ::close(handle);
  const auto removeScratch = qScopeGuard([&] { QFile::remove(scratch); });
  {
    QSettings out(scratch, QSettings::IniFormat);
    for (auto entry = entries.begin(); entry != entries.end(); ++entry) out.setValue(entry.key(), entry.value());
    out.sync();
  }
  QSettings back(scratch, QSettings::IniFormat);
  if (back.status() != QSettings::NoError || entriesOf(back) != entries) {
    // The toolkit keeps no reason; a disk without room is the usual one.
    struct statvfs disk {};
    const bool full = ::statvfs(QFile::encodeName(scratch).constData(), &disk) == 0 && disk.f_bavail == 0;
    failToWrite(file, full ? systemReason(ENOSPC) : QStringLiteral("the new settings could not be written out in full"));
  }
  QFile written(scratch);
  if (!written.open(QIODevice::ReadOnly)) failToWrite(file, written.errorString());
  return written.readAll();
}

// The toolkit keeps what it read of a settings file and reads it again
// only when its size or its time of change (in milliseconds) differs; a
// file replaced within the same millisecond by one of the same size would
// be read as the old one, and the next setting written would bring back a
// value just replaced.
struct FileStamp {
  bool exists = false;
  qint64 size = 0;
  qint64 changedMs = 0;
};

FileStamp stampOf(const QString& file) {
  const QFileInfo info(file);
  return {info.exists(), info.size(), info.lastModified().toMSecsSinceEpoch()};
}

void keepApartFromCachedReading(const QString& file, const FileStamp& before) {
  const FileStamp after = stampOf(file);
  if (!before.exists || after.size != before.size || after.changedMs != before.changedMs) return;
  const qint64 later = before.changedMs + 1;
  const struct timespec times[2] = {{0, UTIME_OMIT}, {time_t(later / 1000), long(later % 1000) * 1000000L}};
  ::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), times, 0);
}

}  // namespace

void SaveSetting(const QString& appName, const QString& section, const QString& key, const QString& value) {
  const QString file = settingsFile(appName);
  SettingsEntries entries;
  QString setAside;
  {
    const QSettings current(file, QSettings::IniFormat);
    const SettingsEntries read = entriesOf(current);
    for (auto entry = read.begin(); entry != read.end(); ++entry)
      if (writtenByUs(entry.key())) entries.insert(entry.key(), entry.value());
    // A file the settings cannot read whole is kept under a name of its
    // own, and a new one holds what could be read and what is written now;
    // the values that could not be read fell back to their design values.
    const bool regular = QFileInfo(file).isFile() && !QFileInfo(file).isSymLink();
    if (regular && (current.status() == QSettings::FormatError || entries.size() != read.size())) {
      setAside = setAsideName(file);
      if (::rename(QFile::encodeName(file).constData(), QFile::encodeName(setAside).constData()) != 0)
        failToWrite(file, systemReason(errno));
    }
  }
  entries.insert(settingsKey(section, key), value);
  // The first setting ever written makes the folder, as it always did.
  QDir().mkpath(QFileInfo(file).path());
  const QString setAsideText =
      QStringLiteral("The settings file %1 could not be read. It was set aside as %2").arg(file, setAside);
  const FileStamp before = stampOf(file);
  try {
    const QString why = writeWholeFile(file, settingsText(file, entries), Durability::NotSynced);
    if (!why.isEmpty()) failToWrite(file, why);
    keepApartFromCachedReading(file, before);
  } catch (const RuntimeError& error) {
    // Whatever stopped the write, the user learns where the old file went.
    if (setAside.isEmpty()) throw;
    throw RuntimeError(error.number(), setAsideText + QStringLiteral(". ") + error.description());
  }
  if (!setAside.isEmpty()) msgBox(setAsideText + QStringLiteral(", and a new one was written."));
}

namespace {

// A stored text as a finite decimal number; NaN when it is none.
double storedNumber(const QString& text) {
  bool ok = false;
  const double value = text.trimmed().toDouble(&ok);
  return ok && std::isfinite(value) ? value : std::numeric_limits<double>::quiet_NaN();
}

}  // namespace

double inRangeOr(double stored, double least, double most, double design) {
  // NaN fails both comparisons.
  return stored >= least && stored <= most ? stored : design;
}

double GetNumberSetting(const QString& appName, const QString& section, const QString& key, double least,
                        double most, double design) {
  return inRangeOr(storedNumber(GetSetting(appName, section, key)), least, most, design);
}

bool GetFlagSetting(const QString& appName, const QString& section, const QString& key, bool design) {
  const QString text = GetSetting(appName, section, key).trimmed();
  if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
  if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
  return design;
}

TwipsRect GetPlaceSetting(const QString& appName, const QString& section, const PlaceKeys& keys,
                          const TwipsRect& fallback) {
  QSettings settings(settingsFile(appName), QSettings::IniFormat);
  auto read = [&](const char* key, double value) {
    const double stored = storedNumber(settings.value(settingsKey(section, QString::fromLatin1(key))).toString());
    return std::isnan(stored) ? value : stored;
  };
  return {read(keys.left, fallback.left), read(keys.top, fallback.top), read(keys.width, fallback.width),
          read(keys.height, fallback.height)};
}

}  // namespace vxa
