#include "shell/RecentFiles.h"

#include "platform/clock.h"
#include "platform/errorstep.h"
#include "platform/remotenames.h"
#include "shell/Module1.h"
#include "shell/ProcedureNames.h"
#include "shell/RegistryAPI.h"
#include "shell/StoredServerPath.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QTimeZone>

namespace vxa {
namespace {

const QString kNameFormat = QStringLiteral("yyyyMMddHHmmss");

std::function<void()>& changedHandler() {
  static std::function<void()> handler;
  return handler;
}

void notifyChanged() {
  if (changedHandler()) changedHandler()();
}

ProcedureName updateProcedure() {
  return startupModuleProcedure(QStringLiteral("UpdateFileHistory"), QStringLiteral("(error):"));
}

// The listed entries, without the one empty element the listing gives for a
// key that holds no values.
QList<QPair<QString, QVariant>> listedEntries() {
  QList<QPair<QString, QVariant>> entries;
  for (const auto& entry : EnumRegValues(HKEY_LOCAL_MACHINE, fileHistoryKey()))
    if (!entry.first.isEmpty()) entries.append(entry);
  return entries;
}

bool isTimeName(const QString& name) {
  if (name.size() != kNameFormat.size()) return false;
  for (QChar c : name)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return true;
}

// The recording time as a value name. A name that is not later than every
// time name already listed (the same second again, or a clock set back)
// becomes the second after the newest one, so no entry is overwritten and
// sorting the names keeps giving the recording order.
QString nextValueName(const QList<QPair<QString, QVariant>>& entries) {
  QString name = now().toString(kNameFormat);
  QString newest;
  for (const auto& entry : entries)
    if (isTimeName(entry.first) && entry.first > newest) newest = entry.first;
  if (newest.isEmpty() || name > newest) return name;
  // Plain calendar arithmetic on the name: local-time gaps play no part.
  QDateTime last(QDate::fromString(newest.left(8), QStringLiteral("yyyyMMdd")),
                 QTime::fromString(newest.mid(8), QStringLiteral("HHmmss")), QTimeZone::utc());
  return last.addSecs(1).toString(kNameFormat);
}

}  // namespace

QString fileHistoryKey() { return kProductSettingsKey + QStringLiteral("\\FileHistory"); }

void UpdateFileHistory(const QString& strPath) {
  const ProcedureName where = updateProcedure();
  runStep(where, [] {
    if (!bRegKeyExists(HKEY_LOCAL_MACHINE, fileHistoryKey())) CreateRegKey(HKEY_LOCAL_MACHINE, fileHistoryKey());
  });
  QList<QPair<QString, QVariant>> entries;
  runStep(where, [&] { entries = listedEntries(); });
  for (const auto& entry : std::as_const(entries)) {
    if (serverPathOfStored(entry.second).compare(strPath, Qt::CaseInsensitive) != 0) continue;
    runStep(where, [&] { DeleteRegValue(HKEY_LOCAL_MACHINE, fileHistoryKey(), entry.first); });
  }
  runStep(where, [&] {
    const StoredServerPath stored = storedServerPath(strPath);
    SetRegValue(HKEY_LOCAL_MACHINE, fileHistoryKey(), nextValueName(listedEntries()), stored.type, stored.data);
  });
  runStep(where, [] {
    const auto listed = listedEntries();
    for (qsizetype i = 0; i + kMaxRecentFiles < listed.size(); ++i)
      DeleteRegValue(HKEY_LOCAL_MACHINE, fileHistoryKey(), listed[i].first);
  });
  notifyChanged();
}

QStringList recentFilePaths() {
  QStringList paths;
  runSilently([&] {
    // Listed oldest first, as they were written.
    for (const auto& entry : listedEntries()) paths.prepend(serverPathOfStored(entry.second));
  });
  return paths;
}

QList<RecentFileItem> recentFileMenuItems() {
  QList<RecentFileItem> items;
  for (const QString& path : recentFilePaths()) items.append({shownRemoteName(path), path});
  if (items.isEmpty()) items.append({kNoRecentFilesCaption, QString()});
  return items;
}

void clearFileHistory() {
  runStep(updateProcedure(), [] {
    if (bRegKeyExists(HKEY_LOCAL_MACHINE, fileHistoryKey())) DeleteRegKeyTree(HKEY_LOCAL_MACHINE, fileHistoryKey());
  });
  notifyChanged();
}

void setFileHistoryChangedHandler(std::function<void()> handler) { changedHandler() = std::move(handler); }

}  // namespace vxa
