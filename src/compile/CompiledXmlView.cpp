#include "compile/CompiledXmlView.h"

#include "compile/CompileWorkFiles.h"
#include "platform/errorstep.h"
#include "platform/interaction.h"
#include "shell/ProcedureNames.h"

#include <QFileInfo>

namespace vxa {

void GetXML(CompiledXmlViewHost& host) {
  const ProcedureName where = mainWindowProcedure(QStringLiteral("GetXML"));
  runStep(where, [&] {
    if (host.bUnsavedEdits()) host.saveActiveFile();
  });
  if (host.strCurrentScriptPath().isEmpty()) {
    msgBox(kNoScriptFileLoadedText);
    return;
  }
  const QString path = compileWorkFilePath(kXMLConvCompileXml);
  // Without the old file a compile that writes no XML leaves none behind.
  if (!runStep(where, [&] { deleteCompileWorkFile(path); })) return;
  host.CheckScriptSyntax();
  if (!QFileInfo(path).isFile()) {
    msgBox(kXmlNotGeneratedText);
    return;
  }
  runStep(where, [&] { host.showReadOnly(path); });
}

}  // namespace vxa
