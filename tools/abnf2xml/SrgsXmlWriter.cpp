#include "SrgsXmlWriter.h"

#include <pugixml.hpp>

namespace abnf2xml {
namespace {

using Kind = Expansion::Kind;

void setIfGiven(pugi::xml_node node, const char* attribute, const std::string& value) {
  if (!value.empty()) node.append_attribute(attribute) = value.c_str();
}

// The saved document straight into one string (a string stream would copy
// it over and over while it grows).
class StringSink : public pugi::xml_writer {
public:
  explicit StringSink(std::string& out) : out_(out) {}
  void write(const void* data, size_t size) override { out_.append(static_cast<const char*>(data), size); }

private:
  std::string& out_;
};

class Writer {
public:
  // Every element of a sequence, in order. Plain tokens next to each other
  // share one text node, so the blanks between them survive.
  void sequence(const Expansion& seq, pugi::xml_node parent) {
    std::string words;
    auto flushWords = [&] {
      if (words.empty()) return;
      parent.append_child(pugi::node_pcdata).set_value(words.c_str());
      words.clear();
    };
    for (const Expansion& element : seq.children) {
      if (isPlainToken(element)) {
        if (!words.empty()) words += ' ';
        words += element.text;
        continue;
      }
      flushWords();
      sequenceElement(element, parent);
    }
    flushWords();
  }

  // Alternatives: a one-of of weighted items, or a lone sequence inline.
  void alternatives(const Expansion& alts, pugi::xml_node parent, const std::string& language = {}) {
    if (alts.children.size() == 1 && alts.children.front().weight.empty() && language.empty()) {
      sequence(alts.children.front(), parent);
      return;
    }
    pugi::xml_node oneOf = parent.append_child("one-of");
    setIfGiven(oneOf, "xml:lang", language);
    for (const Expansion& alternative : alts.children) {
      pugi::xml_node item = oneOf.append_child("item");
      setIfGiven(item, "weight", alternative.weight);
      sequence(alternative, item);
    }
  }

private:
  // A token with blanks inside needs a token element to stay one token.
  static bool isWord(const Expansion& e) {
    return e.kind == Kind::Token && e.language.empty() && e.text.find(' ') == std::string::npos;
  }
  static bool isPlainToken(const Expansion& e) { return isWord(e) && e.repeat.empty(); }

  // A reference in a language of its own is an item in that language.
  static pugi::xml_node refParent(const Expansion& e, pugi::xml_node parent) {
    if (e.language.empty()) return parent;
    pugi::xml_node item = parent.append_child("item");
    item.append_attribute("xml:lang") = e.language.c_str();
    return item;
  }

  void sequenceElement(const Expansion& e, pugi::xml_node parent) {
    if (e.repeat.empty()) {
      bare(e, parent);
      return;
    }
    pugi::xml_node item = parent.append_child("item");
    item.append_attribute("repeat") = e.repeat.c_str();
    setIfGiven(item, "repeat-prob", e.repeatProb);
    // A repeated group is that item itself; anything else goes inside it.
    if (e.kind == Kind::Group) {
      setIfGiven(item, "xml:lang", e.language);
      if (!e.children.empty()) alternatives(e.children.front(), item);
    } else {
      bare(e, item);
    }
  }

  void bare(const Expansion& e, pugi::xml_node parent) {
    switch (e.kind) {
      case Kind::Token: {
        if (isWord(e)) {
          parent.append_child(pugi::node_pcdata).set_value(e.text.c_str());
          return;
        }
        pugi::xml_node token = parent.append_child("token");
        setIfGiven(token, "xml:lang", e.language);
        token.text().set(e.text.c_str());
        return;
      }
      case Kind::RuleRef:
        refParent(e, parent).append_child("ruleref").append_attribute("uri") = ("#" + e.text).c_str();
        return;
      case Kind::ExternalRef: {
        pugi::xml_node ref = refParent(e, parent).append_child("ruleref");
        ref.append_attribute("uri") = e.text.c_str();
        setIfGiven(ref, "type", e.mediaType);
        return;
      }
      case Kind::SpecialRef:
        refParent(e, parent).append_child("ruleref").append_attribute("special") = e.text.c_str();
        return;
      case Kind::Tag:
        parent.append_child("tag").text().set(e.text.c_str());
        return;
      case Kind::Group:
        group(e, parent);
        return;
      case Kind::Optional: {
        pugi::xml_node item = parent.append_child("item");
        item.append_attribute("repeat") = "0-1";
        setIfGiven(item, "xml:lang", e.language);
        alternatives(e.children.front(), item);
        return;
      }
      case Kind::Alternatives:
        alternatives(e, parent);
        return;
      case Kind::Sequence:
        sequence(e, parent);
        return;
    }
  }

  // "(a | b)" is the one-of itself; "(a b)" and "()" an item.
  void group(const Expansion& e, pugi::xml_node parent) {
    if (!e.children.empty() && e.children.front().children.size() > 1) {
      alternatives(e.children.front(), parent, e.language);
      return;
    }
    pugi::xml_node item = parent.append_child("item");
    setIfGiven(item, "xml:lang", e.language);
    if (!e.children.empty()) alternatives(e.children.front(), item);
  }
};

}  // namespace

std::string writeSrgsXml(const Grammar& grammar) {
  pugi::xml_document doc;
  pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "UTF-8";

  pugi::xml_node root = doc.append_child("grammar");
  root.append_attribute("xmlns") = kSrgsNamespace;
  root.append_attribute("version") = "1.0";
  setIfGiven(root, "xml:lang", grammar.language);
  setIfGiven(root, "mode", grammar.mode);
  setIfGiven(root, "root", grammar.root);
  setIfGiven(root, "tag-format", grammar.tagFormat);
  setIfGiven(root, "xml:base", grammar.base);

  for (const HeaderEntry& entry : grammar.header) {
    switch (entry.kind) {
      case HeaderEntry::Kind::Lexicon: {
        pugi::xml_node lexicon = root.append_child("lexicon");
        lexicon.append_attribute("uri") = entry.name.c_str();
        setIfGiven(lexicon, "type", entry.content);
        break;
      }
      case HeaderEntry::Kind::Meta:
      case HeaderEntry::Kind::HttpEquiv: {
        pugi::xml_node meta = root.append_child("meta");
        meta.append_attribute(entry.kind == HeaderEntry::Kind::Meta ? "name" : "http-equiv") = entry.name.c_str();
        meta.append_attribute("content") = entry.content.c_str();
        break;
      }
      case HeaderEntry::Kind::Tag:
        root.append_child("tag").text().set(entry.name.c_str());
        break;
    }
  }

  Writer writer;
  for (const Rule& rule : grammar.rules) {
    pugi::xml_node node = root.append_child("rule");
    node.append_attribute("id") = rule.name.c_str();
    node.append_attribute("scope") = rule.scope == Rule::Scope::Public ? "public" : "private";
    for (const std::string& example : rule.examples) node.append_child("example").text().set(example.c_str());
    writer.alternatives(rule.expansion, node);
  }

  std::string out;
  StringSink sink(out);
  doc.save(sink, "  ", pugi::format_indent, pugi::encoding_utf8);
  return out;
}

}  // namespace abnf2xml
