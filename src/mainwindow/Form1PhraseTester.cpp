// The main window's entry to the phrase tester: "Play Phrase Utility" shows
// the one tester window modelessly, loading it on first use; the File
// menu's JavaScript check borrows the tester's engine.
#include "compile/JavaScriptSyntaxCheck.h"
#include "editor/OpenFileLookup.h"
#include "mainwindow/Form1.h"
#include "phrasetester/OpenConversationInputs.h"
#include "phrasetester/frmPlayPhrase.h"
#include "remote/ServerFiles.h"
#include "shell/ProgramVariables.h"

#include <QAction>
#include <QMenu>

namespace vxa {

phrasetester::ProgramInputs Form1::phraseProgramInputs() {
  auto editorLines = [this](const QString& path) { return linesOfOpenFile(*tabNewCodeView_, path); };
  return phrasetester::programInputsOf({gridList_, &model_, &files_, programVariables().strLanguage, editorLines});
}

phrasetester::frmPlayPhrase& Form1::playPhraseWindow() {
  if (!frmPlayPhrase_) {
    phrasetester::PlayPhraseContext context;
    context.programInputs = [this] { return phraseProgramInputs(); };
    context.conversation = [] {
      return phrasetester::PlayPhraseConversation{programVariables().strCurrentScriptPath,
                                                  programVariables().strLanguage};
    };
    context.phraseLanguage = [this] { return languageFor(LanguageKind::Phrase); };
    context.files = &files_;
    context.model = &model_;
    frmPlayPhrase_ = std::make_unique<phrasetester::frmPlayPhrase>(context);
  }
  return *frmPlayPhrase_;
}

void Form1::createJavaScriptCheckCommand() {
  mnuCheckJavaScriptSyntax_ = new QAction(QStringLiteral("Check JavaScript syntax "), mnuFile_);
  mnuCheckJavaScriptSyntax_->setObjectName(QStringLiteral("mnuCheckJavaScriptSyntax"));
  mnuCheckJavaScriptSyntax_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_J));
  mnuFile_->insertAction(mnuCompileABNFFiles_, mnuCheckJavaScriptSyntax_);
  connect(mnuCheckJavaScriptSyntax_, &QAction::triggered, this, &Form1::mnuCheckJavaScriptSyntax_Click);
}

void Form1::mnuCheckJavaScriptSyntax_Click() {
  vxa::mnuCheckJavaScriptSyntax_Click({*tabNewCodeView_, *gridError_, *this});
}

void Form1::mnuPlayPhrase_Click() {
  playPhraseWindow();
  if (!frmPlayPhrase_->loaded()) frmPlayPhrase_->Form_Load();
  frmPlayPhrase_->show();
  frmPlayPhrase_->raise();
}

}  // namespace vxa
