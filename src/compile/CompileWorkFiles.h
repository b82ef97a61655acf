#pragma once
// The compile runs' work files in the program folder, named with the
// program folder's other files (shell/ProgramFolderFiles.h).
#include "shell/ProgramFolderFiles.h"

#include <QString>

namespace vxa {

// The full path of a work file: the program folder and the name.
QString compileWorkFilePath(const QString& strName);

// Deletes a local work file when it exists. Throws vxa::RuntimeError 75
// when it exists and cannot be deleted, so an old result is never read as
// a new one.
void deleteCompileWorkFile(const QString& strPath);

}  // namespace vxa
