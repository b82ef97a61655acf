// The tester window's side of the JavaScript check: the main window's check
// loads the window hidden, has the conversation's phrases listed and parsed
// (nothing of them is evaluated), checks each piece of code and unloads it
// again.
#include "phrasetester/frmPlayPhrase.h"
#include "platform/errorstep.h"
#include "platform/grid.h"

#include <QScopedValueRollback>
#include "phrasetester/RunnerStep.h"
#include "phrasetester/TesterProcedure.h"

namespace vxa::phrasetester {

void frmPlayPhrase::LoadAllJavaCode() {
  const ProcedureName here = testerProcedure("LoadAllJavaCode");
  // The load's notes go to the check's grid, not to the hidden pane; the
  // tester's own loads afterwards speak again, however this one ends.
  const QScopedValueRollback silent(tester_->exts().bSilent, true);
  // A check runs nothing: the phrases are listed and parsed, not evaluated.
  const QScopedValueRollback checkOnly(checkOnly_, true);
  checkFailures_.clear();
  runStep(here, [&] { LoadAllPhrases(); });
}

bool frmPlayPhrase::bJavaScriptGood(QString& strCode, QString& strErrorDescription, int& lErrorLine,
                                    const QString& strFunctionName) {
  return check_->bJavaScriptGood(strCode, strErrorDescription, lErrorLine, strFunctionName);
}

void frmPlayPhrase::unloadAfterCheck() {
  runStep(testerProcedure("unloadAfterCheck"), [&] { tester_->engine().reset(); });
  gridPhrases_->setRows(1);
  loaded_ = false;
}

}  // namespace vxa::phrasetester
