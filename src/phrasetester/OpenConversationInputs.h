#pragma once
// What the phrase tester reads of the conversation open in the main window:
// the state list's rows, the compiled phrase documents, the editors' text
// (which may hold edits not yet saved) and the server's header.
#include "phrasetester/PhraseProgram.h"
#include "platform/requiredcallback.h"

namespace vxa {

class Grid;
class ScriptModel;
class ServerFiles;

namespace phrasetester {

struct OpenConversation {
  const Grid* stateList = nullptr;
  const ScriptModel* model = nullptr;
  ServerFiles* files = nullptr;
  QString language;
  // The lines of the editor holding a server path; nothing when none does.
  RequiredCallback<std::optional<QStringList>(const QString& serverPath)> editorLines;
};

ProgramInputs programInputsOf(const OpenConversation& open);

}  // namespace phrasetester
}  // namespace vxa
