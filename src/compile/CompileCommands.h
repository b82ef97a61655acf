#pragma once
// The compile of the open conversation as the main window offers it: the
// Edit menu's full check, the File menu's JavaScript check and raw XML, the
// graph tool, the error grid with its popup and its jump, the phrase server
// in tab 2, and the answers the compile run, the full check and the
// JavaScript check ask for. It holds what the last compile found.
#include "compile/CompileHost.h"
#include "compile/FullSyntaxCheck.h"
#include "compile/JavaScriptSyntaxCheck.h"
#include "compile/ScriptCompile.h"
#include "editor/Announcement.h"
#include "platform/requiredcallback.h"
#include "scriptmodel/CodeViewOptions.h"
#include "shell/Workbench.h"

#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>

class QAction;
class QMenu;
class QWidget;

namespace vxa {

class CompileRunner;
class DocumentSaving;
struct Documents;
class EditorLanguage;
class ExtraTabs;
class GrammarCommands;
class RelatedFiles;
class ScriptModel;
class StateTree;

namespace phrasetester {
class TesterMenuCommands;
}

struct CompileParts {
  ScriptModel& model;
  RelatedFiles& related;
  Grid& stateList;
  StateTree& tree;
  CompileRunner& compiler;
  ExtraTabs& extras;
  DocumentSaving& saving;
  GrammarCommands& grammars;
  // The JavaScript check borrows the tester's engine.
  phrasetester::TesterMenuCommands& tester;
  // The editor languages, made by the window's set-up after install;
  // until then nothing is compiled.
  EditorLanguage* const& scriptLanguage;
  EditorLanguage* const& phraseLanguage;
  // The window's items that follow a compile's result.
  QAction& showErrorFile;
  QAction& showGraph;
  QWidget& stateSplitter;
  // What only the window does: its layout, the extra tabs with what they
  // bring, the status bar, and the jump to a file and line.
  RequiredCallback<void()> relayout;
  RequiredCallback<void()> openExtraTabs;
  RequiredCallback<void(int panel, const QString& text)> setStatusPanel;
  RequiredCallback<int(QString& path, int& line, const QString& state, const CodeViewOptions& options)> positionCodeView;
  // What happens to the documents: an opened script is compiled.
  Documents& documents;
};

class CompileCommands : public QObject, public CompileHost, public SyntaxCheckHost, public JavaScriptCheckHost {
  Q_OBJECT
public:
  CompileCommands(const Workbench& bench, const CompileParts& parts);
  ~CompileCommands() override;

  // Compiles the script of tab 1 on the server and loads what it gives.
  void CompileCurrentScript();
  // The same for the script just opened in tab 1, named by its server path.
  void compileOpenedScript(const QString& strScriptPath);
  // The compile of a script about to be opened goes to the server while
  // the script is fetched; compileOpenedScript then waits for it.
  void startCompileOfOpeningScript(const QString& strScriptPath);
  // The full check: saves, recompiles, reopens the extra tabs, puts the
  // view back and writes the verdict into the status bar.
  void CheckScriptSyntax();
  // The same from the menu: with the wait pointer, after a repaint.
  void mnuCheckScriptSyntax_Click();
  // The function rows of the editors of the tabs that exist.
  void LoadFunctionCalls();
  // The editors' "States" word lists from the state list.
  void AddStateLinks();
  void mnuCheckJavaScriptSyntax_Click();
  // Saves, recompiles and shows the fresh compiled XML read-only.
  void GetXML();
  void mnuShowGraph_Click();
  // Removes tab 2; the phrase editor's edits and history go with it.
  void removePhraseTab();

  // The phrase-server files the last compile found, in the order found.
  const QStringList& arrPhraseServerFiles() const { return arrPhraseServerFiles_; }
  // What the last compile run came to.
  const ScriptCompileOutcome& lastCompile() const { return lastCompile_; }

  // --- CompileHost ---------------------------------------------------------------------------
  void setProgressCaption(const QString& strCaption) override;
  void progress(const QString& strLine) override;
  // Also the JavaScript check's.
  void showErrorGrid(bool bShow) override;
  void setNavigationTreeAvailable(bool bAvailable) override;
  void ConstructNewTree(const QString& strRootState) override;
  void phraseLanguagesFound(const QStringList& arrFiles) override;
  void openPhraseServerTab(const QString& strPhrasePath, const QString& strLocalCopy) override;
  void LoadABNFGrammarFiles() override;

  // --- SyntaxCheckHost -----------------------------------------------------------------------
  bool serverReachable() override;
  void startProgress(const QString& strStatus) override;
  void endProgress() override;
  EditorPlace currentPlace() override;
  void restorePlace(const EditorPlace& place) override;
  void compileOpenGrammars() override;
  bool saveModifiedFiles() override;
  void closeDocumentTabs() override;
  ScriptCompileOutcome compileScript() override;
  void reopenDocumentTabs() override;
  void relayout() override;
  bool errorGridShowing() override;
  void showVerdict(const CompileVerdict& verdict) override;

  // --- JavaScriptCheckHost -------------------------------------------------------------------
  phrasetester::frmPlayPhrase& playPhraseWindow() override;
  void AddErrorToGrid(const QString& strDescription, int lLine, const QString& strRemoteFilePath, bool bError,
                      int iTab) override;

  // The news about the conversation's phrase servers, told as the
  // documents' news is: each listener in its own error step.
  // A compile searched for the conversation's phrase servers.
  Announcement<QStringList> phraseServersFound;
  // Tab 2 shows a phrase server: there are languages to choose from.
  Announcement<> phraseServerOpened;

private:
  void gridError_RowColChange();
  void gridError_MouseDown(int button);
  void mnuCloseWarningWindow_Click();
  void mnuShowErrorFile_Click();

  Workbench bench_;
  CompileParts parts_;
  QStringList arrPhraseServerFiles_;
  ScriptCompileOutcome lastCompile_;
  QMenu* mnuPopupCloseErrorWindow_;
};

std::unique_ptr<CompileCommands> installCompileCommands(const Workbench& bench, const CompileParts& parts);

}  // namespace vxa
