#include "editor/DocumentOpening.h"

#include "editor/Documents.h"
#include "editor/EditorTabStrip.h"
#include "editor/ExtraFiles.h"
#include "editor/MainWindowSteps.h"
#include "editor/WorkingCopyText.h"
#include "platform/codeeditor.h"
#include "platform/errorstep.h"
#include "platform/forms.h"
#include "platform/grid.h"
#include "platform/interaction.h"
#include "platform/interactiongathering.h"
#include "remote/RemoteJob.h"
#include "remote/ServerFiles.h"
#include "shell/ProgramVariables.h"
#include "shell/RecentFiles.h"
#include "shell/frmSplash.h"

#include <QFileInfo>

namespace vxa {
namespace {

// Tab 1 colours an XML or grammar file as such; anything else as a script.
LanguageKind tabOneLanguage(FileKind kind) {
  switch (kind) {
    case FileKind::Xml: return LanguageKind::Xml;
    case FileKind::Grammar: return LanguageKind::Gsl;
    default: return LanguageKind::Script;
  }
}

}  // namespace

void DocumentOpening::LoadUpFile(const QString& strFileName) {
  ProgramVariables& g = programVariables();
  const ProcedureName where = mainWindowProcedure(QStringLiteral("LoadUpFile"), QStringLiteral("(error):"));
  // Opening replaces the document a save or compile may be working on.
  const RemoteJob running(QStringLiteral("opening ") + strFileName);
  if (running.refusedAndShown()) return;
  auto step = [&](const std::function<void()>& work) { runStep(where, work); };
  // The compile and the extra tabs can raise one notice per state or file:
  // each kind is shown once, after the hourglass and the progress window.
  MessageGathering notices;
  WaitCursor hourglass;
  CodeEditor& script = views_.script;
  int kind = 0;
  auto setKind = [&](int k) {
    kind = k;
    host_.setCurrentFileKind(k);
  };

  step([&] {
    frmSplash& progress = splash();
    progress.setWindowTitle(QStringLiteral("Loading file..."));
    progress.show();
    progress.raise();
    doEvents();
  });
  // The server compiles a conversation script while the script is fetched.
  if (fileKindOfExtension(upperExtension(strFileName)) == FileKind::Conversation)
    documents_.scriptOpening.announce(where, strFileName);
  QString local;
  // The file is fetched before anything of the open document is let go:
  // an open that fails (the file is gone, the path is refused) has said
  // why and leaves the window as it was. Callers have settled the editor's
  // edits: what the server holds now is shown, unless the local copy holds
  // text the server has not got.
  step([&] { local = files_.openForEditing(strFileName); });
  if (local.isEmpty() || !QFileInfo::exists(local)) {
    // A caller that emptied the editors first (ClearFile) left no document
    // open: the window says so rather than naming the one before.
    if (g.strCurrentScriptPath.isEmpty()) showNothingOpen();
    unloadSplash();
    return;
  }

  step([&] { host_.resetJumpHistory(); });
  // The path exactly as given: a name with blanks around it is its own file.
  step([&] { g.strCurrentScriptPath = strFileName; });
  step([&] { g.iErrorCount = 0; });
  host_.closeExtraTabs();
  // The phrase server of the document before, which goes with it.
  const QString leavingPhrase = g.strCurrentPhrasePath;
  documents_.phraseServerClosing.announce(where, leavingPhrase);
  step([&] {
    views_.includedFiles.setRows(views_.includedFiles.fixedRows());
    views_.inheritedStates.setRows(views_.inheritedStates.fixedRows());
  });
  step([&] { script.clearUndo(); });

  // The server's name, not the working copy's: a copy's name may be escaped
  // or shortened to fit the local disk.
  const QString shownName = shownFileName(strFileName);
  step([&] { host_.setDocumentTitle(openedFileTitle(host_.fullPathInTitle(), strFileName, shownName)); });
  step([&] { views_.tabs.setCaption(1, shownName); });
  // The compile offers the phrase languages again once tab 2 is back.
  documents_.phraseServerCleared.announce(where, leavingPhrase);
  step([&] {
    g.strCurrentPhrasePath.clear();
    script.setLanguage(host_.languageFor(LanguageKind::Script));
  });

  step([&] { UpdateFileHistory(strFileName); });

  const FileKind fileKind = fileKindOfExtension(upperExtension(local));
  switch (fileKind) {
    case FileKind::Conversation:
      host_.setNavigationTreeMenuEnabled(true);
      setKind(1);
      break;
    case FileKind::Xml:
    case FileKind::Grammar:
      host_.setNavigationTreeMenuEnabled(false);
      setKind(0);
      script.setLanguage(host_.languageFor(tabOneLanguage(fileKind)));
      break;
    case FileKind::PhraseServer:
    case FileKind::Other:
      // No model belongs to such a file: the state views are emptied and
      // hidden, and nothing is compiled.
      documents_.statesCleared.announce(where, strFileName);
      step([&] { views_.stateList.setRows(views_.stateList.fixedRows()); });
      step([&] { host_.setNavigationTreeMenuEnabled(false); });
      documents_.statesHidden.announce(where, strFileName);
      documents_.openFinished.announce(where, strFileName);
      step([&] {
        loadWorkingCopy(script, local, files_, strFileName);
        script.setCaretPosition(0, 0);
      });
      setKind(0);
      step([&] { script.setLanguage(host_.languageFor(tabOneLanguage(fileKind))); });
      host_.openExtraTabs();
      step([&] { host_.CheckSave(); });
      unloadSplash();
      return;
  }

  step([&] {
    loadWorkingCopy(script, local, files_, strFileName);
    script.setCaretPosition(0, 0);
  });
  // A script of 10 characters or fewer is opened without a compile.
  if (kind > 0 && script.text().size() > 10) documents_.scriptOpened.announce(where, strFileName);
  host_.openExtraTabs();
  documents_.includesOpened.announce(where, strFileName);
  step([&] {
    // The grid's own ascending sort, by its first column (the state name).
    Grid& list = views_.stateList;
    if (list.cols() > 0 && list.rows() > list.fixedRows()) list.sort(0);
    list.setRedraw(true);
  });
  documents_.openFinished.announce(where, strFileName);
  // Every tab is in place now: a copy that holds text the server has not
  // got shows its mark.
  step([&] { host_.CheckSave(); });
  unloadSplash();
}

void DocumentOpening::showNothingOpen() {
  const ProcedureName where = mainWindowProcedure(QStringLiteral("LoadUpFile"), QStringLiteral("(error):"));
  runStep(where, [&] { host_.setDocumentTitle(kProgramTitle); });
  runStep(where, [&] { views_.tabs.setCaption(1, QString()); });
  runStep(where, [&] { host_.setNavigationTreeMenuEnabled(false); });
  documents_.statesHidden.announce(where, QString());
  documents_.openFinished.announce(where, QString());
}

void DocumentOpening::ClearFile() {
  ProgramVariables& g = programVariables();
  const ProcedureName where = mainWindowProcedure(QStringLiteral("ClearFile"), QStringLiteral("(error):"));
  runStep(where, [&] {
    views_.script.setText(QString());
    views_.script.clearUndo();
    g.strCurrentScriptPath.clear();
  });
  runStep(where, [&] {
    views_.phrase.setText(QString());
    views_.phrase.clearUndo();
    g.strCurrentPhrasePath.clear();
  });
  runStep(where, [&] {
    host_.CheckSave();
    host_.UpdateUndoRedoButtons();
  });
}

}  // namespace vxa
