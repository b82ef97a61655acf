#include "filehistory/RemoteSearch.h"

#include "platform/errorstep.h"
#include "platform/forms.h"
#include "platform/interaction.h"
#include "platform/sftpclient.h"
#include "remote/ShellQuote.h"
#include "remote/ServerFiles.h"
#include "remote/ServerShell.h"
#include "shell/modCommon.h"

#include <QFile>
#include <QTextStream>
#include <QUuid>

namespace vxa {
namespace {

// Where the output files are made; the random part of the name is mktemp's.
const QString kOutputFolder = QStringLiteral("/tmp");
const QString kOutputPrefix = QStringLiteral("VXAStudioSearchOut.");

ProcedureName where(const char* procedure) { return searchWindowProcedure(QString::fromLatin1(procedure)); }

QString textOfFile(const QString& localPath) {
  QFile file(localPath);
  if (!file.open(QIODevice::ReadOnly)) return QString();
  return QString::fromLocal8Bit(file.readAll());
}

// The output file this run's mktemp made: the one file in the output folder
// whose name starts with the run's own prefix.
QString findOutputFile(ServerFiles& files, const QString& runPrefix) {
  for (const SftpEntry& entry : files.listFolder(kOutputFolder)) {
    if (entry.name.startsWith(runPrefix)) return kOutputFolder + QLatin1Char('/') + entry.name;
  }
  return QString();
}

}  // namespace

ProcedureName searchWindowProcedure(const QString& name, const QString& prefix) {
  ProcedureName where{name, QStringLiteral("Form"), QStringLiteral("frmSearchFiles")};
  if (!prefix.isEmpty()) where.prefix = prefix;
  return where;
}

QStringList searchPatterns(const QString& extensionList) {
  QStringList patterns = extensionList.split(QLatin1Char(','));
  for (QString& pattern : patterns) pattern = pattern.trimmed();
  return patterns;
}

QString remoteSearchCommand(const RemoteSearchRequest& request, const QString& outputTemplate) {
  if (!request.folder.startsWith(QLatin1Char('/')))
    throw RuntimeError(errnum::kInvalidCall, QStringLiteral("The search folder must be an absolute path"));
  QStringList words{QStringLiteral("out=$(mktemp"), shellQuote(outputTemplate) + QStringLiteral(")"),
                    QStringLiteral("&&"), QStringLiteral("find"), shellQuote(request.folder)};
  if (!request.includeSubdirectories) words << QStringLiteral("-maxdepth") << QStringLiteral("1");
  words << QStringLiteral("\\(");
  for (qsizetype i = 0; i < request.patterns.size(); ++i) {
    if (i > 0) words << QStringLiteral("-o");
    words << QStringLiteral("-iname") << shellQuote(request.patterns[i]);
  }
  words << QStringLiteral("\\)");
  // "-e" keeps a text that starts with "-" a text; "+" hands fgrep many files
  // at once, which gives the same lines as one fgrep per file. "--null" ends
  // each file name with a NUL, which no name holds, where a ":" may be part
  // of the name.
  words << QStringLiteral("-exec") << QStringLiteral("fgrep") << QStringLiteral("-niH") << QStringLiteral("--null")
        << QStringLiteral("-e") << shellQuote(request.text) << QStringLiteral("\"{}\"") << QStringLiteral("\"+\"");
  words << QStringLiteral(">") << QStringLiteral("\"$out\"");
  return words.join(QLatin1Char(' '));
}

std::optional<SearchHit> parseSearchOutputLine(const QString& line) {
  if (line.size() < 4) return std::nullopt;
  const qsizetype nameEnd = line.indexOf(QChar(0));
  if (nameEnd <= 0) return std::nullopt;
  const qsizetype colon = line.indexOf(QLatin1Char(':'), nameEnd + 1);
  if (colon < 0) return std::nullopt;
  bool isNumber = false;
  const int oneBased = line.mid(nameEnd + 1, colon - nameEnd - 1).toInt(&isNumber);
  if (!isNumber) return std::nullopt;
  // Leading separators go; a text of nothing else keeps them.
  return SearchHit{line.left(nameEnd), oneBased - 1, strStripWhitespace(line.mid(colon + 1), true, false)};
}

QList<SearchHit> parseSearchOutput(const QString& text) {
  QList<SearchHit> hits;
  for (QString line : text.split(QLatin1Char('\n'))) {
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    if (auto hit = parseSearchOutputLine(line)) hits << *hit;
  }
  return hits;
}

QList<SearchHit> searchLocalCopy(const QString& serverPath, const QString& localPath, const QString& text) {
  QList<SearchHit> hits;
  if (serverPath.isEmpty() || localPath.isEmpty()) return hits;
  QFile file(localPath);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return hits;
  QTextStream in(&file);
  for (int number = 0; !in.atEnd(); ++number) {
    const QString line = in.readLine();
    if (line.contains(text, Qt::CaseInsensitive)) hits << SearchHit{serverPath, number, line};
  }
  return hits;
}

QList<SearchHit> SearchFiles(ServerFiles& files, const RemoteSearchRequest& request) {
  const ProcedureName here = where("SearchFiles");
  QList<SearchHit> hits;
  if (!files.bRemoteFolderExists(request.folder)) {
    msgBox(QStringLiteral("Remote folder could not be found"));
    return hits;
  }
  if (request.text.isEmpty()) {
    msgBox(QStringLiteral("You must enter a search string criteria"));
    return hits;
  }
  const QString runPrefix = kOutputPrefix + QUuid::createUuid().toString(QUuid::Id128) + QLatin1Char('.');
  QString command;
  if (!runStep(here, [&] { command = remoteSearchCommand(request, kOutputFolder + QLatin1Char('/') + runPrefix + QStringLiteral("XXXXXX")); }))
    return hits;
  // Returns on the shell's prompt, when the output file is complete.
  serverShell().CallRemoteFunction(command, 0);

  QString outputFile;
  runSilently([&] { outputFile = findOutputFile(files, runPrefix); });
  if (outputFile.isEmpty()) {
    msgBox(QStringLiteral("No matches found"));
    return hits;
  }
  runStep(here, [&] {
    const QString local = files.strOpenRemoteFileLocally(outputFile, true, true);
    if (!local.isEmpty()) {
      hits = parseSearchOutput(textOfFile(local));
      QFile::remove(local);
    }
  });
  files.RemoveRemoteFile(outputFile);
  return hits;
}

}  // namespace vxa
