#include "prompts/SpeechWave.h"

#include "editor/PromptWave.h"
#include "phrasetester/PhraseRun.h"
#include "phrasetester/classMyExts.h"
#include "platform/errorstep.h"
#include "platform/interaction.h"
#include "platform/process.h"
#include "prompts/PromptProcedures.h"

#include <QDir>
#include <QFile>

namespace vxa::prompts {

QString strRenderSpeechWave(const QString& programFolder, const QString& text) {
  const QDir folder(programFolder);
  const QString wave = folder.filePath(phrasetester::kVoiceletOutputName);
  for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden))
    if (name.compare(phrasetester::kVoiceletOutputName, Qt::CaseInsensitive) == 0 &&
        !QFile::remove(folder.filePath(name))) {
      msgBox(kPermissionDeniedText);
      return QString();
    }
  bool finished = false;
  const bool spoken =
      runStep(createPromptProcedure(QStringLiteral("cmdTTS_Click")), [&] {
        const qint64 id =
            startProgram(folder.filePath(phrasetester::kVoiceletName), phrasetester::voiceletArguments(text));
        finished = waitForProcessWhile(id, phrasetester::kToolTimeLimitMs, [] { return true; });
      });
  if (!spoken) return QString();
  // A render cut off at the time limit leaves a wave only partly written:
  // it is told as no wave at all.
  if (!finished) QFile::remove(wave);
  if (!bIsWaveFile(wave)) {
    msgBox(kNoSpeechWaveText + wave);
    return QString();
  }
  return wave;
}

}  // namespace vxa::prompts
