#include "compile/FullSyntaxCheck.h"

#include "compile/CompileAllOpenABNFFiles.h"
#include "platform/errorstep.h"
#include "platform/interaction.h"
#include "platform/interactiongathering.h"
#include "remote/ConnectionDown.h"
#include "shell/ProcedureNames.h"
#include "shell/ProgramVariables.h"

namespace vxa {
namespace {

const QString kSavingCaption = QStringLiteral("Saving modified files...");

}  // namespace

void CheckScriptSyntax(SyntaxCheckHost& host) {
  const ProgramVariables& g = programVariables();
  const ProcedureName where = mainWindowProcedure(QStringLiteral("CheckScriptSyntax"));
  auto step = [&](const std::function<void()>& work) { runStep(where, work); };

  if (g.strCurrentScriptPath.isEmpty()) {
    msgBox(kNoScriptLoadedText);
    return;
  }
  if (!bIsCompilableScript(g.strCurrentScriptPath)) {
    msgBox(kNotCompilableText);
    return;
  }
  // The check closes the document tabs and opens them again from the
  // server: with the server out of reach it says so and changes nothing.
  if (!host.serverReachable()) return;
  step([&] { host.startProgress(kSavingCaption); });

  EditorPlace kept;
  step([&] { kept = host.currentPlace(); });
  if (bAutoCompileABNFToGRXML()) host.compileOpenGrammars();

  // The tabs are closed and reloaded below: an edit that did not reach the
  // server would lose its mark there, and the compile would not see it.
  if (!host.saveModifiedFiles() || connectionFoundDown()) {
    host.endProgress();
    return;
  }

  // One notice per kind from the compile and the extra tabs, at the end.
  MessageGathering notices;
  step([&] { host.closeDocumentTabs(); });
  const ScriptCompileOutcome outcome = host.compileScript();
  host.reopenDocumentTabs();
  step([&] {
    if (!kept.serverPath.isEmpty()) host.restorePlace(kept);
  });
  step([&] { host.relayout(); });
  host.endProgress();
  host.showVerdict(compileVerdict(outcome, g.iErrorCount, host.errorGridShowing()));
}

}  // namespace vxa
