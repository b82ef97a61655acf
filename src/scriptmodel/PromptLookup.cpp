/*
 * Answers hover lookups from a ScriptModel's compiled documents. A name is first screened by
 * bLookedUp; findInOrder then asks each document in turn, first with the name as given and then
 * upper-cased, and the first matching prompt or macro element gives the answer. A prompt's wave
 * file is returned directly, while its stored name and wording go out through optional pointers.
 * The wording is read from the server files only when bGetText asks for it.
 */
#include "scriptmodel/PromptLookup.h"

#include "platform/errorstep.h"
#include "scriptmodel/CompiledXml.h"
#include "scriptmodel/PromptWording.h"
#include "scriptmodel/ScriptModel.h"
#include "shell/ProcedureNames.h"

namespace vxa {
namespace {

// Names shorter than two characters, and any name holding a backslash, are not looked up: "A" and
// "a\b" both give false.
bool bLookedUp(const QString& strName) { return strName.size() >= 2 && !strName.contains(u'\\'); }

// The first element found: each document with the name as given, then in
// upper case.
pugi::xml_node findInOrder(std::initializer_list<const pugi::xml_document*> documents, NamedElement kind,
                           const QString& strName) {
  const QString upper = strName.toUpper();
  for (const pugi::xml_document* document : documents) {
    // Document order wins over case: the first document's upper-case match beats the second
    // document's match as given.
    if (pugi::xml_node found = findNamedElement(*document, kind, strName)) return found;
    if (pugi::xml_node found = findNamedElement(*document, kind, upper)) return found;
  }
  return {};
}

}  // namespace

QString strFetchPrompt(const ScriptModel& model, ServerFiles& files, const QString& strPromptName,
                       QString* strPromptText, QString* strReadableName, bool bGetText) {
  const ProcedureName where = mainWindowProcedure(QStringLiteral("strFetchPrompt"));
  if (!bLookedUp(strPromptName)) return QString();
  const pugi::xml_node prompt =
      findInOrder({&model.xmlDocPhrase, &model.xmlDocCommonPhrase}, NamedElement::Prompt, strPromptName);
  if (!prompt) return QString();

  QString result;
  runStep(where, [&] {
    const QString name = requiredAttribute(prompt, "name");
    if (strReadableName) *strReadableName = name;
  });
  runStep(where, [&] { result = requiredAttribute(prompt, "wavefile"); });
  runStep(where, [&] {
    // When bGetText is false the wording is never fetched and strPromptText is set to "".
    const QString text = bGetText ? strFetchPromptWording(files, requiredAttribute(prompt, "wavefile")) : QString();
    if (strPromptText) *strPromptText = text;
  });
  return result;
}

QString strFetchMacro(const ScriptModel& model, const QString& strMacroName) {
  if (!bLookedUp(strMacroName)) return QString();
  const pugi::xml_node macro = findInOrder({&model.xmlDocScript, &model.xmlDocPhrase, &model.xmlDocCommonPhrase},
                                           NamedElement::Macro, strMacroName);
  if (!macro) return QString();
  // Tab characters are stripped from the element's text, so "a\tb" comes back as "ab".
  return elementText(macro).remove(u'\t');
}

}  // namespace vxa
