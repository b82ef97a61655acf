#include "scriptmodel/CompiledXml.h"

#include "platform/errorstep.h"
#include "shell/Module1Helpers.h"

#include <QFile>
#include <array>
#include <cstring>
#include <memory>

namespace vxa {
namespace {

constexpr const char* kNameVariable = "name";

// One compiled query per lookup, each with its own variable for the name.
// The documents are used on the user-interface thread only; thread_local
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
  thread_local std::array<NamedQuery, 5> queries{
      NamedQuery("Script/States/State[@name = $name]"),
      NamedQuery("Script/States/State[@name = $name]/Transitions"),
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

}  // namespace

bool bParseCompiledXml(pugi::xml_document& document, const QString& strText) {
  document.reset();
  const QString prepared = stripBadStuffFromXML(strText);
  if (prepared.isEmpty()) return false;
  const QByteArray bytes = prepared.toUtf8();
  const pugi::xml_parse_result result = document.load_buffer(
      bytes.constData(), size_t(bytes.size()), pugi::parse_default | pugi::parse_declaration, pugi::encoding_utf8);
  if (!result || !onlyLeadingDeclaration(document)) {
    document.reset();
    return false;
  }
  return true;
}

bool bLoadCompiledXml(pugi::xml_document& document, const QString& strPath) {
  QFile file(strPath);
  if (!file.open(QIODevice::ReadOnly)) {
    document.reset();
    return false;
  }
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
  if (!attribute) throw RuntimeError(94, QStringLiteral("Invalid use of Null"));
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

long long leadingNumber(const QString& strText) {
  qsizetype i = 0;
  while (i < strText.size() && strText[i] == u' ') ++i;
  bool negative = false;
  if (i < strText.size() && (strText[i] == u'-' || strText[i] == u'+')) negative = strText[i++] == u'-';
  long long value = 0;
  for (; i < strText.size() && strText[i] >= u'0' && strText[i] <= u'9'; ++i) {
    if (value > 1'000'000'000'000'000LL) break;  // far beyond any line number
    value = value * 10 + (strText[i].unicode() - u'0');
  }
  return negative ? -value : value;
}

}  // namespace vxa
