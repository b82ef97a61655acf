#include "compile/GrammarCommands.h"

#include "compile/CompileAllOpenABNFFiles.h"
#include "compile/GrammarConverter.h"
#include "compile/GrammarFiles.h"
#include "compile/GrammarJob.h"
#include "compile/LoadABNFGrammarFiles.h"
#include "editor/DocumentSaving.h"
#include "editor/Documents.h"
#include "editor/EditorTabStrip.h"
#include "editor/ExtraTabs.h"
#include "editor/OpenFileLookup.h"
#include "phrasetester/StopKeyFilter.h"
#include "platform/errorstep.h"
#include "remote/ServerFiles.h"
#include "remote/ServerShell.h"
#include "shell/Command.h"
#include "shell/frmSplash.h"
#include "shell/frmTextView.h"

#include <QAction>
#include <QMainWindow>

namespace vxa {

GrammarCommands::GrammarCommands(const Workbench& bench, const GrammarParts& parts) : bench_(bench), parts_(parts) {
  Command& compile = bench.commands.compileABNF;
  bench.menus.add(MenuGroup::FileGrammars,
                  compile.makeMenuItem("mnuCompileABNFFiles", QStringLiteral("Compile ABNF files to GRXML")));
  compile.setHandler([this] { mnuCompileABNFFiles_Click(); });
  // Reachable while a compile waits for the converter: the guard greys the
  // compile commands then, never this one.
  stop_ = new QAction(QStringLiteral("Stop ABNF compile"), &bench.window);
  stop_->setObjectName(QStringLiteral("mnuStopABNFCompile"));
  stop_->setShortcut(QKeySequence(Qt::Key_Escape));
  stop_->setEnabled(false);
  bench.menus.add(MenuGroup::FileGrammars, stop_);
  connectCommand(*stop_, mainWindowClick(QStringLiteral("mnuStopABNFCompile")), [] { GrammarConverter::requestStop(); },
                 nullptr, this);
  // Stop's key stops a compile from any widget of the window, whichever one
  // had the focus when the compile was started: an editor would otherwise
  // take Escape for itself before the shortcut is looked for.
  stopKey_ = std::make_unique<phrasetester::StopKeyFilter>(bench.window, *stop_);
}

GrammarCommands::~GrammarCommands() = default;

void GrammarCommands::mnuCompileABNFFiles_Click() {
  splash().clearStatus();
  CompileAllOpenABNFFiles(false);
  splash().hide();
}

void GrammarCommands::CompileAllOpenABNFFiles(bool bSilent) {
  GrammarJob job{bench_.files, *this, parts_.related};
  GrammarConverter::clearStop();
  // The progress window takes the keyboard as it appears, and the main
  // window's shortcuts do not reach a window of its own: Stop is one of its
  // actions too, so its key stops the compile there as well.
  splash().addAction(stop_);
  stop_->setEnabled(true);
  try {
    vxa::CompileAllOpenABNFFiles(job, bSilent);
  } catch (const GrammarCompileStopped&) {
    // The user asked for it: no message, only the progress line when the
    // compile is part of another run.
    if (bSilent) progress(kGrammarCompileStoppedText);
    else hideProgress();
  }
  stop_->setEnabled(false);
  GrammarConverter::clearStop();
}

void GrammarCommands::LoadABNFGrammarFiles() {
  GrammarJob job{bench_.files, *this, parts_.related};
  vxa::LoadABNFGrammarFiles(job);
}

// --- GrammarHost ----------------------------------------------------------------------------

QList<GrammarHost::ExtraTab> GrammarCommands::extraTabs() { return parts_.extras.extraTabs(); }

QString GrammarCommands::strFindOpenFileByName(const QString& strFileName, int& iTab) const {
  const int tab = tabOfFileName(bench_.tabs, strFileName);
  if (tab == 0) return QString();
  iTab = tab;
  return bench_.tabs.serverPath(tab);
}

bool GrammarCommands::bIsExtraTab(int iTab) const { return parts_.extras.bIsExtraTab(iTab); }

void GrammarCommands::replaceTabText(int iTab, const QString& strText) { parts_.extras.replaceTabText(iTab, strText); }

bool GrammarCommands::SaveAll(bool bArchive) { return parts_.saving.SaveAll(bArchive); }

void GrammarCommands::showProgress() {
  if (!splash().isVisible()) splash().show();
}

void GrammarCommands::progress(const QString& strLine) { splash().appendStatus(strLine); }

void GrammarCommands::hideProgress() { splash().hide(); }

bool GrammarCommands::upload(const QString& strLocalPath, const QString& strServerPath) {
  return bench_.files.myCopyFileLocalToRemote(strLocalPath, strServerPath, true, true);
}

void GrammarCommands::runServerCommand(const QString& strCommand, int lMaxSeconds) {
  serverShell().CallRemoteFunction(strCommand, lMaxSeconds);
}

void GrammarCommands::showTextFile(const QString& strLocalPath, const QString& strShownName) {
  showReportInTextView(strLocalPath, strShownName, bench_.window);
}

std::unique_ptr<GrammarCommands> installGrammarCommands(const Workbench& bench, const GrammarParts& parts) {
  auto commands = std::make_unique<GrammarCommands>(bench, parts);
  // A reference that cannot be renewed only costs the automatic recompile.
  parts.documents.includeFetched.listen(
      commands.get(), [](const QString& local) { runSilently([&] { renewCompareReference(local); }); });
  return commands;
}

}  // namespace vxa
