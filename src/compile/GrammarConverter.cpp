#include "compile/GrammarConverter.h"

#include "platform/forms.h"
#include "platform/process.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <unistd.h>

namespace vxa {
namespace {

bool& stopFlag() {
  static bool stop = false;
  return stop;
}

QSet<QString> entriesOf(const QString& folder) {
  const QStringList names =
      QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  return QSet<QString>(names.cbegin(), names.cend());
}

// A converter ended in the middle of its run may leave its temporary file
// (under a name only it knows), or an output or report it had just put in
// place: whatever appeared in the output's folder while it ran is its.
// unlink(2) removes a file or a link itself, never what a link points to,
// and leaves folders alone.
void removeWhatAppeared(const QString& folder, const QSet<QString>& before) {
  for (const QString& name : entriesOf(folder))
    if (!before.contains(name)) ::unlink(QFile::encodeName(folder + u'/' + name).constData());
}

}  // namespace

QString GrammarConverter::programPath() { return appPath(QStringLiteral("ABNFCompile/abnf2xml")); }

GrammarConverter::End GrammarConverter::convert(const QString& strInputPath, const QString& strOutputPath,
                                                int timeLimitMs) {
  if (stopRequested()) throw GrammarCompileStopped{};
  const QString folder = QFileInfo(strOutputPath).absolutePath();
  const QSet<QString> before = entriesOf(folder);
  const qint64 converter = startProgram(programPath(), {strInputPath, strOutputPath});
  const bool finished = waitForProcessWhile(converter, timeLimitMs, [] {
    doEvents();
    return !stopRequested();
  });
  if (finished) return End::Finished;
  removeWhatAppeared(folder, before);
  if (stopRequested()) throw GrammarCompileStopped{};
  return End::Ended;
}

void GrammarConverter::requestStop() { stopFlag() = true; }
bool GrammarConverter::stopRequested() { return stopFlag(); }
void GrammarConverter::clearStop() { stopFlag() = false; }

}  // namespace vxa
