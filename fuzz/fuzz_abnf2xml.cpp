// The ABNF grammar converter on any bytes: it either gives a well-formed
// grammar document whose local references all name one of its rules and
// that the grammar schema accepts in what the converter decides (rule ids
// are XML names without '.', ':' or '-', meta names are name tokens, both
// of XML 1.0 fourth edition's characters, languages are language codes,
// repeat probabilities at most 1, no element deeper than XML readers accept,
// no text or attribute value longer than they accept, every URI a well-formed
// URI reference, no media type holding a blank or a character that would
// not show), or a fault placed on a line and column of the input with a
// one-line reason that names by code point what would not show (the error
// report the IDE reads is that one line).
//
// The bound of a text's length is far beyond what a fuzzer's inputs reach,
// so each input that converts is converted again under a bound of a few
// bytes: then it either converts within that bound or is refused for a text
// past it, at a place in the input. The seeds of long words, tags and
// values reach that bound.
#include "fuzzsupport.h"

#include "Abnf2Xml.h"
#include "AbnfSource.h"
#include "ReportText.h"
#include "SrgsXmlWriter.h"
#include "UriReference.h"
#include "XmlNames.h"

#include <cstring>
#include <pugixml.hpp>
#include <set>
#include <string>

namespace {

std::u32string characters(const char* utf8Text) { return abnf2xml::decodeSource(utf8Text); }

bool isRuleId(const char* value) {
  const std::u32string id = characters(value);
  if (id.empty() || !abnf2xml::isXmlNameStartChar(id[0])) return false;
  for (const char32_t c : id)
    if (!abnf2xml::isXmlNameChar(c) || c == U'.' || c == U':' || c == U'-') return false;
  return true;
}

bool isNameToken(const char* value) {
  const std::u32string name = characters(value);
  return !name.empty() && abnf2xml::firstNonNameChar(name) == 0;
}

// [a-zA-Z]{1,8}(-[a-zA-Z0-9]{1,8})*
bool isLanguage(const std::string& code) {
  size_t run = 0;
  for (size_t i = 0; i <= code.size(); ++i) {
    if (i == code.size() || code[i] == '-') {
      if (run == 0 || run > 8) return false;
      run = 0;
      continue;
    }
    const char c = code[i];
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    const bool first = code.find('-') > i;
    if (!letter && (first || !(c >= '0' && c <= '9'))) return false;
    ++run;
  }
  return true;
}

// The schema's maxInclusive 1.0, judged on the digits as written:
// leading zeros, then nothing, a fraction, or 1 with only zeros after it.
bool isProbability(const std::string& text) {
  const size_t start = text.find_first_not_of('0');
  if (start == std::string::npos || text[start] == '.') return true;
  if (text[start] != '1') return false;
  const std::string rest = text.substr(start + 1);
  return rest.empty() || (rest[0] == '.' && rest.find_first_not_of('0', 1) == std::string::npos);
}

// The bound under which inputs that convert are converted again: a few
// bytes above the longest value every document holds, its namespace.
constexpr size_t kSmallTextBytes = 40;

void checkNodes(const pugi::xml_node& node, int depth, size_t maxTextBytes) {
  for (pugi::xml_node child : node.children()) {
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
      VXA_FUZZ_CHECK(std::strlen(child.value()) <= maxTextBytes);
    if (child.type() != pugi::node_element) continue;
    VXA_FUZZ_CHECK(depth + 1 <= abnf2xml::kMaxXmlDepth);
    for (pugi::xml_attribute a : child.attributes()) VXA_FUZZ_CHECK(std::strlen(a.value()) <= maxTextBytes);
    if (const pugi::xml_attribute lang = child.attribute("xml:lang")) VXA_FUZZ_CHECK(isLanguage(lang.value()));
    if (const pugi::xml_attribute prob = child.attribute("repeat-prob")) VXA_FUZZ_CHECK(isProbability(prob.value()));
    checkNodes(child, depth + 1, maxTextBytes);
  }
}

void checkDocument(const std::string& xml, size_t maxTextBytes) {
  pugi::xml_document doc;
  VXA_FUZZ_CHECK(doc.load_buffer(xml.data(), xml.size()));
  const pugi::xml_node grammar = doc.child("grammar");
  VXA_FUZZ_CHECK(grammar);
  checkNodes(doc, 0, maxTextBytes);
  for (pugi::xml_node meta : grammar.children("meta"))
    VXA_FUZZ_CHECK(isNameToken(meta.attribute("name") ? meta.attribute("name").value()
                                                       : meta.attribute("http-equiv").value()));
  std::set<std::string> rules;
  for (pugi::xml_node rule : grammar.children("rule")) {
    VXA_FUZZ_CHECK(isRuleId(rule.attribute("id").value()));
    VXA_FUZZ_CHECK(rules.insert(rule.attribute("id").value()).second);
  }
  for (const pugi::xpath_node& ref : doc.select_nodes("//ruleref[starts-with(@uri, '#')]"))
    VXA_FUZZ_CHECK(rules.count(ref.node().attribute("uri").value() + 1));
  if (const pugi::xml_attribute root = grammar.attribute("root")) VXA_FUZZ_CHECK(rules.count(root.value()));
  // Every attribute the schema takes as a URI: what the header declares,
  // the lexicons and the references, local ones too.
  for (const char* uri : {"/grammar/@xml:base", "/grammar/@tag-format", "/grammar/lexicon/@uri", "//ruleref/@uri"})
    for (const pugi::xpath_node& found : doc.select_nodes(uri))
      VXA_FUZZ_CHECK(!abnf2xml::uriReferenceFault(characters(found.attribute().value())));
  for (const pugi::xpath_node& type : doc.select_nodes("//@type"))
    for (const char32_t c : characters(type.attribute().value()))
      VXA_FUZZ_CHECK(c != U' ' && !abnf2xml::doesNotShow(c));
}

void checkFault(const abnf2xml::Conversion& result, size_t size) {
  VXA_FUZZ_CHECK(result.at.line >= 1 && result.at.column >= 1);
  VXA_FUZZ_CHECK(static_cast<size_t>(result.at.line) <= size + 1 && static_cast<size_t>(result.at.column) <= size + 1);
  VXA_FUZZ_CHECK(!result.message.empty());
  VXA_FUZZ_CHECK(result.message.find_first_of("\r\n") == std::string::npos);
  VXA_FUZZ_CHECK(abnf2xml::readableInReport(result.message) == result.message);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const abnf2xml::Conversion result = abnf2xml::convertAbnf(bytes);
  if (!result.ok) {
    checkFault(result, size);
    return 0;
  }
  checkDocument(result.xml, abnf2xml::kMaxXmlTextBytes);
  // Only the bound differs, so only a text past it is refused.
  const abnf2xml::Conversion bounded = abnf2xml::convertAbnf(bytes, kSmallTextBytes);
  if (bounded.ok) {
    checkDocument(bounded.xml, kSmallTextBytes);
    VXA_FUZZ_CHECK(bounded.xml == result.xml);
  } else {
    checkFault(bounded, size);
    const std::string what = bounded.message.substr(0, bounded.message.find(" would"));
    VXA_FUZZ_CHECK(bounded.message == abnf2xml::tooLongMessage(what, kSmallTextBytes));
  }
  return 0;
}
