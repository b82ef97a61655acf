/*
 * Reads and changes the to-do store outside the recordset the list uses. It checks whether an item
 * still exists, purges done items in one batch, and words write failures for the user. Each call
 * opens its own Database from the connect string, so it sees what other programs have written.
 */
#include "worklists/ToDoStore.h"

#include "platform/errorstep.h"
#include "platform/recordset.h"
#include "worklists/ToDoItems.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace vxa {

// A zero busy timeout makes a locked store throw at once instead of waiting. That error lands in
// the catch, and the item is treated as still stored.
bool toDoItemStored(const QString& connect, qlonglong index) {
  try {
    Database db(connect);
    db.setBusyTimeout(0);
    return db.query(QStringLiteral("SELECT count(*) FROM ToDoItems WHERE \"Index\" = ?"), {index})
               .rows.first()
               .first()
               .toInt() > 0;
  } catch (const RuntimeError&) {
    // Any read failure answers true, so callers never drop an item they cannot check.
    return true;
  }
}

int purgeDoneToDoItems(const QString& connect, const QList<qlonglong>& listed) {
  // An empty list returns 0 without opening the store.
  if (listed.isEmpty()) return 0;
  QJsonArray indexes;
  for (qlonglong index : listed) indexes.append(index);
  Database db(connect);
  int deleted = 0;
  // The listed indexes travel as one bound value, however many there are.
  db.transaction([&] {
    // json_each turns the bound array, e.g. "[3,7,9]", into rows, so the IN test matches those
    // three indexes. "Done <> 0" leaves out listed items the store does not mark done, and those
    // are not counted.
    deleted = db.execute(QStringLiteral("DELETE FROM ToDoItems WHERE Done <> 0 AND \"Index\" IN "
                                        "(SELECT value FROM json_each(?))"),
                         {QString::fromUtf8(QJsonDocument(indexes).toJson(QJsonDocument::Compact))});
  });
  return deleted;
}

// Wording is delegated to storeFailureCause, with "to-do list" naming the store in the message.
QString toDoFailureCause(const RuntimeError& error) { return storeFailureCause(error, QStringLiteral("to-do list")); }

}  // namespace vxa
