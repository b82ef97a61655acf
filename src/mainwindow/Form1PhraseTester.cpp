// The main window's entry to the phrase tester: "Play Phrase Utility" shows
// the one tester window modelessly, loading it on first use with what the
// tester reads of this window (state list, compiled phrase documents, the
// editors' text, the server's header).
#include "mainwindow/Form1.h"
#include "phrasetester/frmPlayPhrase.h"
#include "platform/codeeditor.h"
#include "platform/grid.h"
#include "remote/ServerFiles.h"
#include "scriptmodel/PromptLookup.h"
#include "scriptmodel/StateList.h"
#include "shell/ProgramVariables.h"

#include <QFile>

namespace vxa {

namespace {
QStringList editorLines(const CodeEditor& editor) {
  QStringList lines;
  for (int line = 0; line < editor.lineCount(); ++line) lines << editor.lineText(line);
  return lines;
}
}  // namespace

phrasetester::ProgramInputs Form1::phraseProgramInputs() {
  phrasetester::ProgramInputs in;
  in.language = programVariables().strLanguage;
  Grid& list = *gridList_;
  for (int row = 1; row < list.rows(); ++row) {
    auto cell = [&](const QString& key) {
      const int col = list.colIndex(key);
      return col < 0 ? QString() : list.textMatrix(row, col);
    };
    in.states.append({cell(statelist::kType), cell(statelist::kPhraseID), cell(statelist::kState),
                      cell(statelist::kFileName), cell(statelist::kLineNumber)});
  }
  in.phraseXml = &model_.xmlDocPhrase;
  in.commonPhraseXml = &model_.xmlDocCommonPhrase;
  in.editorLines = [this](const QString& path) -> std::optional<QStringList> {
    const ProgramVariables& g = programVariables();
    if (!path.isEmpty() && path.compare(g.strCurrentScriptPath, Qt::CaseInsensitive) == 0)
      return editorLines(*CodeMaxVXA_);
    if (!path.isEmpty() && path.compare(g.strCurrentPhrasePath, Qt::CaseInsensitive) == 0)
      return editorLines(*CodeMaxPhrase_);
    for (int i = 0; i < codeMaxBonusCount(); ++i) {
      if (CodeEditor* bonus = codeMaxBonus(i); bonus && bonus->tag() == path) return editorLines(*bonus);
    }
    return std::nullopt;
  };
  in.macroValue = [this](const QString& name) { return strFetchMacro(model_, name); };
  in.headerText = [this]() -> std::optional<QString> {
    ServerFiles& files = files_;
    if (!files.bRemoteFileExists(phrasetester::kHeaderServerPath)) return std::nullopt;
    QFile local(files.strOpenRemoteFileLocally(phrasetester::kHeaderServerPath, true, true));
    if (!local.open(QIODevice::ReadOnly)) return std::nullopt;
    return QString::fromLatin1(local.readAll());
  };
  return in;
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
