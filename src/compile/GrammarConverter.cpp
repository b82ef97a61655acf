#include "compile/GrammarConverter.h"

#include "platform/errorstep.h"
#include "platform/forms.h"

#include <QProcess>

namespace vxa {

QString GrammarConverter::programPath() { return appPath(QStringLiteral("ABNFCompile/abnf2xml")); }

GrammarConverter::End GrammarConverter::convert(const QString& strInputPath, const QString& strOutputPath,
                                                int timeLimitMs) {
  QProcess converter;
  converter.setProgram(programPath());
  converter.setArguments({strInputPath, strOutputPath});
  converter.setStandardInputFile(QProcess::nullDevice());
  converter.setStandardOutputFile(QProcess::nullDevice());
  converter.setStandardErrorFile(QProcess::nullDevice());
  converter.start();
  if (!converter.waitForStarted()) throw RuntimeError(errnum::kFileNotFound);
  if (converter.waitForFinished(timeLimitMs) || converter.state() == QProcess::NotRunning) return End::Finished;
  converter.kill();
  converter.waitForFinished(-1);
  return End::Ended;
}

}  // namespace vxa
