#pragma once
// The main window's JavaScript check: every open editor tab's JavaScript,
// saved or not, is parsed by the phrase tester's check and each problem is
// listed in the error grid. The tester window is loaded hidden for the run
// and unloaded after it, so nothing the run added outlives it.
#include <QString>
#include <functional>

namespace vxa {

class EditorTabStrip;
class Grid;

namespace phrasetester {
class frmPlayPhrase;
}

inline const QString kCloseTesterFirstText =
    QStringLiteral("You must close the Play Phrase window before checking the conversation's java script code.");
inline const QString kNoJavaScriptErrorText = QStringLiteral("No JavaScript syntax error found.");

struct JavaScriptCheckJob {
  const EditorTabStrip& tabs;
  Grid& gridError;
  // The one tester window, created on first use (not shown).
  std::function<phrasetester::frmPlayPhrase&()> tester;
  // Lists one message (AddErrorToGrid) and shows the grid.
  std::function<void(const QString& description, int line, const QString& serverPath, int tab)> addError;
  // Hides the grid and lays the window out again.
  std::function<void()> hideErrorGrid;
};

void mnuCheckJavaScriptSyntax_Click(JavaScriptCheckJob& job);

// Checks the editor of one tab (counted from 1) and lists its problems;
// true when there is no such tab or nothing was wrong.
bool bJavaScriptOK(JavaScriptCheckJob& job, phrasetester::frmPlayPhrase& tester, int iTab);

}  // namespace vxa
