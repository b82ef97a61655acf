#pragma once
// The editors colour the words of two run-time word lists of their
// language: "States" (the state and function names of the state list) and
// "Macros" (the macro names of the compiled documents). These refill them.
#include <QString>
#include <pugixml.hpp>

namespace vxa {

class EditorLanguage;
class Grid;

namespace wordlists {
inline const QString kStates = QStringLiteral("States");
inline const QString kMacros = QStringLiteral("Macros");
// Put into a list that would otherwise stay empty.
inline const QString kPlaceholder = QStringLiteral("JUNK_JUNK_JUNK_JUNK_");
}  // namespace wordlists

// Refills both "States" lists from the state list, heading row included:
// every State text goes to the script language, function names also to the
// phrase language. A grid without rows changes nothing.
void AddStateLinks(const Grid& gridList, EditorLanguage& lang, EditorLanguage& PhraseLang);

// Refills both "Macros" lists from the compiled script's macros.
void AddMacroLinks(const pugi::xml_document& xmlDocScript, EditorLanguage& lang, EditorLanguage& PhraseLang);

// Adds a compiled phrase server's macros to the phrase language's "Macros"
// list, after what it holds.
void AddPhraseMacroLinks(const pugi::xml_document& phraseDocument, EditorLanguage& PhraseLang);

}  // namespace vxa
