#include "worklists/ToDoItems.h"

#include "platform/recordset.h"
#include "platform/remotenames.h"
#include "shell/StoredServerPath.h"

#include <QFileInfo>

namespace vxa {

namespace {

std::optional<QString> optionalText(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return std::nullopt;
  return v.toString();
}

// A linked server path, kept as its bytes when they are no text.
std::optional<QString> optionalServerPath(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return std::nullopt;
  return serverPathOfStored(v);
}

}  // namespace

ToDoItem readToDoItem(const Recordset& rs) {
  ToDoItem item;
  item.index = rs.field(QStringLiteral("Index")).toLongLong();
  item.title = rs.field(QStringLiteral("Title")).toString();
  item.description = rs.field(QStringLiteral("Description")).toString();
  // Any nonzero stored value counts as done or global.
  item.done = rs.field(QStringLiteral("Done")).toLongLong() != 0;
  item.vxaFilePath = serverPathOfStored(rs.field(QStringLiteral("VXAFilePath")));
  item.globalItem = rs.field(QStringLiteral("GlobalItem")).toLongLong() != 0;
  item.filePath = optionalServerPath(rs.field(QStringLiteral("FilePath")));
  item.lineNumber = rs.field(QStringLiteral("LineNumber")).toInt();
  item.stateName = optionalText(rs.field(QStringLiteral("StateName")));
  return item;
}

bool findToDoItem(Recordset& rs, qlonglong index) {
  rs.moveFirst();
  return rs.find(QStringLiteral("Index"), index);
}

bool toDoItemListed(const ToDoItem& item, const QStringList& openFiles, bool showAll) {
  if (showAll || item.globalItem) return true;
  const QString path = item.filePath.value_or(QString());
  // A missing path and an empty one are both treated as no file, so the item is always listed.
  if (path.isEmpty()) return true;
  return openFiles.contains(path, Qt::CaseInsensitive);
}

QString fileNameOfPath(const QString& path) {
  // Either separator counts: for "a/b\c.vxa" the cuts are 1 and 3, so "c.vxa" is returned; with no
  // separator both are -1 and the whole path comes back.
  const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
  return path.mid(cut + 1);
}

QString toDoLocationText(const ToDoItem& item, const QString& localCopy) {
  if (item.globalItem) return kGlobalFilePath;
  if (!item.filePath || localCopy.isEmpty() || !QFileInfo::exists(localCopy)) return kInvalidFile;
  // The server's name as shown: the copy's may be escaped or shortened.
  const QString name = shownRemoteName(fileNameOfPath(*item.filePath));
  // A non-empty state name wins over the line number.
  if (item.stateName && !item.stateName->isEmpty())
    return name + QStringLiteral(", state: ") + item.stateName->trimmed();
  return name + QStringLiteral(", line: ") + QString::number(item.lineNumber);
}

void reopenToDoRecordset(Recordset& rs, const QString& connect) {
  // An open record set is closed first, so this also serves to reopen.
  if (rs.isOpen()) rs.close();
  rs.open(connect, kToDoQuery);
}

}  // namespace vxa
