// The ABNF grammar converter on any bytes: it either gives a well-formed
// grammar document whose local references all name one of its rules, or a
// fault placed on a line and column of the input with a one-line reason
// (the error report the IDE reads is that one line).
#include "fuzzsupport.h"

#include "Abnf2Xml.h"

#include <pugixml.hpp>
#include <set>
#include <string>

namespace {

void checkDocument(const std::string& xml) {
  pugi::xml_document doc;
  VXA_FUZZ_CHECK(doc.load_buffer(xml.data(), xml.size()));
  const pugi::xml_node grammar = doc.child("grammar");
  VXA_FUZZ_CHECK(grammar);
  std::set<std::string> rules;
  for (pugi::xml_node rule : grammar.children("rule")) VXA_FUZZ_CHECK(rules.insert(rule.attribute("id").value()).second);
  for (const pugi::xpath_node& ref : doc.select_nodes("//ruleref[starts-with(@uri, '#')]"))
    VXA_FUZZ_CHECK(rules.count(ref.node().attribute("uri").value() + 1));
  if (const pugi::xml_attribute root = grammar.attribute("root")) VXA_FUZZ_CHECK(rules.count(root.value()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const abnf2xml::Conversion result = abnf2xml::convertAbnf(bytes);
  if (result.ok) {
    checkDocument(result.xml);
    return 0;
  }
  VXA_FUZZ_CHECK(result.at.line >= 1 && result.at.column >= 1);
  VXA_FUZZ_CHECK(static_cast<size_t>(result.at.line) <= size + 1 && static_cast<size_t>(result.at.column) <= size + 1);
  VXA_FUZZ_CHECK(!result.message.empty());
  VXA_FUZZ_CHECK(result.message.find_first_of("\r\n") == std::string::npos);
  return 0;
}
