#pragma once
// The main window's JavaScript check: every open editor tab's JavaScript,
// saved or not, and every conversation function the tester would load are
// parsed by the phrase tester's check (nothing is run) and each problem is
// listed in the error grid. The tester window is loaded hidden for the run
// and unloaded after it, so nothing the run added outlives it.
#include <QString>

namespace vxa {

class EditorTabStrip;
class Grid;

namespace phrasetester {
class frmPlayPhrase;
}

inline const QString kCloseTesterFirstText =
    QStringLiteral("You must close the Play Phrase window before checking the conversation's java script code.");
inline const QString kNoJavaScriptErrorText = QStringLiteral("No JavaScript syntax error found.");

// What the check asks of the main window.
class JavaScriptCheckHost {
public:
  virtual ~JavaScriptCheckHost() = default;
  // The one tester window, created on first use (not shown).
  virtual phrasetester::frmPlayPhrase& playPhraseWindow() = 0;
  // Lists one message unless an equal one is listed, and shows the grid.
  virtual void AddErrorToGrid(const QString& strDescription, int lLine, const QString& strRemoteFilePath,
                              bool bError, int iTab) = 0;
  // Shows or hides the grid, laying the window out again.
  virtual void showErrorGrid(bool bShow) = 0;
};

struct JavaScriptCheckJob {
  const EditorTabStrip& tabs;
  Grid& gridError;
  JavaScriptCheckHost& host;
};

void mnuCheckJavaScriptSyntax_Click(const JavaScriptCheckJob& job);

// Lists the conversation functions the tester's check load found broken,
// each at its file and line, as the tabs' phrases are listed; a function
// whose file is in no tab is listed with no tab.
void reportFunctionFailures(const JavaScriptCheckJob& job, const phrasetester::frmPlayPhrase& tester);

// Checks the editor of one tab (counted from 1) and lists its problems;
// true when there is no such tab or nothing was wrong.
bool bJavaScriptOK(const JavaScriptCheckJob& job, phrasetester::frmPlayPhrase& tester, int iTab);

}  // namespace vxa
