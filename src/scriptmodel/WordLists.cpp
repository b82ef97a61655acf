#include "scriptmodel/WordLists.h"

#include "platform/codeeditorlanguage.h"
#include "platform/errorstep.h"
#include "platform/grid.h"
#include "scriptmodel/CompiledXml.h"
#include "scriptmodel/StateList.h"
#include "shell/ProcedureNames.h"

namespace vxa {
namespace {

using namespace wordlists;

ProcedureName inForm1(const char* procedure) {
  return mainWindowProcedure(QString::fromLatin1(procedure));
}

void fillPlaceholder(EditorWordList& list) {
  if (list.count() == 0) list.add(kPlaceholder);
}

// Every non-empty macro name of a document, in document order.
template <typename Use>
void forEachMacroName(const pugi::xml_document& document, const ProcedureName& where, Use use) {
  for (pugi::xml_node macro = firstElementNamed(document, "Macro"); macro; macro = macro.next_sibling("Macro")) {
    runStep(where, [&] {
      const QString name = requiredAttribute(macro, "name");
      if (!name.isEmpty()) use(name);
    });
  }
}

}  // namespace

void AddStateLinks(const Grid& gridList, EditorLanguage& lang, EditorLanguage& PhraseLang) {
  const ProcedureName where = inForm1("AddStateLinks");
  if (gridList.rows() == 0) return;
  EditorWordList& scriptStates = lang.wordList(kStates);
  EditorWordList& phraseStates = PhraseLang.wordList(kStates);
  runStep(where, [&] { scriptStates.removeAll(); });
  runStep(where, [&] { phraseStates.removeAll(); });
  const int stateCol = gridList.colIndex(statelist::kState);
  const int typeCol = gridList.colIndex(statelist::kType);
  runStep(where, [&] {
    for (int row = 0; row < gridList.rows(); ++row) {
      const QString state = gridList.textMatrix(row, stateCol);
      if (state.isEmpty()) continue;
      scriptStates.add(state);
      if (gridList.textMatrix(row, typeCol).compare(statelist::kFunctionType, Qt::CaseInsensitive) == 0)
        phraseStates.add(state);
    }
  });
  fillPlaceholder(scriptStates);
}

void AddMacroLinks(const pugi::xml_document& xmlDocScript, EditorLanguage& lang, EditorLanguage& PhraseLang) {
  const ProcedureName where = inForm1("AddMacroLinks");
  EditorWordList& scriptMacros = lang.wordList(kMacros);
  EditorWordList& phraseMacros = PhraseLang.wordList(kMacros);
  scriptMacros.removeAll();
  phraseMacros.removeAll();
  forEachMacroName(xmlDocScript, where, [&](const QString& name) {
    scriptMacros.add(name);
    phraseMacros.add(name);
  });
  fillPlaceholder(scriptMacros);
  fillPlaceholder(phraseMacros);
}

void AddPhraseMacroLinks(const pugi::xml_document& phraseDocument, EditorLanguage& PhraseLang) {
  EditorWordList& phraseMacros = PhraseLang.wordList(kMacros);
  forEachMacroName(phraseDocument, inForm1("AddPhraseMacroLinks"),
                   [&](const QString& name) { phraseMacros.add(name); });
  fillPlaceholder(phraseMacros);
}

}  // namespace vxa
