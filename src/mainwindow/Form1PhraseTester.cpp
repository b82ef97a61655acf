// The main window's entry to the phrase tester: "Play Phrase Utility" shows
// the one tester window modelessly, loading it on first use.
#include "editor/ActiveEditor.h"
#include "editor/EditorTabStrip.h"
#include "editor/OpenFileLookup.h"
#include "mainwindow/Form1.h"
#include "phrasetester/OpenConversationInputs.h"
#include "phrasetester/frmPlayPhrase.h"
#include "platform/codeeditor.h"
#include "remote/ServerFiles.h"
#include "shell/ProgramVariables.h"

namespace vxa {

phrasetester::ProgramInputs Form1::phraseProgramInputs() {
  phrasetester::OpenConversation open{gridList_, &model_, &files_, programVariables().strLanguage};
  open.editorLines = [this](const QString& path) -> std::optional<QStringList> {
    const CodeEditor* editor = editorOfTab(*tabNewCodeView_, tabOfServerPath(*tabNewCodeView_, path));
    if (!editor) return std::nullopt;
    QStringList lines;
    for (int line = 0; line < editor->lineCount(); ++line) lines << editor->lineText(line);
    return lines;
  };
  return phrasetester::programInputsOf(open);
}

void Form1::mnuPlayPhrase_Click() {
  if (!frmPlayPhrase_) {
    phrasetester::PlayPhraseContext context;
    context.programInputs = [this] { return phraseProgramInputs(); };
    context.files = &files_;
    context.model = &model_;
    context.currentScriptPath = programVariables().strCurrentScriptPath;
    context.language = programVariables().strLanguage;
    frmPlayPhrase_ = std::make_unique<phrasetester::frmPlayPhrase>(context);
  }
  if (!frmPlayPhrase_->loaded()) frmPlayPhrase_->Form_Load();
  frmPlayPhrase_->show();
  frmPlayPhrase_->raise();
}

}  // namespace vxa
