#pragma once
// The to-do file as a store that may fail under the list: another program
// may hold it, it may be read-only or on a full disk, an item may be deleted
// by someone else, or the file itself deleted or replaced while the program
// runs. These pieces tell those cases apart and make a batch change one
// statement.
#include "platform/storefile.h"

#include <QList>
#include <QString>

namespace vxa {

class RuntimeError;

// Whether the store still holds the item; true when that cannot be told
// (the store cannot be read now).
bool toDoItemStored(const QString& connect, qlonglong index);

// Deletes, in one statement and one transaction, the items among `listed`
// that the store marks done; the number deleted. Throws the database's error.
int purgeDoneToDoItems(const QString& connect, const QList<qlonglong>& listed);

// Why a write failed, in the user's words: another program holding the
// file is said as such; anything else as the database says it.
QString toDoFailureCause(const RuntimeError& error);

}  // namespace vxa
