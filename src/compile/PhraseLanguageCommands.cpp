#include "compile/PhraseLanguageCommands.h"

#include "compile/CompileCommands.h"
#include "compile/PhraseServerFiles.h"
#include "editor/Documents.h"
#include "editor/EditorManager.h"
#include "editor/ExtraTabs.h"
#include "editor/MainWindowSteps.h"
#include "platform/codeeditor.h"
#include "platform/errorstep.h"
#include "remote/ServerFiles.h"
#include "shell/Command.h"
#include "shell/LanguageCodes.h"
#include "shell/ProgramVariables.h"

#include <QAction>
#include <QMenu>

namespace vxa {
namespace {

ProcedureName procedure(const char* name) {
  return mainWindowProcedure(QString::fromLatin1(name), QStringLiteral("Error "));
}

}  // namespace

PhraseLanguageCommands::PhraseLanguageCommands(const Workbench& bench, const PhraseLanguageParts& parts)
    : bench_(bench),
      parts_(parts),
      mnuPhraseLanguages_(
          new QMenu(QStringLiteral("Phrase Languages"), &bench.menus.menuOf(MenuGroup::ViewPhraseLanguages))) {
  mnuPhraseLanguages_->setObjectName(QStringLiteral("mnuPhraseLanguages"));
  bench.menus.addMenu(MenuGroup::ViewPhraseLanguages, mnuPhraseLanguages_);
  addPhraseLanguageItem(0)->setText(QStringLiteral("PhaseLanguageList"));
  setEnabled(false);
  parts.documents.phraseServerCleared.listen(this, [this](const QString&) { setEnabled(false); });
  parts.compile.phraseServersFound.listen(
      this, [this](const QStringList& arrFiles) { ConstructMenuOfAvailablePhraseServerLanguages(arrFiles); });
  parts.compile.phraseServerOpened.listen(this, [this] { setEnabled(true); });
}

void PhraseLanguageCommands::setEnabled(bool enabled) { mnuPhraseLanguages_->setEnabled(enabled); }

QAction* PhraseLanguageCommands::addPhraseLanguageItem(int index) {
  QAction* item = mnuPhraseLanguages_->addAction(QString());
  item->setObjectName(QStringLiteral("mnuPhraseLanguageList"));
  item->setProperty("Index", index);
  item->setProperty("Tag", QString());
  item->setCheckable(true);
  // The command sets the check marks itself; the flip the menu made is
  // taken back first. Choosing a language reopens and recompiles, so it
  // runs one at a time with the other document and compile commands.
  connectCommand(
      *item, procedure("mnuPhraseLanguageList_Click"),
      [this, item, index] {
        item->setChecked(!item->isChecked());
        bench_.commands.guard().runOneAtATime([this, index] { mnuPhraseLanguageList_Click(index); });
      },
      nullptr, this);
  mnuPhraseLanguageList_ << item;
  return item;
}

void PhraseLanguageCommands::ConstructMenuOfAvailablePhraseServerLanguages(const QStringList& arrFiles) {
  const ProcedureName where = procedure("ConstructMenuOfAvailablePhraseServerLanguages");
  runStep(where, [&] {
    // An item may be the one whose command is running: it goes once that
    // command has returned.
    while (mnuPhraseLanguageList_.size() > 1) {
      QAction* item = mnuPhraseLanguageList_.takeLast();
      mnuPhraseLanguages_->removeAction(item);
      item->deleteLater();
    }
  });
  int n = 0;
  for (const PhraseLanguageItem& entry : phraseLanguageMenuItems(arrFiles, programVariables().strLanguage)) {
    const int lcid = lLCIDFromLanguageCode(entry.code);
    if (lcid < 1) continue;
    runStep(where, [&] {
      QAction* item = n == 0 ? mnuPhraseLanguageList_[0] : addPhraseLanguageItem(n);
      item->setText(strLanguageName(lcid));
      item->setProperty("Tag", QString::number(lcid));
      item->setChecked(entry.checked);
      item->setVisible(true);
    });
    ++n;
  }
}

void PhraseLanguageCommands::mnuPhraseLanguageList_Click(int index) {
  QAction* item = mnuPhraseLanguageList_.value(index);
  if (!item) return;
  // The switch empties the local copies and opens the tabs again from the
  // server: with the server out of reach it says so and changes nothing.
  if (!bench_.files.bServerReachable()) return;
  const QString tag = item->property("Tag").toString();
  ProgramVariables& g = programVariables();
  vxa::mnuPhraseLanguageList_Click(index, tag, strLanguageCodeOfTag(tag), parts_.compile.arrPhraseServerFiles(),
                                   g.strLanguage, g.strCurrentPhrasePath, parts_.editors, *this);
}

// --- PhraseLanguageHost ------------------------------------------------------------------------

void PhraseLanguageCommands::discardPendingEdits() {
  ProgramVariables& g = programVariables();
  // The script's text comes back from the server; the phrase server and the
  // extra files are replaced by the recompile that follows.
  runStep(procedure("mnuPhraseLanguageList_Click"), [&] {
    if (!bench_.script.modified() || g.strCurrentScriptPath.isEmpty()) return;
    const QString local = bench_.files.strOpenRemoteFileLocally(g.strCurrentScriptPath, true, true);
    if (!local.isEmpty()) bench_.script.loadFile(local);
  });
  for (CodeEditor* editor : parts_.extras.allTabEditors()) editor->setModified(false);
  parts_.editors.CheckSave();
  parts_.editors.UpdateUndoRedoButtons();
}

void PhraseLanguageCommands::checkLanguageItem(int index) {
  for (int item = 0; item < mnuPhraseLanguageList_.size(); ++item)
    mnuPhraseLanguageList_[item]->setChecked(item == index);
}

void PhraseLanguageCommands::removePhraseTab() { parts_.compile.removePhraseTab(); }

void PhraseLanguageCommands::FlushLocalFiles() { bench_.files.FlushLocalFiles(); }

void PhraseLanguageCommands::recompile() { parts_.compile.mnuCheckScriptSyntax_Click(); }

std::unique_ptr<PhraseLanguageCommands> installPhraseLanguageCommands(const Workbench& bench,
                                                                      const PhraseLanguageParts& parts) {
  return std::make_unique<PhraseLanguageCommands>(bench, parts);
}

}  // namespace vxa
