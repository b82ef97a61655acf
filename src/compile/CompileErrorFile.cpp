/*
 * Turns the lines of the compile error file into messages. parseCompileErrorLine uses the marker
 * form when both $FILE: and $LINE: appear anywhere in the line, and otherwise the bracket form
 * when [ERROR] appears. Either way the 1-based line number becomes an index counted from 0.
 * readCompileErrorFile supplies the lines to parse.
 */
#include "compile/CompileErrorFile.h"

#include "scriptmodel/CompiledXml.h"

#include <QFile>
#include <climits>
#include <cmath>

namespace vxa {
namespace {

const QString kFileMarker = QStringLiteral("$FILE:");
const QString kLineMarker = QStringLiteral("$LINE:");
const QString kErrorTag = QStringLiteral("[ERROR]");
const QString kErrorTagAndBlank = QStringLiteral("[ERROR] ");

// A number as the marker form writes it: a numeric text (blanks, sign,
// decimals allowed) rounded half to even; 0 for anything else.
int markerNumber(const QString& text) {
  bool numeric = false;
  const double value = text.trimmed().toDouble(&numeric);
  if (!numeric || !std::isfinite(value)) return 0;
  const double rounded = std::nearbyint(value);
  // The lower bound is INT_MIN + 1 so that the caller's "- 1" cannot overflow. For example, " 12.5
  // " gives 12 and "13.5" gives 14.
  return int(std::clamp(rounded, double(INT_MIN + 1), double(INT_MAX)));
}

CompileMessage markerForm(const QString& line, qsizetype fileAt, qsizetype lineAt) {
  CompileMessage message;
  message.counted = true;

  // The file name runs from the marker to a "!" before $LINE:, or else to
  // the separator character just before $LINE:. A "!" in the message text
  // does not end it.
  const qsizetype fileStart = fileAt + kFileMarker.size();
  const qsizetype bang = line.indexOf(u'!', fileStart);
  // "$FILE:a.gram!x $LINE:7" gives "a.gram", and "$FILE:a.gram $LINE:7" drops the blank before
  // $LINE:. The name stays empty when $LINE: comes first or directly follows $FILE:.
  const qsizetype fileEnd = (bang >= 0 && bang < lineAt) ? bang : lineAt - 1;
  if (fileEnd > fileStart) message.fileName = line.mid(fileStart, fileEnd - fileStart);

  const qsizetype numberStart = lineAt + kLineMarker.size();
  const qsizetype blank = line.indexOf(u' ', numberStart);
  const qsizetype paren = line.indexOf(u')', numberStart);
  qsizetype numberEnd = line.size();
  if (blank >= 0) numberEnd = blank;
  if (paren >= 0 && paren < numberEnd) numberEnd = paren;
  // The number ends at the first blank or ")", whichever comes sooner, so "$LINE:7) bad" gives
  // index 6. A missing or non-numeric number gives -1.
  message.lineIndex = markerNumber(line.mid(numberStart, numberEnd - numberStart)) - 1;

  // With no blank after the number, the message has no text.
  if (blank >= 0) message.text = line.mid(blank + 1).trimmed();
  return message;
}

CompileMessage bracketForm(const QString& line) {
  CompileMessage message;
  long long number = 0;
  const qsizetype firstClose = line.indexOf(u']');
  // The name is read from the first bracket pair only when a "]" follows character 0. With no
  // second bracket pair the number stays 0, giving index -1.
  if (firstClose >= 1) {
    message.fileName = line.mid(1, firstClose - 1);
    const qsizetype open = line.indexOf(u'[', firstClose + 1);
    const qsizetype close = open >= 0 ? line.indexOf(u']', open + 1) : -1;
    if (close >= 0) number = leadingNumber(line.mid(open + 1, close - open - 1));
  }
  message.lineIndex = int(std::clamp<long long>(number, INT_MIN + 1, INT_MAX)) - 1;
  const qsizetype tag = line.indexOf(kErrorTagAndBlank, 0, Qt::CaseInsensitive);
  if (tag >= 0) message.text = line.mid(tag + kErrorTagAndBlank.size()).trimmed();
  return message;
}

}  // namespace

std::optional<CompileMessage> parseCompileErrorLine(const QString& strLine) {
  if (strLine.size() < 4) return std::nullopt;
  const qsizetype fileAt = strLine.indexOf(kFileMarker, 0, Qt::CaseInsensitive);
  const qsizetype lineAt = strLine.indexOf(kLineMarker, 0, Qt::CaseInsensitive);
  if (fileAt >= 0 && lineAt >= 0) return markerForm(strLine, fileAt, lineAt);
  if (strLine.contains(kErrorTag, Qt::CaseInsensitive)) return bracketForm(strLine);
  return std::nullopt;
}

std::optional<QStringList> readCompileErrorFile(const QString& strErrFilePath) {
  QFile file(strErrFilePath);
  if (!file.exists() || !file.open(QIODevice::ReadOnly)) return std::nullopt;
  // Stripping "\r" and dropping one final empty entry turns "a\r\nb\n" into ["a", "b"].
  QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
  for (QString& line : lines)
    if (line.endsWith(u'\r')) line.chop(1);
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

}  // namespace vxa
