/*
 * Wraps SQLite behind a Database connection and a Recordset cursor over a query's rows. Database
 * opens a file named by a plain path or a "Data Source=" connect string. Each call prepares one
 * statement through Statement, binds QVariant parameters and collects the result in SqlRows; the
 * connection can instead keep its prepared statements, one per SQL text. Recordset opens its own
 * Database and loads every row into memory, together with each row's rowid when the query reads a
 * single table, then moves a position over them. Edits go into a pending copy of the row, and
 * save() writes that copy; close, every move, update, addNew, requery and find call save() first.
 * Writes address rows by rowid and read the stored row back afterwards.
 */
#include "platform/recordset.h"

#include "platform/errorstep.h"

#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QUrl>
#include <sqlite3.h>

namespace vxa {
namespace {

// Turns the connection's last error into an exception that carries the path. Busy and locked map
// to DatabaseBusyError, not-a-database and corrupt map to DatabaseDamagedError, and anything else
// to RuntimeError. It must run straight after the failing call, before another call on db replaces
// the error. It always throws.
[[noreturn]] void fail(sqlite3* db, const QString& path) {
  const QString description = QString::fromUtf8(sqlite3_errmsg(db)) + QStringLiteral(" (") + path + QLatin1Char(')');
  const int code = sqlite3_errcode(db);
  if (code == SQLITE_BUSY || code == SQLITE_LOCKED) throw DatabaseBusyError(kDatabaseError, description);
  if (code == SQLITE_NOTADB || code == SQLITE_CORRUPT) throw DatabaseDamagedError(kDatabaseError, description);
  throw RuntimeError(kDatabaseError, description);
}

// Bool counts as a number, so true equals 1 when sameValue compares values as doubles.
bool isNumber(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::Bool: case QMetaType::Int: case QMetaType::UInt: case QMetaType::Long:
    case QMetaType::ULong: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Double: case QMetaType::Float:
      return true;
    default:
      return false;
  }
}

// Parameter indexes start at 1. Bool, Double and the byte and date types are handled before
// isNumber, so true binds as 1 and 2.5 keeps its fraction instead of going through toLongLong.
// SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because each QByteArray here is
// local.
void bindValue(sqlite3_stmt* stmt, int index, const QVariant& v) {
  if (!v.isValid() || v.isNull()) {
    sqlite3_bind_null(stmt, index);
    return;
  }
  switch (v.typeId()) {
    case QMetaType::Bool:
      sqlite3_bind_int64(stmt, index, v.toBool() ? 1 : 0);
      return;
    case QMetaType::Double: case QMetaType::Float:
      sqlite3_bind_double(stmt, index, v.toDouble());
      return;
    case QMetaType::QByteArray: {
      QByteArray bytes = v.toByteArray();
      // An empty QByteArray is bound as a zero-length blob, so it stays a blob and is not turned
      // into NULL.
      if (bytes.isEmpty()) sqlite3_bind_zeroblob(stmt, index, 0);
      else sqlite3_bind_blob64(stmt, index, bytes.constData(), static_cast<sqlite3_uint64>(bytes.size()), SQLITE_TRANSIENT);
      return;
    }
    case QMetaType::QDateTime: {
      // Date-times are stored as text to the second, with no fraction and no zone, and date-only
      // values below use the same date layout. Neither is turned back into a date when read.
      QByteArray text = v.toDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toUtf8();
      sqlite3_bind_text64(stmt, index, text.constData(), static_cast<sqlite3_uint64>(text.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
      return;
    }
    case QMetaType::QDate: {
      QByteArray text = v.toDate().toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
      sqlite3_bind_text64(stmt, index, text.constData(), static_cast<sqlite3_uint64>(text.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
      return;
    }
    default:
      break;
  }
  // The remaining integer types bind through toLongLong. Every other type is bound as its string
  // form.
  if (isNumber(v)) {
    sqlite3_bind_int64(stmt, index, v.toLongLong());
    return;
  }
  QByteArray text = v.toString().toUtf8();
  sqlite3_bind_text64(stmt, index, text.constData(), static_cast<sqlite3_uint64>(text.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// Integers come back as qlonglong and floats as double. Text is decoded by its byte count, so
// embedded NULs survive. NULL becomes an invalid QVariant.
QVariant columnValue(sqlite3_stmt* stmt, int column) {
  switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
      return QVariant::fromValue<qlonglong>(sqlite3_column_int64(stmt, column));
    case SQLITE_FLOAT:
      return sqlite3_column_double(stmt, column);
    case SQLITE_TEXT: {
      auto text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
      return QString::fromUtf8(text, sqlite3_column_bytes(stmt, column));
    }
    case SQLITE_BLOB: {
      auto data = static_cast<const char*>(sqlite3_column_blob(stmt, column));
      // A zero-length blob can give a null pointer, so "" is used to build an empty array.
      return QByteArray(data ? data : "", sqlite3_column_bytes(stmt, column));
    }
    default:
      return QVariant();
  }
}

// Prepares one statement; trailing text is refused rather than ignored.
sqlite3_stmt* prepareOne(sqlite3* db, const QString& path, const QString& sql) {
  // The byte array must outlive the prepare call, because tail points into it.
  QByteArray text = sql.toUtf8();
  const char* tail = nullptr;
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, text.constData(), static_cast<int>(text.size()), &stmt, &tail) != SQLITE_OK)
    fail(db, path);
  // stmt is null when the text holds only whitespace or comments. Semicolons in the tail are
  // ignored, so "SELECT 1;;" is accepted, while "SELECT 1; SELECT 2" or a trailing "-- note" is
  // refused.
  if (stmt == nullptr || QByteArray(tail).trimmed().replace(';', "").trimmed().size() > 0) {
    sqlite3_finalize(stmt);
    throw RuntimeError(kDatabaseError, QStringLiteral("Expected exactly one SQL statement (") + path + QLatin1Char(')'));
  }
  return stmt;
}

// One prepared statement: finalized when it goes out of scope, or, when it
// is one the connection keeps, reset so it holds no lock and no values.
class Statement {
public:
  Statement(sqlite3* db, const QString& path, const QString& sql)
      : db_(db), path_(path), stmt_(prepareOne(db, path, sql)) {}
  // This constructor does not own stmt; Impl::kept does, and the destructor below only resets it.
  Statement(sqlite3* db, const QString& path, sqlite3_stmt* kept) : db_(db), path_(path), stmt_(kept), kept_(true) {}
  ~Statement() {
    if (!kept_) {
      sqlite3_finalize(stmt_);
      return;
    }
    // Resetting ends the step, so any read lock is released. Clearing the bindings means the next
    // use starts from NULLs.
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  // With copying deleted no move is declared either, so Impl::statement can only return a
  // Statement by guaranteed copy elision.
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  void bind(const SqlParams& params) {
    // SQLite reports the largest parameter index, so "?3" on its own needs three values.
    if (params.size() != sqlite3_bind_parameter_count(stmt_))
      throw RuntimeError(kDatabaseError, QStringLiteral("Wrong number of query parameters (") + path_ + QLatin1Char(')'));
    for (int i = 0; i < params.size(); ++i) bindValue(stmt_, i + 1, params[i]);
  }
  // True while there is a row to read.
  bool step() {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // fail always throws, so control never runs off the end of step.
    fail(db_, path_);
  }
  int columnCount() const { return sqlite3_column_count(stmt_); }
  QString columnName(int i) const { return QString::fromUtf8(sqlite3_column_name(stmt_, i)); }
  // Both names come back empty for expression columns. load relies on that to decide whether a
  // query reads one table.
  QString tableName(int i) const { return QString::fromUtf8(sqlite3_column_table_name(stmt_, i)); }
  QString originName(int i) const { return QString::fromUtf8(sqlite3_column_origin_name(stmt_, i)); }
  QVariant value(int i) const { return columnValue(stmt_, i); }

private:
  sqlite3* db_;
  QString path_;
  sqlite3_stmt* stmt_ = nullptr;
  bool kept_ = false;
};

// Names match case-insensitively and the first match wins, so with two columns called "id" only
// the first can be reached.
int indexOfName(const QStringList& names, const QString& name) {
  for (int i = 0; i < names.size(); ++i)
    if (names[i].compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

// Null equals only null. Two numbers compare as doubles, so 1, 1.0 and true are all equal. Mixed
// kinds otherwise compare as text, so the number 1 equals the text "1".
bool sameValue(const QVariant& stored, const QVariant& wanted) {
  bool storedNull = !stored.isValid() || stored.isNull();
  bool wantedNull = !wanted.isValid() || wanted.isNull();
  if (storedNull || wantedNull) return storedNull == wantedNull;
  if (isNumber(stored) && isNumber(wanted)) return stored.toDouble() == wanted.toDouble();
  // Bytes are compared as bytes: read as text, bytes that are no UTF-8 would
  // equal the text that holds U+FFFD in their place.
  if (stored.typeId() == QMetaType::QByteArray || wanted.typeId() == QMetaType::QByteArray)
    return stored.toByteArray() == wanted.toByteArray();
  return stored.toString() == wanted.toString();
}

}  // namespace

// Text without '=' is itself the path. Otherwise the first part whose key is "Data Source", in any
// case, gives the path with surrounding quotes removed: `Provider=x; Data Source="a.db"` gives
// a.db. With no such key the whole text is used.
QString databasePathFromConnect(const QString& connect) {
  if (!connect.contains(QLatin1Char('='))) return connect.trimmed();
  for (const QString& part : connect.split(QLatin1Char(';'))) {
    int eq = part.indexOf(QLatin1Char('='));
    if (eq < 0) continue;
    if (part.left(eq).trimmed().compare(QLatin1String("Data Source"), Qt::CaseInsensitive) != 0) continue;
    QString value = part.mid(eq + 1).trimmed();
    if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
      value = value.mid(1, value.size() - 2);
    return value;
  }
  return connect.trimmed();
}

// Inner quotes are doubled: a"b becomes "a""b".
QString quoteSqlIdentifier(const QString& name) {
  QString quoted = name;
  quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
  return QLatin1Char('"') + quoted + QLatin1Char('"');
}

int SqlRows::column(const QString& name) const { return indexOfName(columns, name); }

// ---------------------------------------------------------------- Database

struct Database::Impl {
  sqlite3* db = nullptr;
  QString path;
  int busyTimeout = kLocalStoreBusyWaitMs;
  bool keepStatements = false;
  // The key is the exact SQL text, so texts that differ only in spacing are prepared separately.
  // The statements are finalized by finalizeKept.
  QHash<QString, sqlite3_stmt*> kept;

  // The statement for sql: prepared afresh, or the connection's kept one.
  Statement statement(const QString& sql) {
    if (!keepStatements) return Statement(db, path, sql);
    auto found = kept.constFind(sql);
    // If preparing throws, nothing is inserted, so the hash never holds a null statement.
    if (found == kept.constEnd()) found = kept.insert(sql, prepareOne(db, path, sql));
    return Statement(db, path, *found);
  }
  void finalizeKept() {
    for (sqlite3_stmt* stmt : std::as_const(kept)) sqlite3_finalize(stmt);
    kept.clear();
  }
};

// A negative wait is clamped to 0, and an empty path is refused. Only CreateIfMissing adds
// SQLITE_OPEN_CREATE.
Database::Database(const QString& connectOrPath, OpenMode mode, int busyWaitMs) : d_(std::make_unique<Impl>()) {
  d_->busyTimeout = std::max(busyWaitMs, 0);
  d_->path = databasePathFromConnect(connectOrPath);
  if (d_->path.isEmpty()) throw RuntimeError(kDatabaseError, QStringLiteral("No database file named"));
  if (mode == OpenMode::ExistingOnly && !QFileInfo(d_->path).isFile())
    throw RuntimeError(kDatabaseError, QStringLiteral("Database file not found: ") + d_->path);
  if (mode != OpenMode::ReadOnly) {
    int flags = SQLITE_OPEN_READWRITE | (mode == OpenMode::CreateIfMissing ? SQLITE_OPEN_CREATE : 0);
    open(d_->path.toUtf8(), flags);
    return;
  }
  // Read-only opening goes through a file: URI so that query options can be appended. Full
  // encoding stops characters in the path from being read as URI syntax.
  const QByteArray uri = QUrl::fromLocalFile(d_->path).toString(QUrl::FullyEncoded).toUtf8();
  try {
    open(uri + "?mode=ro", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
  } catch (const RuntimeError&) {
    // A journal kept beside the file needs a folder it may write in; the
    // file alone is read as it stands when that folder is closed to us.
    open(uri + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
  }
}

// A failed open can still leave a handle, so the message is read first and the handle is then
// closed and nulled. Because of that, the read-only fallback can call open a second time from a
// clean state.
void Database::open(const QByteArray& name, int flags) {
  if (sqlite3_open_v2(name.constData(), &d_->db, flags, nullptr) != SQLITE_OK) {
    QString message = QString::fromUtf8(sqlite3_errmsg(d_->db));
    sqlite3_close_v2(d_->db);
    d_->db = nullptr;
    throw RuntimeError(kDatabaseError, message + QStringLiteral(" (") + d_->path + QLatin1Char(')'));
  }
  sqlite3_busy_timeout(d_->db, d_->busyTimeout);
  try {
    // SQLite reads the file lazily; this makes "not a database" show at once.
    query(QStringLiteral("SELECT count(*) FROM sqlite_master"));
  } catch (...) {
    // A constructor that throws never runs the destructor, so the connection has to be closed
    // here.
    sqlite3_close_v2(d_->db);
    d_->db = nullptr;
    throw;
  }
}

Database::~Database() {
  // Kept statements are finalized first, because sqlite3_close_v2 defers the real close while any
  // statement remains unfinalized.
  d_->finalizeKept();
  sqlite3_close_v2(d_->db);
}

void Database::keepPreparedStatements() { d_->keepStatements = true; }

// Autocommit is off only between BEGIN and COMMIT or ROLLBACK.
bool Database::inTransaction() const { return sqlite3_get_autocommit(d_->db) == 0; }

QString Database::path() const { return d_->path; }

// Result rows are stepped through and thrown away. sqlite3_changes counts the last finished
// INSERT, UPDATE or DELETE on the connection, so a statement that writes nothing returns the
// earlier count.
int Database::execute(const QString& sql, const SqlParams& params) {
  Statement stmt = d_->statement(sql);
  stmt.bind(params);
  while (stmt.step()) {
  }
  return sqlite3_changes(d_->db);
}

// Column names are read before stepping, so a query with no rows still lists its columns. Each
// cell keeps the type it is stored with.
SqlRows Database::query(const QString& sql, const SqlParams& params) {
  Statement stmt = d_->statement(sql);
  stmt.bind(params);
  SqlRows result;
  for (int i = 0; i < stmt.columnCount(); ++i) result.columns << stmt.columnName(i);
  while (stmt.step()) {
    QVariantList row;
    for (int i = 0; i < stmt.columnCount(); ++i) row << stmt.value(i);
    result.rows << row;
  }
  return result;
}

qint64 Database::lastInsertRowId() const { return sqlite3_last_insert_rowid(d_->db); }

void Database::setBusyTimeout(int milliseconds) {
  d_->busyTimeout = std::max(milliseconds, 0);
  sqlite3_busy_timeout(d_->db, d_->busyTimeout);
}

int Database::busyTimeout() const { return d_->busyTimeout; }

void Database::transaction(const std::function<void()>& work) {
  // IMMEDIATE takes the write lock at the start, so a busy database fails here and not partway
  // through work. Calling this inside a transaction that is already open fails at BEGIN.
  execute(QStringLiteral("BEGIN IMMEDIATE"));
  try {
    work();
    execute(QStringLiteral("COMMIT"));
  } catch (...) {
    // The ROLLBACK result is ignored so that the original exception, including a failed COMMIT, is
    // the one that propagates.
    sqlite3_exec(d_->db, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

// ---------------------------------------------------------------- Recordset

struct Recordset::Impl {
  struct Row {
    // rowid stays 0 when the query was not read with its rowid.
    qint64 rowid = 0;
    QVariantList values;
  };
  enum class Edit { None, Changing, Adding };

  std::unique_ptr<Database> db;
  QString sql;
  SqlParams params;
  QStringList columns;  // names as the query gives them
  QStringList origins;  // the table column behind each (when changeable)
  QString table;        // empty: read-only
  std::vector<Row> rows;
  qsizetype pos = 0;        // -1 before the first row, rows.size() after the last
  bool onDeleted = false;   // the current row was deleted; pos is the row after it
  Edit edit = Edit::None;
  // pending holds a whole row: a copy of the current row while changing, or all-null values while
  // adding.
  QVariantList pending;
  // Only columns flagged here are written, so untouched columns keep their stored or default
  // values.
  std::vector<bool> changed;

  void requireOpen() const {
    if (!db) throw RuntimeError(kRecordsetClosed, QStringLiteral("The record set is not open"));
  }
  void requireChangeable() const {
    requireOpen();
    if (table.isEmpty())
      throw RuntimeError(kRecordsetReadOnly, QStringLiteral("The record set cannot be changed: its query does not read one table"));
  }
  bool hasCurrent() const { return !onDeleted && pos >= 0 && pos < static_cast<qsizetype>(rows.size()); }
  void requireCurrent() const {
    if (!hasCurrent()) throw RuntimeError(kNoCurrentRecord, QStringLiteral("There is no current record"));
  }
  int columnIndex(const QString& name) const {
    int i = indexOfName(columns, name);
    if (i < 0) throw RuntimeError(kFieldNotFound, QStringLiteral("No field named ") + name);
    return i;
  }

  // load rebuilds everything from the query, throws away any edit, and puts the position on the
  // first row. With no rows the set is at both its start and its end.
  void load() {
    rows.clear();
    columns.clear();
    origins.clear();
    table.clear();
    sqlite3* handle = db->d_->db;
    const QString& path = db->path();
    // A query over one table also reads each row's rowid, which later
    // changes address. A query where that does not work is read-only.
    static const QRegularExpression selectWord(QStringLiteral("^\\s*select\\s"),
                                               QRegularExpression::CaseInsensitiveOption);
    std::unique_ptr<Statement> stmt;
    int first = 0;
    auto match = selectWord.match(sql);
    if (match.hasMatch()) {
      try {
        // "SELECT a FROM t" becomes "SELECT _rowid_, a FROM t". Text that then fails to prepare,
        // such as "SELECT DISTINCT a" or a join where _rowid_ is ambiguous, falls back to the
        // plain query and is read-only.
        stmt = std::make_unique<Statement>(handle, path, QStringLiteral("SELECT _rowid_, ") + sql.mid(match.capturedEnd()));
        first = 1;
      } catch (const RuntimeError&) {
        stmt.reset();
      }
    }
    if (!stmt) stmt = std::make_unique<Statement>(handle, path, sql);
    stmt->bind(params);
    QString origin;
    bool oneTable = first == 1;
    for (int i = first; i < stmt->columnCount(); ++i) {
      columns << stmt->columnName(i);
      origins << stmt->originName(i);
      QString t = stmt->tableName(i);
      // Every column must come from a table column, and each column's table must equal the one
      // before it. "SELECT a, b+1 FROM t" is therefore read-only, because b+1 has no table.
      if (t.isEmpty() || origins.last().isEmpty() || (!origin.isEmpty() && t != origin)) oneTable = false;
      origin = t;
    }
    if (oneTable && !origin.isEmpty()) table = origin;
    while (stmt->step()) {
      Row row;
      if (first == 1) row.rowid = stmt->value(0).toLongLong();
      for (int i = first; i < stmt->columnCount(); ++i) row.values << stmt->value(i);
      rows.push_back(std::move(row));
    }
    pos = 0;
    onDeleted = false;
    edit = Edit::None;
  }

  // The row is read back by its table column names, so defaults, triggers and type affinity show
  // as stored. This throws if the row has gone.
  QVariantList readRow(qint64 rowid) {
    QStringList quoted;
    for (const QString& o : origins) quoted << quoteSqlIdentifier(o);
    SqlRows result = db->query(QStringLiteral("SELECT ") + quoted.join(QStringLiteral(", ")) +
                                   QStringLiteral(" FROM ") + quoteSqlIdentifier(table) +
                                   QStringLiteral(" WHERE _rowid_ = ?"),
                               {rowid});
    if (result.rows.isEmpty()) throw RuntimeError(kDatabaseError, QStringLiteral("The row no longer exists (") + db->path() + QLatin1Char(')'));
    return result.rows.first();
  }

  void beginEdit(Edit kind) {
    edit = kind;
    // QVariantList(n) gives n invalid values, which field() reads as null until they are set.
    pending = kind == Edit::Adding ? QVariantList(columns.size()) : rows[static_cast<size_t>(pos)].values;
    changed.assign(static_cast<size_t>(columns.size()), false);
  }

  void save() {
    if (edit == Edit::None) return;
    Edit kind = edit;
    edit = Edit::None;  // a change that fails is reported once and dropped
    QStringList names;
    SqlParams values;
    for (int i = 0; i < columns.size(); ++i) {
      if (!changed[static_cast<size_t>(i)]) continue;
      names << quoteSqlIdentifier(origins[i]);
      values << pending[i];
    }
    if (kind == Edit::Adding) {
      QString sqlText = QStringLiteral("INSERT INTO ") + quoteSqlIdentifier(table);
      // A new row with no fields set is inserted with the table's defaults.
      if (names.isEmpty()) {
        sqlText += QStringLiteral(" DEFAULT VALUES");
      } else {
        sqlText += QStringLiteral(" (") + names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                   QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", ")) + QLatin1Char(')');
      }
      // The new row is appended and becomes current whatever the query's WHERE or ORDER BY say.
      // Its place only changes on requery.
      db->execute(sqlText, values);
      Row row;
      row.rowid = db->lastInsertRowId();
      row.values = readRow(row.rowid);
      rows.push_back(std::move(row));
      pos = static_cast<qsizetype>(rows.size()) - 1;
      onDeleted = false;
      return;
    }
    // A changing edit with nothing flagged sends nothing.
    if (names.isEmpty()) return;
    Row& row = rows[static_cast<size_t>(pos)];
    // rowid is the last parameter: changing a and c gives `UPDATE "t" SET "a" = ?, "c" = ? WHERE
    // _rowid_ = ?` with the values a, c and rowid.
    values << row.rowid;
    int done = db->execute(QStringLiteral("UPDATE ") + quoteSqlIdentifier(table) + QStringLiteral(" SET ") +
                               names.join(QStringLiteral(" = ?, ")) + QStringLiteral(" = ? WHERE _rowid_ = ?"),
                           values);
    if (done == 0)
      throw RuntimeError(kDatabaseError, QStringLiteral("The row to update no longer exists (") + db->path() + QLatin1Char(')'));
    row.values = readRow(row.rowid);
  }
};

Recordset::Recordset() : d_(std::make_unique<Impl>()) {}
Recordset::~Recordset() = default;

void Recordset::open(const QString& connect, const QString& sql, const SqlParams& params) {
  // Closing first saves any pending edit of the previous query; if that save throws, nothing new
  // is opened.
  if (isOpen()) close();
  d_->sql = sql;
  d_->params = params;
  try {
    d_->db = std::make_unique<Database>(connect);
    d_->load();
  } catch (...) {
    // On failure the set is left closed: isOpen is false and there are no rows.
    d_->db.reset();
    d_->rows.clear();
    throw;
  }
}

bool Recordset::isOpen() const { return d_->db != nullptr; }

void Recordset::close() {
  if (!isOpen()) return;
  try {
    // A pending edit is written on close. If the write throws, the set is still closed before the
    // exception propagates.
    d_->save();
  } catch (...) {
    d_->db.reset();
    d_->rows.clear();
    throw;
  }
  d_->db.reset();
  d_->rows.clear();
}

bool Recordset::eof() const {
  d_->requireOpen();
  // While adding, or just after a delete, the set is at neither end, even when pos equals the row
  // count.
  if (d_->edit == Impl::Edit::Adding || d_->onDeleted) return false;
  return d_->rows.empty() || d_->pos >= static_cast<qsizetype>(d_->rows.size());
}

bool Recordset::bof() const {
  d_->requireOpen();
  if (d_->edit == Impl::Edit::Adding || d_->onDeleted) return false;
  return d_->rows.empty() || d_->pos < 0;
}

void Recordset::moveFirst() {
  d_->requireOpen();
  d_->save();
  d_->pos = 0;
  d_->onDeleted = false;
}

void Recordset::moveLast() {
  d_->requireOpen();
  d_->save();
  // With no rows pos is 0, which equals the row count, so bof and eof are both true.
  d_->pos = d_->rows.empty() ? 0 : static_cast<qsizetype>(d_->rows.size()) - 1;
  d_->onDeleted = false;
}

void Recordset::moveNext() {
  d_->requireOpen();
  d_->save();
  // Example: with rows A, B, C, deleting B leaves A, C with pos 1 on C, and moveNext only clears
  // the flag.
  if (d_->onDeleted) {
    d_->onDeleted = false;  // pos already names the row that followed
    return;
  }
  if (eof()) throw RuntimeError(kNoCurrentRecord, QStringLiteral("There is no next record: the record set is at its end"));
  ++d_->pos;
}

void Recordset::movePrevious() {
  d_->requireOpen();
  d_->save();
  // After a delete the step back starts from the row that followed: deleting B in A, B, C, then
  // moving back, lands on A.
  if (!d_->onDeleted && bof())
    throw RuntimeError(kNoCurrentRecord, QStringLiteral("There is no previous record: the record set is at its start"));
  d_->onDeleted = false;
  --d_->pos;
}

int Recordset::recordCount() const {
  d_->requireOpen();
  return static_cast<int>(d_->rows.size());
}

QVariant Recordset::field(const QString& name) const {
  d_->requireOpen();
  int i = d_->columnIndex(name);
  // During an edit this reads the pending values, so fields set so far are visible before update()
  // saves them.
  if (d_->edit != Impl::Edit::None) return d_->pending[i];
  d_->requireCurrent();
  return d_->rows[static_cast<size_t>(d_->pos)].values[i];
}

void Recordset::setField(const QString& name, const QVariant& value) {
  d_->requireChangeable();
  int i = d_->columnIndex(name);
  // The first setField on a row starts a changing edit, and later calls add to that same edit.
  if (d_->edit == Impl::Edit::None) {
    d_->requireCurrent();
    d_->beginEdit(Impl::Edit::Changing);
  }
  d_->pending[i] = value;
  d_->changed[static_cast<size_t>(i)] = true;
}

void Recordset::addNew() {
  d_->requireChangeable();
  d_->save();
  d_->beginEdit(Impl::Edit::Adding);
}

void Recordset::update() {
  d_->requireOpen();
  d_->save();
}

void Recordset::deleteCurrent() {
  d_->requireChangeable();
  // A new row is only dropped, and pos stays where it was. A pending change to a stored row is
  // discarded, not saved, before the delete.
  if (d_->edit == Impl::Edit::Adding) {  // the row was never stored
    d_->edit = Impl::Edit::None;
    return;
  }
  d_->edit = Impl::Edit::None;
  d_->requireCurrent();
  auto at = d_->rows.begin() + d_->pos;
  d_->db->execute(QStringLiteral("DELETE FROM ") + quoteSqlIdentifier(d_->table) + QStringLiteral(" WHERE _rowid_ = ?"),
                  {at->rowid});
  // After the erase, pos names the row that followed the deleted one, or the end if it was last.
  d_->rows.erase(at);
  d_->onDeleted = true;
}

void Recordset::requery() {
  d_->requireOpen();
  d_->save();
  d_->load();
}

bool Recordset::find(const QString& column, const QVariant& value) {
  d_->requireOpen();
  d_->save();
  int c = d_->columnIndex(column);
  // The search starts at the current row and includes it, so a repeated find returns the same row
  // until the caller moves on. A position of -1 starts at 0.
  qsizetype start = std::max<qsizetype>(d_->pos, 0);
  d_->onDeleted = false;
  for (qsizetype i = start; i < static_cast<qsizetype>(d_->rows.size()); ++i) {
    if (sameValue(d_->rows[static_cast<size_t>(i)].values[c], value)) {
      d_->pos = i;
      return true;
    }
  }
  // When nothing matches, the position goes past the last row, so eof becomes true.
  d_->pos = static_cast<qsizetype>(d_->rows.size());
  return false;
}

}  // namespace vxa
