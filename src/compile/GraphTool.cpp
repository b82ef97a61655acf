/*
 * Starts the outside graph tool on the program folder. It returns quietly when no tool file is at
 * the path. When the folder has no compiled conversation XML, it shows a message and starts
 * nothing.
 */
#include "compile/GraphTool.h"

#include "compile/CompileWorkFiles.h"
#include "platform/errorstep.h"
#include "platform/interaction.h"
#include "platform/process.h"
#include "shell/ProcedureNames.h"

#include <QDir>
#include <QFileInfo>

namespace vxa {

void ShowGraph(const QString& strGraphToolPath, const QString& strProgramFolder) {
  if (strGraphToolPath.isEmpty() || !QFileInfo(strGraphToolPath).isFile()) return;
  if (!QFileInfo(QDir(strProgramFolder).filePath(kXMLConvCompileXml)).isFile()) {
    msgBox(kGraphNeedsCompileText);
    return;
  }
  const ProcedureName where = mainWindowProcedure(QStringLiteral("mnuShowGraph_Click"));
  // The start runs as a step under the menu command's procedure name, so whatever the start throws
  // is dealt with by runStep and not by the caller.
  runStep(where, [&] { startDetachedProgram(strGraphToolPath, {strProgramFolder}); });
}

}  // namespace vxa
