#include "phrasetester/OpenConversationInputs.h"

#include "platform/grid.h"
#include "scriptmodel/PromptLookup.h"
#include "scriptmodel/ScriptModel.h"
#include "remote/ServerFiles.h"
#include "scriptmodel/StateList.h"

#include <QFile>

namespace vxa::phrasetester {

ProgramInputs programInputsOf(const OpenConversation& open) {
  ProgramInputs in;
  in.language = open.language;
  const Grid& list = *open.stateList;
  for (int row = list.fixedRows(); row < list.rows(); ++row) {
    auto cell = [&](const QString& key) {
      const int col = list.colIndex(key);
      return col < 0 ? QString() : list.textMatrix(row, col);
    };
    in.states.append({cell(statelist::kType), cell(statelist::kPhraseID), cell(statelist::kState),
                      cell(statelist::kFileName), cell(statelist::kLineNumber)});
  }
  const ScriptModel* model = open.model;
  in.phraseXml = &model->xmlDocPhrase;
  in.commonPhraseXml = &model->xmlDocCommonPhrase;
  in.editorLines = open.editorLines;
  in.macroValue = [model](const QString& name) { return strFetchMacro(*model, name); };
  in.headerText = [files = open.files]() -> std::optional<QString> {
    if (!files->bRemoteFileExists(kHeaderServerPath)) return std::nullopt;
    QFile local(files->strOpenRemoteFileLocally(kHeaderServerPath, true, true));
    if (!local.open(QIODevice::ReadOnly)) return std::nullopt;
    return QString::fromLatin1(local.readAll());
  };
  return in;
}

}  // namespace vxa::phrasetester
