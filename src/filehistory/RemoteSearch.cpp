#include "filehistory/RemoteSearch.h"

#include "platform/errorstep.h"
#include "platform/forms.h"
#include "platform/codeeditortext.h"
#include "platform/interaction.h"
#include "platform/remotenames.h"
#include "platform/sftpclient.h"
#include "remote/ShellQuote.h"
#include "remote/RemoteJob.h"
#include "remote/ServerFiles.h"
#include "remote/ServerShell.h"
#include "shell/modCommon.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QTextStream>
#include <QUuid>
#include <algorithm>

namespace vxa {
namespace {

// Where the output files are made; the random part of the name is mktemp's.
const QString kOutputFolder = QStringLiteral("/tmp");
const QString kOutputPrefix = QStringLiteral("VXAStudioSearchOut.");

const QString kFolderMissing = QStringLiteral("Remote folder could not be found");
const QString kConnectionDown = QStringLiteral(
    "The connection to the server is down, so the search did not run. Please try again once the server can be "
    "reached.");
const QString kOutputMissing = QStringLiteral(
    "The search did not run to its end on the server: its output file in /tmp could not be found there, so no hits "
    "can be shown.");

ProcedureName where(const char* procedure) { return searchWindowProcedure(QString::fromLatin1(procedure)); }

QByteArray bytesOfFile(const QString& localPath) {
  QFile file(localPath);
  if (!file.open(QIODevice::ReadOnly)) return QByteArray();
  return file.readAll();
}

// The output file this run's mktemp made: the one file in the output folder
// whose name starts with the run's own prefix. Throws when the folder cannot
// be listed.
QString findOutputFile(ServerFiles& files, const QString& runPrefix) {
  for (const SftpEntry& entry : files.listFolder(kOutputFolder)) {
    if (entry.name.startsWith(runPrefix)) return kOutputFolder + QLatin1Char('/') + entry.name;
  }
  return QString();
}

// Why a folder the search cannot open is not searched: a session that is
// down is not a missing folder.
QString folderRefusal(ServerFiles& files, const QString& folder) {
  try {
    files.listFolder(folder);
  } catch (const RuntimeError& error) {
    if (error.number() == sftperror::kNotConnected) return kConnectionDown;
  }
  return kFolderMissing;
}

// Each code point's simple case fold, and every code point that folds to it
// (besides itself), as QString's case-insensitive comparison folds.
const QHash<char32_t, QList<char32_t>>& foldedFrom() {
  static const QHash<char32_t, QList<char32_t>> classes = [] {
    QHash<char32_t, QList<char32_t>> map;
    for (char32_t cp = 0; cp <= QChar::LastValidCodePoint; ++cp) {
      if (QChar::isSurrogate(cp)) continue;
      const char32_t folded = QChar::toCaseFolded(cp);
      if (folded != cp) map[folded] << cp;
    }
    return map;
  }();
  return classes;
}

// One character as an ERE that matches only itself in the C locale. A
// backslash before a character that is not special is left undefined by
// POSIX, so the special ones stand in a bracket expression where they are
// ordinary ("^" there would negate, so it is escaped instead).
QString literal(char32_t cp) {
  const QString c = QString::fromUcs4(&cp, 1);
  if (cp == U'^') return QStringLiteral("\\^");
  if (cp == U']') return QStringLiteral("[]]");
  if (cp < 0x80 && QStringLiteral(".[*+?{}()|$\\").contains(c)) return QLatin1Char('[') + c + QLatin1Char(']');
  return c;
}

// Gives the shell word of the pattern: each stretch between tabs quoted by
// the one quoting function, each tab the script's own $tab, as a tab typed
// into the terminal would edit the line.
QString quotedPattern(const QString& pattern) {
  QStringList pieces;
  for (const QString& piece : pattern.split(QLatin1Char('\t'))) pieces << shellQuote(piece);
  return pieces.join(QStringLiteral("\"$tab\""));
}

// The characters that fold together with cp (cp's fold first), as the
// open-tabs search compares.
QList<char32_t> foldClass(char32_t cp) {
  const char32_t folded = QChar::toCaseFolded(cp);
  QList<char32_t> letters{folded};
  for (const char32_t other : foldedFrom().value(folded))
    if (!letters.contains(other)) letters << other;
  return letters;
}

// The byte of a character in the editor's 8-bit reading (Windows-1252),
// none when that code page has no such character.
std::optional<char> codePageByte(char32_t cp) {
  const EncodedText encoded = encodeText(QString::fromUcs4(&cp, 1), TextEncoding::CodePage1252);
  if (encoded.refusedAt >= 0 || encoded.bytes.size() != 1) return std::nullopt;
  return encoded.bytes.front();
}

// The text as the C locale's grep finds it in a file the editor reads as
// Windows-1252: each character one byte, its cases in one bracket
// expression. None when a character has no byte there (no such file can
// show the text), or when the text is ASCII (the UTF-8 pattern finds it).
std::optional<QByteArray> codePagePattern(const QString& text) {
  if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; })) return std::nullopt;
  QByteArray pattern;
  for (const char32_t cp : text.toUcs4()) {
    const QList<char32_t> letters = foldClass(cp);
    if (letters.size() == 1 && cp < 0x80) {
      pattern += literal(cp).toLatin1();
      continue;
    }
    QByteArray bytes;
    for (const char32_t letter : letters)
      if (const std::optional<char> byte = codePageByte(letter); byte && !bytes.contains(*byte)) bytes += *byte;
    if (bytes.isEmpty()) return std::nullopt;
    // Only letters share a bracket here, so no byte in it is special.
    pattern += bytes.size() == 1 && static_cast<unsigned char>(bytes.front()) >= 0x80 ? bytes : '[' + bytes + ']';
  }
  return pattern;
}

// A shell word whose value is the bytes, made by printf from a format of
// printable ASCII only: nothing else may be typed into the terminal.
QString printfWord(const QByteArray& bytes) {
  QString format;
  for (const char byte : bytes) {
    const auto b = static_cast<unsigned char>(byte);
    if (b == '%')
      format += QStringLiteral("%%");
    else if (b == '\\')
      format += QStringLiteral("\\\\");
    else if (b >= 0x20 && b < 0x7F)
      format += QLatin1Char(char(b));
    else
      format += QLatin1Char('\\') + QString::number(b, 8).rightJustified(3, u'0');
  }
  return QStringLiteral("\"$(printf ") + shellQuote(format) + QStringLiteral(")\"");
}

// The running search, for stopRemoteSearch.
struct SearchRun {
  bool running = false;
  bool commandRunning = false;  // the command's output is not complete yet
  bool stopRequested = false;
};
SearchRun& currentRun() {
  static SearchRun run;
  return run;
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

QString caseInsensitivePattern(const QString& text) {
  QString pattern;
  for (const char32_t cp : text.toUcs4()) {
    const QList<char32_t> letters = foldClass(cp);
    if (letters.size() == 1) {
      pattern += literal(cp);
      continue;
    }
    const bool allAscii = std::all_of(letters.begin(), letters.end(), [](char32_t c) { return c < 0x80; });
    QStringList alternatives;
    for (const char32_t letter : letters) alternatives << literal(letter);
    // ASCII letters share a bracket expression; a letter of several bytes
    // is a whole alternative, as a bracket in the C locale holds bytes.
    pattern += allAscii ? QLatin1Char('[') + alternatives.join(QString()) + QLatin1Char(']')
                        : QLatin1Char('(') + alternatives.join(QLatin1Char('|')) + QLatin1Char(')');
  }
  return pattern;
}

QString remoteSearchCommand(const RemoteSearchRequest& request, const QString& outputTemplate) {
  if (!request.folder.startsWith(QLatin1Char('/')))
    throw RuntimeError(errnum::kInvalidCall, QStringLiteral("The search folder must be an absolute path"));
  QStringList find{QStringLiteral("LC_ALL=C find"), shellQuote(request.folder)};
  if (!request.includeSubdirectories) find << QStringLiteral("-maxdepth") << QStringLiteral("1");
  find << QStringLiteral("\\(");
  for (qsizetype i = 0; i < request.patterns.size(); ++i) {
    if (i > 0) find << QStringLiteral("-o");
    find << QStringLiteral("-iname") << shellQuote(request.patterns[i]);
  }
  find << QStringLiteral("\\)");
  // Regular files and links to them only; "-D skip" makes grep pass over a
  // pipe or device it is handed all the same (one put in place meanwhile),
  // without waiting to open it. "-I" passes over files with NUL bytes, whose
  // lines could not be told apart. "--null" ends each file name with a NUL,
  // which no name holds, where a ":" or a line break may be part of a name.
  // "-e" keeps a text that starts with "-" a text; "+" hands grep many files
  // at once, which gives the same lines as one grep per file.
  // A file the editor reads as Windows-1252 is searched in that reading
  // too: a second pattern of its bytes, put together by printf.
  find << QStringLiteral("-xtype f -exec grep -I -D skip -E -nH --null -e") << quotedPattern(caseInsensitivePattern(request.text));
  if (const std::optional<QByteArray> eightBit = codePagePattern(request.text))
    find << QStringLiteral("-e") << printfWord(*eightBit);
  find << QStringLiteral("\"{}\" \"+\" > \"$out\"");
  const QStringList script{
      QStringLiteral("out=$(mktemp ") + shellQuote(outputTemplate) + QStringLiteral(") || exit 1"),
      // However the script ends, its output goes with it; rm is shielded
      // from a second hangup or interrupt (the shell resends one to its
      // jobs when the session ends), which would end it before its work.
      QStringLiteral("trap 'trap \"\" HUP INT TERM; rm -f \"$out\"' EXIT"),
      QStringLiteral("trap 'exit 129' HUP"),
      QStringLiteral("trap 'exit 130' INT"),
      QStringLiteral("trap 'exit 143' TERM"),
      QStringLiteral("unset GREP_OPTIONS"),
      QStringLiteral("tab=$(printf '\\011')"),
      find.join(QLatin1Char(' ')),
      // The output is complete: a late interrupt no longer ends the script,
      // so it cannot bring a second prompt. Its own prompt, "]#" written as
      // \135# so the echoed command holds none, ends the IDE's wait; the
      // empty line the IDE sends back once it has the file lets it go.
      QStringLiteral("trap '' INT"),
      QStringLiteral("printf 'VXAStudioSearchDone\\135# '"),
      QStringLiteral("read -r go"),
  };
  return QStringLiteral("/bin/sh -c ") + shellQuote(script.join(QStringLiteral("; ")));
}

std::optional<SearchHit> parseSearchOutputLine(const QString& line) {
  const QList<SearchHit> hits = parseSearchOutput(remoteNameBytes(line));
  if (hits.size() != 1) return std::nullopt;
  return hits.front();
}

QList<SearchHit> parseSearchOutput(const QByteArray& output, const QString& text) {
  struct Record {
    QString path;
    int line;
    QByteArray text;
  };
  QList<Record> records;
  // A file with a line that is not UTF-8 is one the editor reads as
  // Windows-1252, every line of it.
  QSet<QString> eightBitFiles;
  qsizetype at = 0;
  while (at < output.size()) {
    const qsizetype nameEnd = output.indexOf('\0', at);
    if (nameEnd < 0) break;
    qsizetype recordEnd = output.indexOf('\n', nameEnd + 1);
    if (recordEnd < 0) recordEnd = output.size();
    const QByteArray name = output.mid(at, nameEnd - at);
    const QByteArray rest = output.mid(nameEnd + 1, recordEnd - nameEnd - 1);
    at = recordEnd + 1;
    const qsizetype colon = rest.indexOf(':');
    if (name.isEmpty() || colon < 0) continue;
    bool isNumber = false;
    const int oneBased = rest.left(colon).toInt(&isNumber);
    if (!isNumber) continue;
    QByteArray line = rest.mid(colon + 1);
    if (line.endsWith('\r')) line.chop(1);
    Record record{remoteNameFromBytes(name), oneBased - 1, line};
    if (detectEncoding(line) == TextEncoding::CodePage1252) eightBitFiles.insert(record.path);
    records << std::move(record);
  }
  QList<SearchHit> hits;
  for (const Record& record : records) {
    const TextEncoding encoding =
        eightBitFiles.contains(record.path) ? TextEncoding::CodePage1252 : detectEncoding(record.text);
    const QString line = decodeText(record.text, encoding);
    // The server's patterns find each reading's bytes; only a line that,
    // read as the editor reads its file, holds the text is a hit.
    if (!line.contains(text, Qt::CaseInsensitive)) continue;
    // Leading separators go; a text of nothing else keeps them.
    hits << SearchHit{record.path, record.line, strStripWhitespace(line, true, false)};
  }
  return hits;
}

QList<SearchHit> searchLocalCopy(const QString& serverPath, const QString& localPath, const QString& text) {
  QList<SearchHit> hits;
  if (serverPath.isEmpty() || localPath.isEmpty()) return hits;
  QFile file(localPath);
  if (!file.open(QIODevice::ReadOnly)) return hits;
  // Read as the editor reads the file, so the text it shows is found.
  const QByteArray bytes = file.readAll();
  QStringList lines = decodeText(bytes, detectEncoding(bytes)).split(QLatin1Char('\n'));
  // The line end of the last line ends no further line.
  if (lines.size() > 1 && lines.back().isEmpty()) lines.removeLast();
  if (bytes.isEmpty()) lines.clear();
  for (int number = 0; number < lines.size(); ++number) {
    QString& line = lines[number];
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    if (line.contains(text, Qt::CaseInsensitive)) hits << SearchHit{serverPath, number, line};
  }
  return hits;
}

bool remoteSearchRunning() { return currentRun().running; }

void stopRemoteSearch() {
  SearchRun& run = currentRun();
  if (!run.running || run.stopRequested) return;
  run.stopRequested = true;
  // Ctrl+C on the terminal interrupts the command; once its output is
  // complete it waits to be let go, which follows anyway.
  if (run.commandRunning && serverShell().bSessionActive())
    serverShell().Client().sendBytes(QByteArrayView("\x03", 1));
}

RemoteSearchResult SearchFiles(ServerFiles& files, const RemoteSearchRequest& request) {
  const ProcedureName here = where("SearchFiles");
  RemoteSearchResult result;
  if (!files.bRemoteFolderExists(request.folder)) {
    msgBox(folderRefusal(files, request.folder));
    return result;
  }
  if (request.text.isEmpty()) {
    msgBox(QStringLiteral("You must enter a search string criteria"));
    return result;
  }
  // The command holds the shell until it is let go: nothing else may type
  // into it meanwhile.
  const RemoteJob job(QStringLiteral("the search in ") + request.folder);
  if (job.refusedAndShown()) return result;
  const QString runPrefix = kOutputPrefix + QUuid::createUuid().toString(QUuid::Id128) + QLatin1Char('.');
  QString command;
  if (!runStep(here, [&] { command = remoteSearchCommand(request, kOutputFolder + QLatin1Char('/') + runPrefix + QStringLiteral("XXXXXX")); }))
    return result;

  SearchRun& run = currentRun();
  run = {true, true, false};
  const struct Done {
    ~Done() { currentRun() = {}; }
  } done;
  // Returns on the command's own prompt, when the output file is complete,
  // or on the shell's, when the command ended otherwise (its file is gone).
  serverShell().CallRemoteFunction(command, 0);
  run.commandRunning = false;
  // A session that ended was told about by the wait; the command's file
  // went with it.
  if (!serverShell().bSessionActive()) return result;

  bool listed = false;
  QString outputFile;
  runSilently([&] {
    outputFile = findOutputFile(files, runPrefix);
    listed = true;
  });
  result.outputFile = outputFile;
  bool fetched = false;
  if (!outputFile.isEmpty() && !run.stopRequested) {
    runStep(here, [&] {
      // As the server wrote it: line ends untouched, so a name that holds
      // one stays whole.
      const QString local = files.strOpenRemoteFileLocally(outputFile, true, false);
      if (!local.isEmpty()) {
        fetched = true;
        result.hits = parseSearchOutput(bytesOfFile(local), request.text);
        QFile::remove(local);
      }
    });
  }
  // A command waiting to be let go has its file; one that cannot be seen
  // is let go too, as an empty line at the shell's own prompt costs nothing.
  if (!outputFile.isEmpty() || !listed) serverShell().CallRemoteFunction(QString(), 0);
  if (run.stopRequested) {
    result.hits.clear();
    result.outcome = RemoteSearchResult::Outcome::Stopped;
    return result;
  }
  if (outputFile.isEmpty()) {
    msgBox(kOutputMissing);
    return result;
  }
  // A fetch that failed said why.
  if (!fetched) return result;
  result.outcome = RemoteSearchResult::Outcome::Completed;
  return result;
}

}  // namespace vxa
