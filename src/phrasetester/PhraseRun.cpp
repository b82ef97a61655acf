/*
 * Builds the text pieces and checks that a phrase run needs outside the window. It turns a typed
 * parameter answer into a call statement, formats engine errors and "not pushed" messages for the
 * output pane, and names the joined wave. It decides whether a path is a readable RIFF/WAVE file
 * and lays out the argument lists for the joiner and the speech tool. Each function stands alone
 * and keeps no state.
 */
#include "phrasetester/PhraseRun.h"

#include "phrasetester/NumberText.h"
#include "platform/childscriptengine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace vxa::phrasetester {

namespace {
// Numbers separated by commas: each one an argument of its own.
bool isNumberList(const QString& answer) {
  // An answer with no comma gives one piece, so a single number also counts as a list.
  const QStringList pieces = answer.split(u',');
  return std::all_of(pieces.begin(), pieces.end(), [](const QString& piece) { return isPlainNumber(piece); });
}
}  // namespace

// "1,2" goes in as typed, giving "Name ( 1,2 )"; "hello" has no quote and is no number, so it
// becomes one script string argument.
QString buildCallStatement(const QString& name, const QString& answer) {
  if (isNumberList(answer) || answer.contains(u'"'))
    return name + QStringLiteral(" ( ") + answer + QStringLiteral(" )");
  return name + QStringLiteral(" ( ") + scriptStringLiteral(answer) + QStringLiteral(" )");
}

QString scriptErrorLine(const ScriptError& error, const QString& entry) {
  // A stop has its own label; an ended or missing runner share one, and every other error is shown
  // as a script error.
  const bool runnerFailed = error.number == kScriptErrorEnded || error.number == kScriptErrorNoRunner;
  const QString& label = error.number == kScriptErrorStopped ? kScriptStoppedPrefix
                         : runnerFailed                      ? kRunnerFailedPrefix
                                                             : kScriptErrorPrefix;
  QString where;
  // A known line wins over the entry name; with neither, the line ends at the description.
  if (error.line > 0) {
    where = QStringLiteral(" on line ") + QString::number(error.line);
  } else if (!entry.isEmpty()) {
    where = QStringLiteral(" in ") + entry;
  }
  return label + error.description + where;
}

QString notPushedText(const QString& why, const QString& entry, bool runFollows) {
  return why + QStringLiteral(" - ") + entry +
         (runFollows ? QStringLiteral(" was not pushed and did not run") : QStringLiteral(" was not pushed"));
}

QString joinedWaveName(const QDateTime& now) {
  // The seconds appear twice, so at second 07 the name ends in "0707_tmp.wav".
  const QString seconds = now.toString(QStringLiteral("ss"));
  return now.toString(QStringLiteral("yyMMdd")) + seconds + seconds + QStringLiteral("_tmp.wav");
}

bool isWaveFile(const QString& path) {
  const QFileInfo info(path);
  // Relative paths, folders and missing files are refused before any open is tried.
  if (path.isEmpty() || !info.isAbsolute() || !info.isFile()) return false;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QByteArray head = file.read(12);
  // A file shorter than 12 bytes fails the size test, so a truncated header is never taken as a
  // wave.
  return head.size() == 12 && head.startsWith("RIFF") && head.mid(8, 4) == "WAVE";
}

QStringList splicewellArguments(const QStringList& inputs, const QString& output) {
  return QStringList(inputs) << output;
}

QStringList voiceletArguments(const QString& text) { return {QStringLiteral("--"), text}; }

}  // namespace vxa::phrasetester
