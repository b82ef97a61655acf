#pragma once
// The full check of the open conversation: every edit goes to the server
// first, the script is compiled again, the tabs are rebuilt from what the
// compile found, the author's place is put back and the verdict is shown.
// The order is the check's own; the window answers what it asks.
#include "compile/ScriptCompile.h"
#include "shell/WindowQuestions.h"

#include <QString>

namespace vxa {

// Where the author was before the tabs were rebuilt.
struct EditorPlace {
  QString serverPath;  // "" when no tab was selected
  int topLine = 0;
  int line = 0;
  int column = 0;
};

class SyntaxCheckHost : public virtual WindowLayout {
public:
  virtual ~SyntaxCheckHost() = default;
  // The progress window, shown with a fresh status line, and unloaded.
  // Whether the server can be reached, said once when it cannot.
  virtual bool serverReachable() = 0;
  virtual void startProgress(const QString& strStatus) = 0;
  virtual void endProgress() = 0;
  virtual EditorPlace currentPlace() = 0;
  // Shows the place again when its file is open after the rebuild.
  virtual void restorePlace(const EditorPlace& place) = 0;
  // The grammar compile, silent, for the grammars the conversation uses.
  virtual void compileOpenGrammars() = 0;
  // Saves and uploads every modified editor; false when any did not reach
  // the server.
  virtual bool saveModifiedFiles() = 0;
  // Closes the extra tabs and the phrase-server tab.
  virtual void closeDocumentTabs() = 0;
  // Compiles the script of tab 1; what the run came to.
  virtual ScriptCompileOutcome compileScript() = 0;
  // Opens the extra tabs the compile found and refills the state list's
  // function rows, the editors' word lists and the list's order.
  virtual void reopenDocumentTabs() = 0;
  virtual bool errorGridShowing() = 0;
  virtual void showVerdict(const CompileVerdict& verdict) = 0;
};

// Runs the check for the open script (strCurrentScriptPath).
void CheckScriptSyntax(SyntaxCheckHost& host);

}  // namespace vxa
