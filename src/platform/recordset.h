#pragma once
// The local databases (to-do list, file history) are SQLite files. Every value
// reaches SQL as a bound parameter; only identifiers are ever written into a
// statement, and those are quoted.
//
// Two pieces:
//  - Database: one connection; execute/query a statement with parameters,
//    run several statements in one transaction.
//  - Recordset: the record set the program keeps open over a table:
//        Recordset rs;
//        rs.open(strToDoConnect, "Select * from ToDoItems");   // throws RuntimeError
//        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
//          QString title = rs.field("Title").toString();        // NULL -> invalid QVariant
//        rs.addNew(); rs.setField("Title", "x"); rs.update();    // now on the new row
//        rs.field("Index");                                     // its assigned number
//        rs.moveFirst(); if (rs.find("RemotePath", path)) ...   // exact, bound comparison
//        rs.deleteCurrent(); rs.requery();
//
// Connect strings: "Provider=...;Data Source=<file>" (the Data Source is taken)
// or a plain file path.
//
// Values: text -> QString, whole numbers -> qlonglong, real -> double, blob ->
// QByteArray, NULL -> invalid QVariant. Written bool -> 1/0, QDateTime ->
// "yyyy-MM-ddTHH:mm:ss" (sorts in time order, QVariant::toDateTime reads it back).
#include "platform/errorstep.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>
#include <vector>

namespace vxa {

// The error number of a database failure (file missing, not a database,
// table missing, write refused); the description says what happened.
constexpr int kDatabaseError = -2147467259;
// No current record (before the first, after the last, or deleted).
constexpr int kNoCurrentRecord = 3021;
// Operation on a record set that is not open.
constexpr int kRecordsetClosed = 3704;
// Change on a record set that was opened on a query over no single table.
constexpr int kRecordsetReadOnly = 3251;
// Field name not among the record set's columns.
constexpr int kFieldNotFound = 3265;

using SqlParams = QVariantList;

// How long a statement waits for another program's lock on a local store
// (to-do list, file history) before it fails with DatabaseBusyError. A held
// store is said and worked around, never waited on for long: each read or
// write that meets it costs at most this.
constexpr int kLocalStoreBusyWaitMs = 250;

// A database failure because another connection held the file locked for
// longer than the wait allows (SQLite's "database is locked"). Its number
// is kDatabaseError like every other database failure.
class DatabaseBusyError : public RuntimeError {
public:
  using RuntimeError::RuntimeError;
};
// The file is no database, or a damaged one ("file is not a database",
// "database disk image is malformed").
class DatabaseDamagedError : public RuntimeError {
public:
  using RuntimeError::RuntimeError;
};

// The file path named by a connect string, or the string itself when it is a path.
QString databasePathFromConnect(const QString& connect);

// "Index" -> "\"Index\"" (embedded quotes doubled).
QString quoteSqlIdentifier(const QString& name);

struct SqlRows {
  QStringList columns;
  QList<QVariantList> rows;
  // Column number by name, compared without regard to case; -1 when missing.
  int column(const QString& name) const;
};

class Database {
public:
  // ReadOnly opens an existing file for reading only (one that may not be
  // written, in a folder that may not be written either).
  enum class OpenMode { ExistingOnly, CreateIfMissing, ReadOnly };
  // Throws RuntimeError(kDatabaseError, ...) when the file is missing (in
  // ExistingOnly mode), cannot be opened or is not a database.
  // busyWaitMs: see setBusyTimeout; it holds for the opening read too.
  explicit Database(const QString& connectOrPath, OpenMode mode = OpenMode::ExistingOnly,
                    int busyWaitMs = kLocalStoreBusyWaitMs);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  QString path() const;
  // Runs one statement; returns the number of rows it changed.
  int execute(const QString& sql, const SqlParams& params = {});
  SqlRows query(const QString& sql, const SqlParams& params = {});
  qint64 lastInsertRowId() const;
  // From now on each distinct statement text is prepared once and kept for
  // the connection's life, for a connection that runs the same few
  // statements many times.
  void keepPreparedStatements();
  // True inside a transaction begun and not yet ended.
  bool inTransaction() const;
  // How long a statement waits for another connection's lock before it
  // fails with DatabaseBusyError; 0 fails at once. kLocalStoreBusyWaitMs
  // until set.
  void setBusyTimeout(int milliseconds);
  int busyTimeout() const;
  // Runs work inside one write transaction (taken at once, so two processes
  // queue instead of failing); rolls back and rethrows when work throws.
  void transaction(const std::function<void()>& work);

private:
  friend class Recordset;
  void open(const QByteArray& name, int flags);
  struct Impl;
  std::unique_ptr<Impl> d_;
};

class Recordset {
public:
  Recordset();
  ~Recordset();
  Recordset(const Recordset&) = delete;
  Recordset& operator=(const Recordset&) = delete;

  // Opens its own connection and reads the rows of the query, positioned on
  // the first. A query over one table (no join, no expression columns) can be
  // changed; any other is read-only. Throws RuntimeError(kDatabaseError, ...)
  // when the file is missing, is not a database, or the query fails (a
  // missing table, for instance); the record set then stays closed.
  void open(const QString& connect, const QString& sql, const SqlParams& params = {});
  bool isOpen() const;
  // Pending changes of the current row are saved first, as on every move.
  void close();

  bool eof() const;
  bool bof() const;
  void moveFirst();
  void moveLast();
  void moveNext();      // throws kNoCurrentRecord when already at the end
  void movePrevious();  // throws kNoCurrentRecord when already before the first
  int recordCount() const;

  // Field of the current row (or of the row being added); name without regard
  // to case. Throws kFieldNotFound or kNoCurrentRecord.
  QVariant field(const QString& name) const;
  // Changes are kept until update() or the next move, requery or close.
  void setField(const QString& name, const QVariant& value);
  void addNew();
  void update();
  // Deletes the current row at once. The position stays on the gap: moveNext
  // goes on with the row that followed, field() throws until then.
  void deleteCurrent();
  // Reads the rows again with the same query, positioned on the first.
  void requery();
  // From the current row forward, the first whose column equals value (exact
  // comparison; numbers as numbers). Not found leaves the record set at its end.
  bool find(const QString& column, const QVariant& value);

private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace vxa
