#include "scriptmodel/IncludeScanner.h"

#include "shell/modCommon.h"

namespace vxa {
namespace {

const QString kInclude = QStringLiteral("#INCLUDE");
const QString kGrammarScheme = QStringLiteral("file:/");

// Blanks only, as the scanners have always trimmed (tabs stay).
QString trimBlanks(const QString& text) {
  qsizetype first = 0, last = text.size();
  while (first < last && text[first] == u' ') ++first;
  while (last > first && text[last - 1] == u' ') --last;
  return text.mid(first, last - first);
}

// The text between the first double quote at or after `from` and the next
// one, trimmed; nothing when there is no closing quote.
std::optional<QString> quotedValue(const QString& line, qsizetype openQuote) {
  const qsizetype closeQuote = line.indexOf(u'"', openQuote + 1);
  if (closeQuote < 0) return std::nullopt;
  return trimBlanks(line.mid(openQuote + 1, closeQuote - openQuote - 1));
}

}  // namespace

std::optional<IncludeReference> includeReferenceOfLine(const QString& strLine) {
  const QString line = trimBlanks(strLine);
  if (line.size() <= 8) return std::nullopt;

  if (line.startsWith(kInclude, Qt::CaseInsensitive)) {
    QString value;
    const qsizetype openQuote = line.indexOf(u'"', 7);
    if (openQuote >= 0) {
      const auto quoted = quotedValue(line, openQuote);
      if (!quoted) return std::nullopt;
      value = *quoted;
    } else {
      const qsizetype semicolon = line.indexOf(u';', 7);
      value = trimBlanks(semicolon < 0 ? line.mid(8) : line.mid(8, semicolon - 8));
    }
    return IncludeReference{IncludeReference::Kind::Include, value};
  }

  if (line.startsWith(kGrammarScheme, Qt::CaseInsensitive)) {
    const qsizetype question = line.indexOf(u'?', 7);
    QString value = trimBlanks(question < 0 ? line.mid(5) : line.mid(5, question - 5));
    const qsizetype hash = value.indexOf(u'#', 7);
    if (hash >= 0) value = trimBlanks(value.left(hash));
    return IncludeReference{IncludeReference::Kind::Grammar, value};
  }
  return std::nullopt;
}

QStringList grammarReferencePaths(const QString& strPath) {
  if (strPath.endsWith(QStringLiteral(".gram"), Qt::CaseInsensitive)) {
    const QString stem = strPath.left(strPath.size() - 4);
    return {stem + QStringLiteral("abnf"), stem + QStringLiteral("grxml")};
  }
  return {strPath};
}

QStringList scriptImportValues(const QStringList& lines) {
  QStringList values;
  bool inSection = false;
  for (const QString& raw : lines) {
    const QString line = trimBlanks(raw);
    if (!inSection) {
      inSection = line.compare(QStringLiteral("[Imports]"), Qt::CaseInsensitive) == 0 ||
                  line.compare(QStringLiteral("[templates]"), Qt::CaseInsensitive) == 0;
      continue;
    }
    if (line.startsWith(u'[')) break;  // only the first section is read
    if (line.size() <= 6) continue;
    qsizetype markerEnd = -1;
    if (line.startsWith(QStringLiteral("File ="), Qt::CaseInsensitive))
      markerEnd = 6;
    else if (line.startsWith(QStringLiteral("File="), Qt::CaseInsensitive))
      markerEnd = 5;
    else
      continue;
    const qsizetype openQuote = line.indexOf(u'"', markerEnd);
    if (openQuote >= 0) {
      if (const auto quoted = quotedValue(line, openQuote)) values << *quoted;
      continue;
    }
    values << trimBlanks(line.mid(line.indexOf(u'=') + 1));
  }
  return values;
}

QStringList importValues(const QStringList& lines) {
  static const QString kMarker = QStringLiteral("File =");
  QStringList values;
  bool inSection = false;
  for (const QString& raw : lines) {
    // Leading blanks and control characters go; the rest stays as written.
    const QString line = strStripWhitespace(raw, true, false);
    if (inSection) {
      if (line.size() <= 6) continue;
      const qsizetype marker = line.indexOf(kMarker, 0, Qt::CaseInsensitive);
      if (marker >= 0) {
        const qsizetype valueStart = marker + kMarker.size();
        const qsizetype openQuote = line.indexOf(u'"', valueStart);
        if (openQuote >= 0) {
          if (const auto quoted = quotedValue(line, openQuote)) values << *quoted;
        } else {
          const qsizetype semicolon = line.indexOf(u';', valueStart);
          values << trimBlanks(semicolon < 0 ? line.mid(valueStart) : line.mid(valueStart, semicolon - valueStart));
        }
        continue;
      }
      if (!line.startsWith(u'[')) continue;
      inSection = false;  // and the line may open the next section at once
    }
    inSection = line.contains(QStringLiteral("[imports]"), Qt::CaseInsensitive) ||
                line.contains(QStringLiteral("[template]"), Qt::CaseInsensitive);
  }
  return values;
}

}  // namespace vxa
