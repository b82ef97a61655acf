#pragma once
// The files a conversation draws on besides itself and its phrase server:
// files that define some of its states or phrases (inherited files), files
// named by "#INCLUDE" lines and "file:/" grammar references, and files of
// import and template sections. They are collected, transitively, into two
// lists that the main window opens as extra tabs.
//
// Every server path found in a compiled document or a source line is mapped
// into the local mirror by the SFTP service's one mapping; a path that would
// leave the mirror is neither fetched nor listed.
#include <QSet>
#include <QString>
#include <QStringList>

namespace vxa {

class Grid;
class ServerFiles;

namespace relatedfiles {
inline const QString kFileName = QStringLiteral("FileName");
inline const QString kFullPath = QStringLiteral("FullPath");
}  // namespace relatedfiles

// Gives a file list its two columns (FileName, FullPath) and no rows.
void setUpFileListColumns(Grid& list);
// The server paths a file list holds, in its order.
QStringList listedPathsOf(const Grid& list);

class RelatedFiles {
public:
  RelatedFiles(Grid& gridInheritedStates, Grid& gridIncludedFiles, ServerFiles& files);

  // The server files of tabs 1 and 2: never listed. Set before a collection.
  void setCurrentDocuments(const QString& strCurrentScriptPath, const QString& strCurrentPhrasePath);

  Grid& gridInheritedStates() { return inherited_; }
  Grid& gridIncludedFiles() { return included_; }

  // Empties both lists (no rows at all).
  void clearLists();
  // Column sizes and alignment after a load.
  void finishListLayout();

  // A file that defines the named state or phrase: fetched, listed in the
  // inherited list unless excluded, then scanned.
  void AddInheritedFile(const QString& strName, const QString& strPath);
  // A file named by an include or import: listed in the included list
  // unless excluded, then scanned.
  void AddIncludeFile(const QString& strPath);
  // The conversation script's first import or template section.
  void LoadScriptImportFiles(const QString& strPath);
  // Every import and template section of a file.
  void LoadImportFiles(const QString& strPath);
  // The "#INCLUDE" lines and "file:/" references of a file.
  void LoadIncludeFiles(const QString& strPath);

  // The server paths of both lists, inherited first (the order in which
  // the extra tabs open).
  QStringList listedPaths() const;

  // Brings into the mirror, a round at a time, the files that collecting
  // the related files of these server files reads: the files themselves,
  // then the files their include, grammar and import lines name, and so on
  // (the conversation script's own import section included). Each round is
  // one fetch of several files, so the collection that follows finds its
  // files in the mirror instead of fetching them one after another. What
  // the server was found to have or lack is kept until forgetServerAnswers.
  void prefetch(const QStringList& strPaths);
  // Whether the server has a file: from the last rounds when they asked,
  // else asked now.
  bool bServerHas(const QString& strPath);
  // The mirror copy of a file the last rounds fetched; "" for any other.
  QString strFetchedCopy(const QString& strPath) const;
  void forgetServerAnswers();

private:
  bool bListed(const QString& strPath) const;
  bool bCurrentDocument(const QString& strPath) const;
  // Fetches a server file into its mirror copy (kept when there) and gives
  // the mirror path, or "" when the path leaves the mirror.
  QString fetchToMirror(const QString& strPath);
  QStringList mirrorLines(const QString& strLocalPath) const;
  // The server paths a file's "#INCLUDE" lines and grammar references
  // name, in line order; its mirror copy is read.
  QStringList includeTargets(const QString& strLocalPath) const;
  // The server paths of import values, relative to the file's folder.
  QStringList importCandidates(const QString& strPath, const QStringList& values) const;
  // Every server path a file in the mirror names, as the collection would
  // follow them.
  QStringList referencedBy(const QString& strPath) const;
  void addImportValues(const QString& strPath, const QStringList& values);
  void sortIncluded();

  Grid& inherited_;
  Grid& included_;
  ServerFiles& files_;
  QString strCurrentScriptPath_;
  QString strCurrentPhrasePath_;
  // Server paths the last rounds found on the server, or missing there.
  QSet<QString> onServer_;
  QSet<QString> notOnServer_;
};

}  // namespace vxa
