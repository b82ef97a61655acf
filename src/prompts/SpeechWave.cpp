#include "prompts/SpeechWave.h"

#include "editor/PromptWave.h"
#include "phrasetester/PhraseRun.h"
#include "phrasetester/classMyExts.h"
#include "platform/errorstep.h"
#include "platform/interaction.h"
#include "platform/process.h"
#include "shell/modCommon.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vxa::prompts {
namespace {

// Why the program cannot be given the text, or "". An argument ends at a
// NUL, and the text must not be longer than a wording the list keeps.
QString strSpeechTextProblem(const QString& text) {
  if (text.size() > kIniValueLimit) return kSpeechTextTooLongText.arg(text.size()).arg(kIniValueLimit);
  if (text.contains(QChar(0))) return kSpeechTextControlText + QStringLiteral("U+0000");
  return QString();
}

}  // namespace

QString strRenderSpeechWave(const QString& programFolder, const QString& text, int timeLimitMs,
                            const std::function<bool()>& keepWaiting) {
  if (const QString problem = strSpeechTextProblem(text); !problem.isEmpty()) {
    msgBox(problem);
    return QString();
  }
  const QDir folder(programFolder);
  const QString wave = folder.filePath(phrasetester::kVoiceletOutputName);
  for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden))
    if (name.compare(phrasetester::kVoiceletOutputName, Qt::CaseInsensitive) == 0 &&
        !QFile::remove(folder.filePath(name))) {
      msgBox(kPermissionDeniedText);
      return QString();
    }
  const QString program = folder.filePath(phrasetester::kVoiceletName);
  if (!QFileInfo(program).isFile()) {
    msgBox(kSpeechProgramMissingText + program);
    return QString();
  }
  qint64 id = 0;
  try {
    id = startProgram(program, phrasetester::voiceletArguments(text));
  } catch (const RuntimeError&) {
    msgBox(kSpeechProgramNotRunnableText + program);
    return QString();
  }
  bool stoppedByUser = false;
  const bool finished = waitForProcessWhile(id, timeLimitMs, [&] {
    stoppedByUser = !keepWaiting();
    return !stoppedByUser;
  });
  if (!finished) {
    // A render cut off leaves a wave only partly written: no wave at all.
    QFile::remove(wave);
    if (!stoppedByUser) msgBox(kSpeechTimeLimitText.arg((timeLimitMs + 999) / 1000));
    return QString();
  }
  if (!bIsWaveFile(wave)) {
    msgBox(kNoSpeechWaveText + wave);
    return QString();
  }
  return wave;
}

}  // namespace vxa::prompts
