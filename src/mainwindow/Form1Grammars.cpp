// Form1: the grammar compile's menu command and what the compile asks of
// the window (GrammarHost). The compile itself lives in the compile library.
#include "editor/Editing.h"
#include "editor/OpenFileLookup.h"
#include "compile/CompileAllOpenABNFFiles.h"
#include "compile/GrammarFiles.h"
#include "compile/GrammarJob.h"
#include "compile/LoadABNFGrammarFiles.h"
#include "mainwindow/Form1.h"
#include "platform/codeeditor.h"
#include "platform/errorstep.h"
#include "remote/ServerFiles.h"
#include "remote/frmSSHDebug.h"
#include "shell/frmSplash.h"
#include "shell/frmTextView.h"

#include <QAction>
#include <QMenu>

namespace vxa {

void Form1::createGrammarCommands() {
  mnuCompileABNFFiles_ = new QAction(QStringLiteral("Compile ABNF files to GRXML"), mnuFile_);
  mnuCompileABNFFiles_->setObjectName(QStringLiteral("mnuCompileABNFFiles"));
  // With the file commands, above the separator before Exit.
  const QList<QAction*> items = mnuFile_->actions();
  const qsizetype exit = items.indexOf(mnuExit_);
  // `createFileCommands` puts a separator just before Exit. Inserting before the item that
  // precedes Exit places the compile command above that separator. For example, with `[…, Recent,
  // separator, Exit]`, `exit` is the index of Exit and `items[exit - 1]` is the separator. If Exit
  // is the first item or is not found (`indexOf` returns -1), the command goes before `mnuExit_`
  // itself.
  mnuFile_->insertAction(exit > 0 ? items[exit - 1] : mnuExit_, mnuCompileABNFFiles_);
  connect(mnuCompileABNFFiles_, &QAction::triggered, this, &Form1::mnuCompileABNFFiles_Click);
}

// The splash status is cleared first so the compile's progress starts from an empty line. The
// splash is hidden once the compile returns, whether or not `showProgress` showed it.
void Form1::mnuCompileABNFFiles_Click() {
  splash().clearStatus();
  CompileAllOpenABNFFiles(false);
  splash().hide();
}

// A fresh `GrammarJob` is built for each call from the server files, this window as host and the
// related files, and it lives only for the call; `LoadABNFGrammarFiles` below does the same.
void Form1::CompileAllOpenABNFFiles(bool bSilent) {
  GrammarJob job{serverFiles(), *this, *related_};
  vxa::CompileAllOpenABNFFiles(job, bSilent);
}

void Form1::LoadABNFGrammarFiles() {
  GrammarJob job{serverFiles(), *this, *related_};
  vxa::LoadABNFGrammarFiles(job);
}

// --- GrammarHost ----------------------------------------------------------------------------

QList<GrammarHost::ExtraTab> Form1::extraTabs() { return editing_->extras.extraTabs(); }

bool Form1::bIsExtraTab(int iTab) const { return editing_->extras.bIsExtraTab(iTab); }

void Form1::replaceTabText(int iTab, const QString& strText) { editing_->extras.replaceTabText(iTab, strText); }

// Tab 0 means no open file has that name. In that case an empty path is returned and `iTab` is
// left as the caller passed it; otherwise `iTab` receives the tab and the result is that tab's
// server path.
QString Form1::strFindOpenFileByName(const QString& strFileName, int& iTab) const {
  const int tab = tabOfFileName(*tabNewCodeView_, strFileName);
  if (tab == 0) return QString();
  iTab = tab;
  return tabNewCodeView_->serverPath(tab);
}

bool Form1::SaveAll(bool bArchive) { return editing_->saving.SaveAll(bArchive); }

// Shows the splash only when it is hidden, so repeated progress calls during one compile do not
// show it again.
void Form1::showProgress() {
  if (!splash().isVisible()) splash().show();
}

void Form1::hideProgress() { splash().hide(); }

bool Form1::upload(const QString& strLocalPath, const QString& strServerPath) {
  return files_.myCopyFileLocalToRemote(strLocalPath, strServerPath, true, true);
}

void Form1::runServerCommand(const QString& strCommand, int lMaxSeconds) {
  sshDebug().CallRemoteFunction(strCommand, lMaxSeconds);
}

void Form1::includedFileFetched(const QString& strLocalPath) {
  // A reference that cannot be renewed only costs the automatic recompile.
  runSilently([&] { renewCompareReference(strLocalPath); });
}

// The file is loaded into the text view's editor before the view is shown, and the view is shown
// without blocking the caller.
void Form1::showTextFile(const QString& strLocalPath) {
  frmTextView& view = textView();
  view.CodeMaxMacro()->loadFile(strLocalPath);
  view.showModeless();
}

}  // namespace vxa
