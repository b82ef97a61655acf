#pragma once
// The to-do items as the table ToDoItems keeps them, and the rules that
// decide which of them the list shows and what it says about their files.
// Every read and write goes through the open record set (rsToDo); an item's
// Index only ever reaches SQL as a bound value.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace vxa {

class Recordset;

inline const QString kToDoQuery = QStringLiteral("SELECT * FROM ToDoItems");
inline const QString kGlobalFilePath = QStringLiteral("(global)");
inline const QString kInvalidFile = QStringLiteral("(invalid)");

struct ToDoItem {
  qlonglong index = 0;
  QString title;
  QString description;
  bool done = false;
  QString vxaFilePath;
  bool globalItem = false;
  std::optional<QString> filePath;  // nullopt: absent
  int lineNumber = 0;
  std::optional<QString> stateName;  // nullopt: absent
};

// The current record of an open record set.
ToDoItem readToDoItem(const Recordset& rs);

// Moves to the first record and on to the one with that Index; false (at the
// end) when there is none.
bool findToDoItem(Recordset& rs, qlonglong index);

// Whether the list shows an item: every item with showAll; otherwise global
// items, items without a path, and items whose path is one of the open
// files, compared whole and without regard to case.
bool toDoItemListed(const ToDoItem& item, const QStringList& openFiles, bool showAll);

// The part of a server path after its last folder separator.
QString fileNameOfPath(const QString& path);

// Where an item points, as the box under the description says it:
// "(global)", "(invalid)" when its file cannot be had, else the file name
// with ", line: " n or ", state: " name. localCopy is the mirror copy of the
// item's path, "" when it could not be fetched.
QString toDoLocationText(const ToDoItem& item, const QString& localCopy);

// Opens (or reopens) the record set over the whole table.
void reopenToDoRecordset(Recordset& rs, const QString& connect);

}  // namespace vxa
