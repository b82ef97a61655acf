#include "scriptmodel/CompiledXml.h"

#include "platform/errorstep.h"
#include "shell/Module1Helpers.h"

#include <QFile>
#include <array>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <utility>

namespace vxa {
namespace {

constexpr const char* kNameVariable = "name";

// One compiled query per lookup, each with its own variable for the name.
// Compiled documents are read on the user-interface thread only; thread_local
// keeps a stray caller on another thread from sharing the variable.
struct NamedQuery {
  explicit NamedQuery(const char* expression) {
    variables.add(kNameVariable, pugi::xpath_type_string);
    query = std::make_unique<pugi::xpath_query>(expression, &variables);
  }
  pugi::xpath_variable_set variables;
  std::unique_ptr<pugi::xpath_query> query;
};

NamedQuery& queryFor(NamedElement kind) {
  thread_local std::array<NamedQuery, 3> queries{
      NamedQuery("Script/Macros/Macro[@name = $name]"),
      NamedQuery("Script/Prompts/Prompt[@name = $name]"),
      NamedQuery("Script/Phrases/Phrase[@name = $name]"),
  };
  return queries[static_cast<size_t>(kind)];
}

// An XML declaration may only open a document. The one put in front is the
// first child; any other is a declaration that stripBadStuffFromXML did not
// neutralise, and such a document is not well-formed.
bool onlyLeadingDeclaration(const pugi::xml_document& document) {
  bool first = true;
  for (const pugi::xml_node& node : document.children()) {
    if (node.type() == pugi::node_declaration && !first) return false;
    first = false;
  }
  return true;
}

bool accepted(pugi::xml_document& document, const pugi::xml_parse_result& result) {
  if (!result || !onlyLeadingDeclaration(document)) {
    document.reset();
    return false;
  }
  return true;
}

// A compiled file is large (megabytes for a big conversation): it is read
// straight into a buffer that the document takes over, prepared there and
// parsed in place, so the text is neither decoded nor copied. Gives
// std::nullopt when the file must take the decoding road instead.
std::optional<bool> loadInPlace(pugi::xml_document& document, QFile& file) {
  std::optional<PreparedXml> prepared = PreparedXml::read(file);
  if (!prepared) return std::nullopt;
  if (prepared->size() == 0) return false;
  // The document owns the buffer from here on, also when the parse fails.
  const size_t size = prepared->size();
  return accepted(document, document.load_buffer_inplace_own(prepared->release(), size, kCompiledParseOptions,
                                                             pugi::encoding_utf8));
}

}  // namespace

PreparedXml::PreparedXml(PreparedXml&& other) noexcept
    : buffer_(std::exchange(other.buffer_, nullptr)), size_(std::exchange(other.size_, 0)) {}

PreparedXml::~PreparedXml() {
  if (buffer_) pugi::get_memory_deallocation_function()(buffer_);
}

char* PreparedXml::release() {
  size_ = 0;
  return std::exchange(buffer_, nullptr);
}

std::optional<PreparedXml> PreparedXml::read(QFile& file) {
  const qint64 size = file.size();
  if (file.isSequential() || size <= 0 || size > qint64(std::numeric_limits<qsizetype>::max()) - kStripXmlHeadroom)
    return std::nullopt;
  PreparedXml prepared;
  prepared.buffer_ = static_cast<char*>(pugi::get_memory_allocation_function()(size_t(kStripXmlHeadroom + size)));
  if (!prepared.buffer_) return std::nullopt;
  char* const text = prepared.buffer_ + kStripXmlHeadroom;
  qint64 got = 0;
  while (got < size) {
    const qint64 n = file.read(text + got, size - got);
    if (n <= 0) break;
    got += n;
  }
  char beyond = 0;
  const qsizetype length =
      got == size && file.read(&beyond, 1) == 0 ? stripBadStuffFromXMLInPlace(prepared.buffer_, qsizetype(size)) : -1;
  if (length < 0) return std::nullopt;
  prepared.size_ = size_t(length);
  return prepared;
}

bool bParsePreparedXml(pugi::xml_document& document, const char* text, size_t size) {
  return accepted(document, document.load_buffer(text, size, kCompiledParseOptions, pugi::encoding_utf8));
}

bool bParseCompiledXml(pugi::xml_document& document, const QString& strText) {
  document.reset();
  const QString prepared = stripBadStuffFromXML(strText);
  if (prepared.isEmpty()) return false;
  const QByteArray bytes = prepared.toUtf8();
  return bParsePreparedXml(document, bytes.constData(), size_t(bytes.size()));
}

bool bLoadCompiledXml(pugi::xml_document& document, const QString& strPath) {
  document.reset();
  QFile file(strPath);
  if (!file.open(QIODevice::ReadOnly)) return false;
  if (const std::optional<bool> loaded = loadInPlace(document, file)) return *loaded;
  if (!file.seek(0)) return false;
  return bParseCompiledXml(document, QString::fromUtf8(file.readAll()));
}

pugi::xml_node findNamedElement(const pugi::xml_document& document, NamedElement kind, const QString& strName) {
  NamedQuery& named = queryFor(kind);
  named.variables.set(kNameVariable, strName.toUtf8().constData());
  return named.query->evaluate_node(document).node();
}

pugi::xml_node firstElementNamed(const pugi::xml_document& document, const char* name) {
  return document.find_node([name](const pugi::xml_node& node) {
    return node.type() == pugi::node_element && std::strcmp(node.name(), name) == 0;
  });
}

QString requiredAttribute(const pugi::xml_node& element, const char* name) {
  const pugi::xml_attribute attribute = element.attribute(name);
  if (!attribute) throw RuntimeError(errnum::kInvalidUseOfNull);
  return QString::fromUtf8(attribute.value());
}

QString optionalAttribute(const pugi::xml_node& element, const char* name) {
  return QString::fromUtf8(element.attribute(name).value());
}

QString elementText(const pugi::xml_node& element) {
  std::string text;
  for (pugi::xml_node node = element.first_child(); node;) {
    if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) text += node.value();
    if (node.first_child()) {
      node = node.first_child();
      continue;
    }
    while (node && node != element && !node.next_sibling()) node = node.parent();
    if (!node || node == element) break;
    node = node.next_sibling();
  }
  return QString::fromStdString(text);
}

namespace {

template <typename Unit>
long long leadingNumberOf(const Unit* p, const Unit* end) {
  while (p != end && *p == Unit(' ')) ++p;
  bool negative = false;
  if (p != end && (*p == Unit('-') || *p == Unit('+'))) negative = *p++ == Unit('-');
  long long value = 0;
  for (; p != end && *p >= Unit('0') && *p <= Unit('9'); ++p) {
    if (value > 1'000'000'000'000'000LL) break;  // far beyond any line number
    value = value * 10 + (*p - Unit('0'));
  }
  return negative ? -value : value;
}

}  // namespace

long long leadingNumber(const QString& strText) {
  const QStringView text(strText);
  return leadingNumberOf(text.utf16(), text.utf16() + text.size());
}

long long attributeNumber(const pugi::xml_attribute& attribute) {
  const char* value = attribute.value();
  return leadingNumberOf(value, value + std::strlen(value));
}

}  // namespace vxa
