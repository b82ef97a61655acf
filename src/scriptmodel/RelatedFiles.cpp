/*
 * Collects the files a conversation draws on into two grids, inherited and included, where each
 * row holds a file name and its server path. AddInheritedFile and AddIncludeFile screen a path
 * (dot components, outside the mirror, current document, already listed), add a row, then scan the
 * mirror copy through LoadIncludeFiles and LoadImportFiles. Those scans call AddIncludeFile for
 * every target, and the recursion ends because already-listed paths are refused. prefetch walks
 * the same references beforehand, one round of fetches at a time, recording what the server has or
 * lacks. bServerHas consults that record until forgetServerAnswers or clearLists drops it.
 */
#include "scriptmodel/RelatedFiles.h"

#include "platform/errorstep.h"
#include "platform/grid.h"
#include "remote/ServerFiles.h"
#include "remote/ServerPaths.h"
#include "scriptmodel/IncludeScanner.h"
#include "shell/ProcedureNames.h"
#include "shell/Module1Helpers.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>

namespace vxa {
namespace {

using namespace relatedfiles;

ProcedureName inForm1(const char* procedure) {
  return mainWindowProcedure(QString::fromLatin1(procedure));
}

// Compared case-insensitively from the first non-fixed row; a grid without a FullPath column is
// treated as holding nothing.
bool listHolds(const Grid& list, const QString& strPath) {
  const int col = list.colIndex(kFullPath);
  if (col < 0) return false;
  for (int row = list.fixedRows(); row < list.rows(); ++row)
    if (list.textMatrix(row, col).compare(strPath, Qt::CaseInsensitive) == 0) return true;
  return false;
}

void appendFile(Grid& list, const QString& strPath) {
  const int row = list.addRow();
  list.setText(row, kFileName, remoteFileName(strPath));
  list.setText(row, kFullPath, strPath);
}

void sortByFileName(Grid& list) {
  // Sorting is skipped when the grid holds only fixed rows.
  if (list.rows() > list.fixedRows()) list.sort(list.colIndex(kFileName));
}

}  // namespace

void setUpFileListColumns(Grid& list) {
  list.setRows(0);
  // Rows are cleared before the columns are set, so the grid starts with no rows at all.
  list.setColumns({{kFileName, QString(), 960, false}, {kFullPath, QString(), 960, false}});
}

RelatedFiles::RelatedFiles(Grid& gridInheritedStates, Grid& gridIncludedFiles, ServerFiles& files)
    : inherited_(gridInheritedStates), included_(gridIncludedFiles), files_(files) {}

void RelatedFiles::setCurrentDocuments(const QString& strCurrentScriptPath, const QString& strCurrentPhrasePath) {
  strCurrentScriptPath_ = strCurrentScriptPath;
  strCurrentPhrasePath_ = strCurrentPhrasePath;
}

void RelatedFiles::clearLists() {
  inherited_.setRows(0);
  included_.setRows(0);
  // Cached server answers go with the lists, so a new collection asks the server afresh unless it
  // prefetches again.
  forgetServerAnswers();
}

void RelatedFiles::finishListLayout() {
  if (included_.cols() > 0) included_.setColAlignment(0, Qt::AlignLeft | Qt::AlignVCenter);
  if (inherited_.cols() > 0) {
    // Autosizes columns 0 through 1, or only column 0 when the grid has a single column.
    inherited_.autoSize(0, std::min(1, inherited_.cols() - 1));
    inherited_.setColAlignment(0, Qt::AlignLeft | Qt::AlignVCenter);
  }
}

bool RelatedFiles::bListed(const QString& strPath) const {
  return listHolds(inherited_, strPath) || listHolds(included_, strPath);
}

bool RelatedFiles::bCurrentDocument(const QString& strPath) const {
  return strPath.compare(strCurrentPhrasePath_, Qt::CaseInsensitive) == 0 ||
         strPath.compare(strCurrentScriptPath_, Qt::CaseInsensitive) == 0;
}

QString RelatedFiles::fetchToMirror(const QString& strPath) {
  const QString local = files_.strGetLocalPathFromRemotePath(strPath);
  // A path outside the mirror is never fetched; callers take "" as nothing to scan.
  if (local.isEmpty()) return QString();
  files_.myCopyFileRemoteToLocal(strPath, local, true, false);
  return local;
}

QStringList RelatedFiles::mirrorLines(const QString& strLocalPath) const {
  QFile file(strLocalPath);
  if (!file.open(QIODevice::ReadOnly)) return {};
  QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
  // Splits on \n and strips a trailing \r, so CRLF and LF files give the same lines.
  for (QString& line : lines)
    if (line.endsWith(u'\r')) line.chop(1);
  return lines;
}

void RelatedFiles::AddInheritedFile(const QString& strName, const QString& strPath) {
  runSilently([&] {
    if (strName.isEmpty() || strPath.isEmpty() || holdsDotComponent(strPath)) return;
    // A file defining many states is met once per state: the tests that
    // need no server come before the fetch.
    if (files_.strGetLocalPathFromRemotePath(strPath).isEmpty()) return;  // outside the mirror
    // Refusing listed paths is what ends the recursion: a file met again through another state or
    // include is neither fetched nor scanned twice.
    if (bCurrentDocument(strPath) || bListed(strPath)) return;
    const QString local = fetchToMirror(strPath);
    // The row does not depend on the fetch; the scans need the copy (and
    // a second fetch would only repeat the fetch's message).
    appendFile(inherited_, strPath);
    // Only a file whose copy is now in the mirror is scanned for includes and imports.
    if (QFileInfo(local).isFile()) {
      LoadIncludeFiles(strPath);
      LoadImportFiles(strPath);
    }
    // Sorted after each addition, so the list stays in file-name order.
    sortByFileName(inherited_);
  });
}

void RelatedFiles::AddIncludeFile(const QString& strPath) {
  const ProcedureName where = inForm1("AddIncludeFile");
  if (strPath.isEmpty()) return;
  QString path = strPath;
  // If normalizing throws, the assignment never happens and path keeps its value as given.
  runStep(where, [&] { path = strNormalizeFilePath(path); });
  if (holdsDotComponent(path) || files_.strGetLocalPathFromRemotePath(path).isEmpty()) return;
  if (bCurrentDocument(path) || bListed(path)) return;
  // The row is added before scanning, so a cycle (A includes B, B includes A) stops when B's scan
  // meets A already listed.
  runStep(where, [&] { appendFile(included_, path); });
  LoadIncludeFiles(path);
  LoadImportFiles(path);
}

QStringList RelatedFiles::importCandidates(const QString& strPath, const QStringList& values) const {
  QStringList candidates;
  const QString folder = remoteParentFolderName(strPath);
  for (const QString& value : values) {
    // An empty value would name the folder itself; a "." or ".." would be
    // resolved through the server's links there and as text here.
    if (value.isEmpty() || holdsDotComponent(value)) continue;
    const QString candidate = folder + u'/' + value;
    // Candidates that do not map into the mirror are dropped; folder /x with value a/b gives
    // /x/a/b only if that path maps.
    if (!files_.strGetLocalPathFromRemotePath(candidate).isEmpty()) candidates << candidate;
  }
  return candidates;
}

void RelatedFiles::addImportValues(const QString& strPath, const QStringList& values) {
  for (const QString& candidate : importCandidates(strPath, values))
    if (bServerHas(candidate)) AddIncludeFile(candidate);
}

bool RelatedFiles::bServerHas(const QString& strPath) {
  // Prefetch answers come first; a path those rounds never saw is asked of the server on each
  // call, and that answer is not stored.
  if (onServer_.contains(strPath)) return true;
  if (notOnServer_.contains(strPath)) return false;
  return files_.bRemoteFileExists(strPath);
}

QString RelatedFiles::strFetchedCopy(const QString& strPath) const {
  // Only paths a round actually fetched count; files the rounds found Kept are not in onServer_
  // and give "".
  return onServer_.contains(strPath) ? files_.strGetLocalPathFromRemotePath(strPath) : QString();
}

void RelatedFiles::forgetServerAnswers() {
  onServer_.clear();
  notOnServer_.clear();
}

QStringList RelatedFiles::referencedBy(const QString& strPath) const {
  const QString local = files_.strGetLocalPathFromRemotePath(strPath);
  if (local.isEmpty() || !QFileInfo(local).isFile()) return {};
  const QStringList lines = mirrorLines(local);
  // Follows the same references the collection does: include and grammar targets, then every
  // import section's values.
  QStringList paths = includeTargets(local) + importCandidates(strPath, importValues(lines));
  // Exact, case-sensitive comparison, unlike bCurrentDocument; only the conversation script adds
  // its script import section.
  if (strPath == strCurrentScriptPath_) paths += importCandidates(strPath, scriptImportValues(lines));
  return paths;
}

void RelatedFiles::prefetch(const QStringList& strPaths) {
  runSilently([&] {
    QSet<QString> seen;
    QStringList round;
    // Empty paths and duplicates are dropped up front; seen also stops a file named again later
    // from being fetched twice.
    for (const QString& path : strPaths)
      if (!path.isEmpty() && !seen.contains(path)) {
        seen.insert(path);
        round << path;
      }
    while (!round.isEmpty()) {
      const QList<ServerFiles::MirrorFetch> outcomes = files_.fetchSeveralIntoMirror(round);
      QStringList next;
      // Outcomes are paired with paths by index, stopping at the shorter list.
      for (qsizetype i = 0; i < round.size() && i < outcomes.size(); ++i) {
        const QString& path = round[i];
        if (outcomes[i] == ServerFiles::MirrorFetch::Missing) notOnServer_.insert(path);
        if (outcomes[i] == ServerFiles::MirrorFetch::Fetched) onServer_.insert(path);
        // Only files now in the mirror (Kept or Fetched) are read for further names; any other
        // outcome ends that branch.
        if (outcomes[i] != ServerFiles::MirrorFetch::Kept && outcomes[i] != ServerFiles::MirrorFetch::Fetched)
          continue;
        for (const QString& named : referencedBy(path))
          if (!seen.contains(named)) {
            seen.insert(named);
            next << named;
          }
      }
      // Each round holds only names new to seen, so the loop ends once a round names nothing new.
      // Example: a script naming A and B, where A names B, fetches A and B in round two and then
      // stops.
      round = next;
    }
  });
}

void RelatedFiles::LoadScriptImportFiles(const QString& strPath) {
  runSilently([&] {
    const QString local = files_.strGetLocalPathFromRemotePath(strPath);
    if (local.isEmpty() || !QFileInfo(local).isFile()) return;
    // Uses scriptImportValues rather than importValues, then re-sorts the included list.
    addImportValues(strPath, scriptImportValues(mirrorLines(local)));
    sortIncluded();
  });
}

void RelatedFiles::LoadImportFiles(const QString& strPath) {
  const ProcedureName where = inForm1("LoadImportFiles");
  QStringList values;
  runStep(where, [&] {
    const QString local = files_.strGetLocalPathFromRemotePath(strPath);
    if (local.isEmpty() || !QFileInfo(local).isFile()) return;
    // When the file is outside the mirror or has no copy, values stays empty and nothing is added.
    values = importValues(mirrorLines(local));
  });
  addImportValues(strPath, values);
  runStep(where, [&] { sortIncluded(); });
}

QStringList RelatedFiles::includeTargets(const QString& strLocalPath) const {
  QStringList targets;
  // Folder of the mirror copy, mapped back to its server folder below.
  const QString localFolder = QFileInfo(strLocalPath).path();
  for (const QString& line : mirrorLines(strLocalPath)) {
    const auto reference = includeReferenceOfLine(line);
    if (!reference || reference->value.isEmpty()) continue;
    if (reference->kind == IncludeReference::Kind::Include) {
      // Relative to the including file's folder; a backslash separates
      // folders as it did in the scripts' original home.
      const QString value = QString(reference->value).replace(u'\\', u'/');
      // Resolved through the server's links there, as text here: the two
      // could be different files.
      if (holdsDotComponent(value)) continue;
      // Joined on the server's side: the folder's local name may be escaped
      // or shortened, the included name is the server's.
      const QString serverFolder = files_.strGetRemotePathFromLocalPath(localFolder);
      if (serverFolder.isEmpty()) continue;
      // Folder /srv/app and value sub\x.inc give /srv/app/sub/x.inc.
      const QString serverPath = QDir::cleanPath(serverFolder + u'/' + value);
      // Else it would leave the mirror.
      if (!files_.strGetLocalPathFromRemotePath(serverPath).isEmpty()) targets << serverPath;
      continue;
    }
    QString grammar = reference->value;
    grammar = strNormalizeFilePath(grammar);
    if (holdsDotComponent(grammar)) continue;
    // A grammar reference is normalized and turned into a list of server paths by
    // grammarReferencePaths.
    targets << grammarReferencePaths(grammar);
  }
  return targets;
}

void RelatedFiles::LoadIncludeFiles(const QString& strPath) {
  runSilently([&] {
    if (strPath.isEmpty()) return;
    const QString local = fetchToMirror(strPath);
    if (local.isEmpty() || !QFileInfo(local).isFile()) return;
    for (const QString& target : includeTargets(local)) {
      const QString fetched = fetchToMirror(target);
      // Each target is fetched first and listed only when a mirror copy then exists.
      if (!fetched.isEmpty() && QFileInfo(fetched).isFile()) AddIncludeFile(target);
    }
    sortIncluded();
  });
}

void RelatedFiles::sortIncluded() { sortByFileName(included_); }

QStringList listedPathsOf(const Grid& list) {
  QStringList paths;
  const int col = list.colIndex(kFullPath);
  if (col < 0) return paths;
  // Every row after the fixed ones, in grid order, including a row whose path cell is empty.
  for (int row = list.fixedRows(); row < list.rows(); ++row) paths << list.textMatrix(row, col);
  return paths;
}

// Inherited paths come first, then included ones.
QStringList RelatedFiles::listedPaths() const { return listedPathsOf(inherited_) + listedPathsOf(included_); }

}  // namespace vxa
