// The tester window's side of the JavaScript check: the main window's check
// loads the window hidden, has the conversation's phrases listed and parsed
// (nothing of them is evaluated), checks each piece of code and unloads it
// again.
#include "phrasetester/frmPlayPhrase.h"
#include "platform/errorstep.h"
#include "platform/grid.h"
#include "phrasetester/TesterProcedure.h"

namespace vxa::phrasetester {

void frmPlayPhrase::LoadAllJavaCode() {
  const ProcedureName here = testerProcedure("LoadAllJavaCode");
  runStep(here, [&] { tester_->exts().bSilent = true; });
  // A check runs nothing: the phrases are listed and parsed, not evaluated.
  checkOnly_ = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{checkOnly_};
  runStep(here, [&] { LoadAllPhrases(); });
}

bool frmPlayPhrase::bJavaScriptGood(QString& strCode, QString& strErrorDescription, int& lErrorLine,
                                    const QString& strFunctionName) {
  return check_->bJavaScriptGood(strCode, strErrorDescription, lErrorLine, strFunctionName);
}

void frmPlayPhrase::unloadAfterCheck() {
  tester_->engine().reset();
  gridPhrases_->setRows(1);
  loaded_ = false;
}

}  // namespace vxa::phrasetester
