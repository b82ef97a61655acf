/*
 * Runs the menu's JavaScript check with the phrase tester's parser. The error grid is emptied and
 * the tester loads every conversation function to check. Function failures are listed first. Then
 * each editor tab, from 1 to the tab count, goes through the block scanner, and its problems are
 * listed against that tab. The splash and the tester are unloaded at the end. The grid's row count
 * then tells whether anything was found.
 */
#include "compile/JavaScriptSyntaxCheck.h"

#include "compile/JavaScriptBlocks.h"
#include "editor/ActiveEditor.h"
#include "editor/EditorTabStrip.h"
#include "editor/OpenFileLookup.h"
#include "phrasetester/frmPlayPhrase.h"
#include "platform/codeeditor.h"
#include "platform/errorstep.h"
#include "platform/forms.h"
#include "platform/grid.h"
#include "platform/interaction.h"
#include "shell/ProcedureNames.h"
#include "shell/frmSplash.h"

namespace vxa {

bool bJavaScriptOK(const JavaScriptCheckJob& job, phrasetester::frmPlayPhrase& tester, int iTab) {
  // A tab number outside 1 to the tab count passes unchecked.
  if (iTab < 1 || iTab > job.tabs.tabCount()) return true;
  bool ok = false;
  runStep(mainWindowProcedure(QStringLiteral("bVXAJavaScriptOK")), [&] {
    const CodeEditor* editor = editorOfTab(job.tabs, iTab);
    // A tab without a code editor also counts as passing.
    if (!editor) {
      ok = true;
      return;
    }
    JavaScriptTab tab;
    tab.serverPath = job.tabs.serverPath(iTab);
    tab.lines = editorLines(*editor);
    tab.text = editor->text();
    ok = vxa::bJavaScriptOK(
        tab,
        [&](QString& code, QString& description, int& line) {
          return tester.bJavaScriptGood(code, description, line, QString());
        },
        [&](const QString& description, int line) {
          // Each problem is listed as an error at this tab's server path and tab number. The line
          // is already an editor line counted from 0.
          job.host.AddErrorToGrid(description, line, tab.serverPath, true, iTab);
        });
  });
  return ok;
}

void reportFunctionFailures(const JavaScriptCheckJob& job, const phrasetester::frmPlayPhrase& tester) {
  runStep(mainWindowProcedure(QStringLiteral("mnuCheckJavaScriptSyntax_Click")), [&] {
    // The grid counts a file's lines from 0, as the phrases' rows do.
    for (const phrasetester::FunctionFailure& f : tester.checkFailures())
      job.host.AddErrorToGrid(kJavaScriptPrefix + f.description, std::max(f.line - 1, 0), f.fileName, true,
                              tabOfServerPath(job.tabs, f.fileName));
  });
}

void mnuCheckJavaScriptSyntax_Click(const JavaScriptCheckJob& job) {
  phrasetester::frmPlayPhrase& tester = job.host.playPhraseWindow();
  // The run loads the tester window and unloads it afterwards, so it refuses while the user has
  // that window shown.
  if (tester.isVisible()) {
    msgBox(kCloseTesterFirstText);
    return;
  }
  frmSplash& progress = splash();
  progress.setWindowTitle(QStringLiteral("Syntax check"));
  progress.clearStatus();
  progress.appendStatus(QStringLiteral("Checking Java Script syntax..."));
  progress.show();
  // Lets the splash paint before the loading and parsing begin.
  doEvents();
  // Emptying the grid first means that no rows at the end means no problem at all.
  job.gridError.setRows(0);
  tester.LoadAllJavaCode();
  reportFunctionFailures(job, tester);
  // Each tab's result is not used here: its problems are already in the grid.
  for (int tab = 1; tab <= job.tabs.tabCount(); ++tab) bJavaScriptOK(job, tester, tab);
  // The teardown runs silently, so a failure to unload the splash or the tester does not stop the
  // final message.
  runSilently([] { unloadSplash(); });
  runSilently([&] { tester.unloadAfterCheck(); });
  if (job.gridError.rows() == 0) {
    job.host.showErrorGrid(false);
    msgBox(kNoJavaScriptErrorText);
  }
}

}  // namespace vxa
