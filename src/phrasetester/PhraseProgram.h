#pragma once
// Building the tester's program: the prompt folder, the server's header,
// the type constants, then one JavaScript function per phrase state and per
// conversation function, cut out of the editors that hold their files, each
// line macro-expanded on the way.
#include "remote/ServerLayout.h"
#include "shell/LanguageCodes.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <pugixml.hpp>

namespace vxa {
class ScriptEngine;
}

namespace vxa::phrasetester {

inline const QString kNoLineText = QStringLiteral("Could not fine line for phrase in .PS file in XML");
inline const QString kNoPhrasesText = QStringLiteral("No phrases found in the current conversation");

// One row of the main window's state list as the assembly reads it.
struct StateEntry {
  QString type;      // "PlayPhrase", "Function" or other
  QString phraseID;  // the phrase name of a PlayPhrase row
  QString state;     // the function name of a Function row
  QString fileName;  // server path of the function's file
  QString lineNumber;
};

// One runnable entry of the list gridPhrases.
struct ProgramEntry {
  QString name;
  bool phrase = false;
  bool operator==(const ProgramEntry&) const = default;
};

// Everything the assembly reads of the main window and the server.
struct ProgramInputs {
  QString language = kDefaultPhraseLanguage;
  QList<StateEntry> states;
  const pugi::xml_document* phraseXml = nullptr;
  const pugi::xml_document* commonPhraseXml = nullptr;
  // The lines of the editor holding a server path; nothing when none does.
  std::function<std::optional<QStringList>(const QString& serverPath)> editorLines;
  // A macro's value (strFetchMacro).
  std::function<QString(const QString& name)> macroValue;
  // The header's text when the server has it.
  std::function<std::optional<QString>()> headerText;
  bool debugMode = false;
  bool insertEntryNotices = false;
  // Lists the entries and checks each piece of code without evaluating any
  // of it: the engine is left empty.
  bool parseOnly = false;
};

// A conversation function whose code was not loaded (or, parse only, did
// not pass the check): where it stands and why.
struct FunctionFailure {
  QString name;
  QString fileName;  // the server path of its file
  int line = 0;      // 1-based line of that file; 0 when unknown
  QString description;
};

struct ProgramResult {
  QList<ProgramEntry> entries;
  QList<FunctionFailure> functionFailures;
  // Lines for the output pane (colour, text): clashes, code that is not one
  // function and so was not loaded, and skipped code.
  QList<QPair<qint64, QString>> notes;
};

// Resets the engine and loads the whole program; the script object is added
// by the caller afterwards. A phrase or function whose code is not exactly
// one function declaration is reported in the notes and never evaluated. Messages (a phrase line that is not numeric) go
// through the interaction seam.
ProgramResult assembleProgram(ScriptEngine& engine, const ProgramInputs& inputs);

// --- The pieces, one rule each -----------------------------------------------
QString StripStringsAndComments(const QString& line);
int iCountBraces(const QString& line);
QString strAddBreakCode(const QString& text, const QString& name);
QStringList LoadMacroNames(const pugi::xml_document* phraseXml);
QString strExpandMacros(const QString& strCodeLine, const QStringList& macroNames,
                        const std::function<QString(const QString&)>& macroValue);
// The phrase's file and 1-based line from the compiled phrase documents; the
// name enters the query as an XPath variable.
QString strFetchPhrasePath(const pugi::xml_document* phraseXml, const pugi::xml_document* commonPhraseXml,
                           const QString& strPhraseName, int* lLineNo);
// firstCodeLine, when given, gets the editor index (from 0) of the line
// that follows the function's opening brace in the code.
QString strGetPlayPhraseCode(const QStringList& lines, int lLineNo, const QString& strStateName,
                             const std::function<QString(const QString&)>& expand, int* firstCodeLine = nullptr);
QString strGetFunctionCode(const QStringList& lines, int lineNumber,
                           const std::function<QString(const QString&)>& expand);

}  // namespace vxa::phrasetester
