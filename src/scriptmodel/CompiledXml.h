#pragma once
// The compiled XML that the server's compiler writes for a conversation
// script or a phrase server: reading it into a document, walking its
// elements and finding an element by its name. A name only ever enters a
// query as the value of an XPath variable, so no name can change what the
// query asks.
#include <QString>
#include <pugixml.hpp>

namespace vxa {

// Reads a compiled file (UTF-8), prepares it with stripBadStuffFromXML and
// parses it into the document. A file that is missing, too short or not
// well-formed leaves the document empty and gives false.
bool bLoadCompiledXml(pugi::xml_document& document, const QString& strPath);
// The same for text already read.
bool bParseCompiledXml(pugi::xml_document& document, const QString& strText);

// The element lookups by name. Each compares the name attribute with the
// whole name, exactly.
enum class NamedElement {
  State,             // Script/States/State
  StateTransitions,  // Script/States/State/Transitions
  Macro,             // Script/Macros/Macro
  Prompt,            // Script/Prompts/Prompt
  Phrase,            // Script/Phrases/Phrase
};
pugi::xml_node findNamedElement(const pugi::xml_document& document, NamedElement kind, const QString& strName);

// The first element of that name in document order; the walks of the
// compiled documents go on from it through its following siblings.
pugi::xml_node firstElementNamed(const pugi::xml_document& document, const char* name);

// An attribute's text; throws vxa::RuntimeError 94 "Invalid use of Null"
// when the element lacks it, as reading a missing attribute always did.
QString requiredAttribute(const pugi::xml_node& element, const char* name);
// An attribute's text, "" when missing.
QString optionalAttribute(const pugi::xml_node& element, const char* name);
// The text of an element and its descendants.
QString elementText(const pugi::xml_node& element);

// A number read from text: its leading numeric part after blanks, an
// optional sign and digits; 0 for an empty or non-numeric text.
long long leadingNumber(const QString& strText);
// The same for an attribute's value, read where it stands in the document.
long long attributeNumber(const pugi::xml_attribute& attribute);

}  // namespace vxa
