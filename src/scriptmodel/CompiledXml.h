#pragma once
// The compiled XML that the server's compiler writes for a conversation
// script or a phrase server: reading it into a document, walking its
// elements and finding an element by its name. A name only ever enters a
// query as the value of an XPath variable, so no name can change what the
// query asks.
#include <QString>
#include <pugixml.hpp>

#include <optional>

class QFile;

namespace vxa {

// Reads a compiled file (UTF-8), prepares it with stripBadStuffFromXML and
// parses it into the document. A file that is missing, too short or not
// well-formed leaves the document empty and gives false.
bool bLoadCompiledXml(pugi::xml_document& document, const QString& strPath);
// The same for text already read.
bool bParseCompiledXml(pugi::xml_document& document, const QString& strText);

// The parse options of compiled files; declarations are kept so that a
// misplaced one can be refused.
inline constexpr unsigned kCompiledParseOptions = pugi::parse_default | pugi::parse_declaration;

// A compiled file's bytes read into one buffer and prepared there with
// stripBadStuffFromXMLInPlace, allocated as pugixml allocates so that a
// document can take the buffer over.
class PreparedXml {
public:
  PreparedXml(PreparedXml&& other) noexcept;
  PreparedXml& operator=(PreparedXml&&) = delete;
  ~PreparedXml();

  // std::nullopt when the file must take the decoding road instead (bytes
  // that are not well-formed UTF-8, a file that changed size while read);
  // an empty text when it is too short to be a compiled file.
  static std::optional<PreparedXml> read(QFile& file);

  char* data() { return buffer_; }
  size_t size() const { return size_; }
  // Hands the buffer over (to be freed with pugixml's deallocation function).
  char* release();

private:
  PreparedXml() = default;
  char* buffer_ = nullptr;
  size_t size_ = 0;
};

// Parses prepared text (a copy of it) into the document as bLoadCompiledXml
// does, a misplaced declaration refused.
bool bParsePreparedXml(pugi::xml_document& document, const char* text, size_t size);

// The element lookups by name. Each compares the name attribute with the
// whole name, exactly. The states of a script are looked up in its
// CompiledStates instead.
enum class NamedElement {
  Macro,   // Script/Macros/Macro
  Prompt,  // Script/Prompts/Prompt
  Phrase,  // Script/Phrases/Phrase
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
