// Form1: the View menu's "Phrase Languages", one item per language of the
// phrase-server files the last compile found. Choosing one switches the
// phrase language and recompiles (the rule lives in the compile library).
#include "compile/PhraseServerFiles.h"
#include "mainwindow/Form1.h"
#include "shell/LanguageCodes.h"
#include "platform/errorstep.h"
#include "shell/ProgramVariables.h"

#include <QAction>
#include <QMenu>

namespace vxa {

void Form1::createPhraseLanguageMenu() {
  mnuPhraseLanguages_ = new QMenu(QStringLiteral("Phrase Languages"), mnuView_);
  mnuPhraseLanguages_->setObjectName(QStringLiteral("mnuPhraseLanguages"));
  mnuView_->insertMenu(mnuShowErrorFile_, mnuPhraseLanguages_);
  addPhraseLanguageItem(0)->setText(QStringLiteral("PhaseLanguageList"));
  // Nothing to choose from until a compile has found the phrase servers.
  mnuPhraseLanguages_->setEnabled(false);
}

QAction* Form1::addPhraseLanguageItem(int index) {
  QAction* item = mnuPhraseLanguages_->addAction(QString());
  item->setObjectName(QStringLiteral("mnuPhraseLanguageList"));
  item->setProperty("Index", index);
  item->setProperty("Tag", QString());
  item->setCheckable(true);
  // The command sets the check marks itself; the flip the menu made is
  // taken back first.
  connect(item, &QAction::triggered, this, [this, item, index](bool nowChecked) {
    item->setChecked(!nowChecked);
    mnuPhraseLanguageList_Click(index);
  });
  mnuPhraseLanguageList_ << item;
  return item;
}

void Form1::ConstructMenuOfAvailablePhraseServerLanguages(const QStringList& arrFiles) {
  const ProcedureName where{QStringLiteral("ConstructMenuOfAvailablePhraseServerLanguages"), QStringLiteral("Form"),
                            QStringLiteral("Form1")};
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

void Form1::mnuPhraseLanguageList_Click(int index) {
  QAction* item = mnuPhraseLanguageList_.value(index);
  if (!item) return;
  const QString tag = item->property("Tag").toString();
  ProgramVariables& g = programVariables();
  vxa::mnuPhraseLanguageList_Click(index, tag, strLanguageCodeOfTag(tag), arrPhraseServerFiles_, g.strLanguage,
                                   g.strCurrentPhrasePath, *this);
}

}  // namespace vxa
