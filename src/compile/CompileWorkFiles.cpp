#include "compile/CompileWorkFiles.h"

#include "platform/errorstep.h"
#include "platform/forms.h"

#include <QFile>

namespace vxa {

QString compileWorkFilePath(const QString& strName) { return appPath(strName); }

void deleteCompileWorkFile(const QString& strPath) {
  if (QFile::exists(strPath) && !QFile::remove(strPath))
    throw RuntimeError(errnum::kPathFileAccess);
}

}  // namespace vxa
