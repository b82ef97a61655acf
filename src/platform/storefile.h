#pragma once
// A local database file the user's data lives in (the to-do list), made
// from an empty template beside it. Before the program uses it, the file is
// checked: a missing or empty one (it holds nothing) is made from the
// template; a damaged one, or a database without the table the program
// needs, is set aside under a new name and a fresh one is made, so nothing
// is destroyed and nothing is read as if it were empty. A path that is not
// a regular file (a folder, a link, a device) is never replaced or moved.
#include <QString>

#include <sys/types.h>

namespace vxa {

class RuntimeError;

struct StoreFileOutcome {
  enum class Kind {
    Ready,            // the file was there and whole
    MadeFromTemplate, // it was missing
    EmptyReplaced,    // it held no bytes
    DamagedSetAside,  // moved to setAsidePath; a fresh one was made
    ReadOnly,         // whole, but it (or its folder) cannot be written; cause says why
    Unusable,         // it cannot be used; cause says why
  };
  Kind kind = Kind::Ready;
  QString setAsidePath;
  QString cause;
};

// Checks path (a database that must hold table) and mends it from
// templatePath as described above. A whole file that cannot be written
// (a read-only file system refuses root too) is found here, before any
// write meets it. The copy of the template appears whole
// or not at all (a temporary name, then a rename).
StoreFileOutcome prepareStoreFile(const QString& path, const QString& templatePath, const QString& table);

// Moves a damaged store file at path aside, beside it under a new name
// that says when ("registry (damaged 2026-12-17 010356).db"), so that a
// fresh one can take its name; the database's write-ahead log goes with it.
// Empty when done (aside then names the new place), else why not.
QString setStoreFileAside(const QString& path, QString& aside);

// What the user is told about an outcome other than Ready and
// MadeFromTemplate: which file, what happened, both names where a file was
// set aside. what names the store ("to-do list"). "" for the two quiet ones.
QString storeFileOutcomeText(const StoreFileOutcome& outcome, const QString& what, const QString& path,
                             const QString& templatePath);

// Why a store refused a read or write, in the user's words: another program
// holding the file is said as such ("another program holds the to-do list
// file (database is locked (…))"); anything else as the database says it.
// what names the store ("to-do list").
QString storeFailureCause(const RuntimeError& error, const QString& what);

// A name beside path that no file has yet, telling when and why the file
// was set aside: "ToDo2 (damaged 2026-12-17 010356).mdb".
QString setAsideName(const QString& path);

// Which file a path named when the program opened it.
struct FileIdentity {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
};
FileIdentity fileIdentityOf(const QString& path);

enum class FileChange { None, Deleted, Replaced };
// What became of the file opened as `opened` that path names.
FileChange fileChangeSince(const FileIdentity& opened, const QString& path);

}  // namespace vxa
