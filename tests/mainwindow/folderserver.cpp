/*
 * Maps server paths onto folders under the program folder and resets the program to a fresh
 * install with its language files.
 */
#include "folderserver.h"

#include "platform/forms.h"
#include "shell/ProgramVariables.h"
#include "shell/RegistryAPI.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vxa::test {

// Plain concatenation: "/opt/x.vxa" becomes appPath("server/opt/x.vxa"); an empty path gives the
// server root.
QString serverFile(const QString& serverPath) { return appPath("server" + serverPath); }
QString mirrorFile(const QString& serverPath) { return appPath("LocalRoot" + serverPath); }

void freshProgramWithLanguages() {
  resetProgramVariables();
  QDir program(programFolder());
  program.removeRecursively();
  program.mkpath(".");
  // The folder was just emptied, so QFile::copy does not meet an existing file; a failed ASSERT
  // only returns from here, hence callers' ASSERT_NO_FATAL_FAILURE.
  for (const char* name : {"VXA.lng", "Phrase.lng", "XML.lng", "GSL.lng"})
    ASSERT_TRUE(QFile::copy(QStringLiteral(VXA_BUILD_PROGRAM_DIR "/") + name, appPath(name)));
  if (bRegKeyExists(HKEY_LOCAL_MACHINE, "SOFTWARE")) DeleteRegKeyTree(HKEY_LOCAL_MACHINE, "SOFTWARE");
}

}  // namespace vxa::test
