#include "SrgsXmlWriter.h"

#include "AbnfSource.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace abnf2xml {
namespace {

using Kind = Expansion::Kind;

// Writes the document's text as it goes, without building a tree of it:
// the text is the only copy of the document held. An element's attributes
// follow its opening at once, before any of its content. Elements holding
// only elements are laid out one child a line; once an element holds text,
// the rest of it stays on the line, so no blank is added to its words.
//
// A text and an attribute value are bound in length, and the one that
// runs past the bound is refused at the place in the grammar it comes from.
class XmlText {
public:
  XmlText(std::string& out, size_t maxTextBytes) : out_(out), maxTextBytes_(maxTextBytes) {}

  void open(const char* name, Position at) {
    if (static_cast<int>(open_.size()) >= kMaxXmlDepth) throw AbnfError(at, tooDeepMessage());
    if (!open_.empty()) {
      Open& parent = open_.back();
      endStartTag(parent);
      parent.holdsElements = true;
      if (!parent.holdsText) newLine(open_.size());
    }
    out_ += '<';
    out_ += name;
    open_.push_back({name, at});
  }

  // An attribute of the element last opened, refused at its place (or at
  // the element's) when its value runs past the bound.
  void attribute(const char* name, const std::string& value, std::optional<Position> at = {}) {
    out_ += ' ';
    out_ += name;
    out_ += "=\"";
    const size_t start = out_.size();
    escaped(value, true);
    if (out_.size() - start > maxTextBytes_)
      throw AbnfError(at.value_or(open_.back().at),
                      tooLongMessage(std::string("the value of ") + name + "=\"...\"", maxTextBytes_));
    out_ += '"';
  }

  // Text of the element last opened. What XML readers take as one text runs
  // from one piece of markup to the next, however many calls write it.
  void text(const std::string& value, Position at, const char* what) {
    Open& element = open_.back();
    endStartTag(element);
    element.holdsText = true;
    escaped(value, false);
    if (out_.size() - textStart_ > maxTextBytes_) throw AbnfError(at, tooLongMessage(what, maxTextBytes_));
  }

  void close() {
    const Open element = open_.back();
    open_.pop_back();
    if (!element.startTagEnded) {
      out_ += "/>";
      textStart_ = out_.size();
      return;
    }
    if (element.holdsElements && !element.holdsText) newLine(open_.size());
    out_ += "</";
    out_ += element.name;
    out_ += '>';
    textStart_ = out_.size();
  }

private:
  struct Open {
    const char* name;
    Position at;
    bool startTagEnded = false;
    bool holdsText = false;
    bool holdsElements = false;
  };

  void endStartTag(Open& element) {
    if (element.startTagEnded) return;
    out_ += '>';
    element.startTagEnded = true;
    textStart_ = out_.size();
  }

  // Indentation stops growing at kMaxIndentedLevels: a deep expansion
  // around many small ones would otherwise write far more blanks than the
  // grammar holds characters (the depth times every line).
  void newLine(size_t depth) {
    out_ += '\n';
    out_.append(2 * std::min(depth, kMaxIndentedLevels), ' ');
  }

  // In an attribute, line ends and tabs are written as references, which
  // keeps them from being read back as blanks.
  void escaped(const std::string& value, bool inAttribute) {
    for (const char c : value) {
      switch (c) {
        case '&': out_ += "&amp;"; break;
        case '<': out_ += "&lt;"; break;
        case '>': out_ += "&gt;"; break;
        case '"': out_ += inAttribute ? "&quot;" : "\""; break;
        case '\t': out_ += inAttribute ? "&#9;" : "\t"; break;
        case '\n': out_ += inAttribute ? "&#10;" : "\n"; break;
        case '\r': out_ += inAttribute ? "&#13;" : "\r"; break;
        default: out_ += c;
      }
    }
  }

  std::string& out_;
  const size_t maxTextBytes_;
  // Where the text since the last piece of markup starts.
  size_t textStart_ = 0;
  std::vector<Open> open_;
};

// An element open for the life of the object.
class Element {
public:
  Element(XmlText& out, const char* name, Position at) : out_(out) { out_.open(name, at); }
  ~Element() { out_.close(); }
  Element(const Element&) = delete;
  Element& operator=(const Element&) = delete;

  void attribute(const char* name, const std::string& value, std::optional<Position> at = {}) {
    out_.attribute(name, value, at);
  }
  void attributeIfGiven(const char* name, const std::string& value, std::optional<Position> at = {}) {
    if (!value.empty()) out_.attribute(name, value, at);
  }

private:
  XmlText& out_;
};

class Writer {
public:
  explicit Writer(XmlText& out) : out_(out) {}

  // Every element of a sequence, in order. Plain tokens next to each other
  // share one text, so the blanks between them survive; a blank also
  // parts words from an element beside them, as in the source.
  // The words are written as they come, so the one that takes the text
  // past its bound is the one refused.
  void sequence(const Expansion& seq) {
    static const char* const kWords = "the words of the sequence up to here";
    bool afterWord = false;
    bool afterElement = false;
    for (const Expansion& element : seq.children) {
      if (isPlainToken(element)) {
        if (afterWord || afterElement) out_.text(" ", element.at, kWords);
        out_.text(element.text, element.at, kWords);
        afterWord = true;
        continue;
      }
      if (afterWord) out_.text(" ", element.at, kWords);
      afterWord = false;
      sequenceElement(element);
      afterElement = true;
    }
  }

  // Alternatives: a one-of of weighted items, or a lone sequence inline.
  void alternatives(const Expansion& alts, const std::string& language = {}) {
    if (alts.children.size() == 1 && alts.children.front().weight().empty() && language.empty()) {
      sequence(alts.children.front());
      return;
    }
    Element oneOf(out_, "one-of", alts.at);
    oneOf.attributeIfGiven("xml:lang", language);
    for (const Expansion& alternative : alts.children) {
      Element item(out_, "item", alternative.at);
      item.attributeIfGiven("weight", alternative.weight());
      sequence(alternative);
    }
  }

private:
  // A token with blanks inside needs a token element to stay one token.
  static bool isWord(const Expansion& e) {
    return e.kind == Kind::Token && e.language().empty() && e.text.find(' ') == std::string::npos;
  }
  static bool isPlainToken(const Expansion& e) { return isWord(e) && e.repeat().empty(); }

  void sequenceElement(const Expansion& e) {
    if (e.repeat().empty()) {
      bare(e);
      return;
    }
    Element item(out_, "item", e.at);
    item.attribute("repeat", e.repeat());
    item.attributeIfGiven("repeat-prob", e.repeatProb());
    // A repeated group is that item itself; anything else goes inside it.
    if (e.kind == Kind::Group) {
      item.attributeIfGiven("xml:lang", e.language());
      if (!e.children.empty()) alternatives(e.children.front());
    } else {
      bare(e);
    }
  }

  // A reference in a language of its own is an item in that language.
  void reference(const Expansion& e, const char* attribute, const std::string& value) {
    std::optional<Element> inLanguage;
    if (!e.language().empty()) {
      inLanguage.emplace(out_, "item", e.at);
      inLanguage->attribute("xml:lang", e.language());
    }
    Element ref(out_, "ruleref", e.at);
    ref.attribute(attribute, value);
    ref.attributeIfGiven("type", e.mediaType());
  }

  void bare(const Expansion& e) {
    switch (e.kind) {
      case Kind::Token: {
        if (isWord(e)) {
          out_.text(e.text, e.at, "the token");
          return;
        }
        Element token(out_, "token", e.at);
        token.attributeIfGiven("xml:lang", e.language());
        out_.text(e.text, e.at, "the token");
        return;
      }
      case Kind::RuleRef:
        reference(e, "uri", "#" + e.text);
        return;
      case Kind::ExternalRef:
        reference(e, "uri", e.text);
        return;
      case Kind::SpecialRef:
        reference(e, "special", e.text);
        return;
      case Kind::Tag: {
        Element tag(out_, "tag", e.at);
        out_.text(e.text, e.at, "the tag");
        return;
      }
      case Kind::Group:
        group(e);
        return;
      case Kind::Optional: {
        Element item(out_, "item", e.at);
        item.attribute("repeat", "0-1");
        item.attributeIfGiven("xml:lang", e.language());
        alternatives(e.children.front());
        return;
      }
      case Kind::Alternatives:
        alternatives(e);
        return;
      case Kind::Sequence:
        sequence(e);
        return;
    }
  }

  // "(a | b)" is the one-of itself; "(a b)" and "()" an item.
  void group(const Expansion& e) {
    if (!e.children.empty() && e.children.front().children.size() > 1) {
      alternatives(e.children.front(), e.language());
      return;
    }
    Element item(out_, "item", e.at);
    item.attributeIfGiven("xml:lang", e.language());
    if (!e.children.empty()) alternatives(e.children.front());
  }

  XmlText& out_;
};

void header(Element& root, XmlText& out, const Grammar& grammar) {
  root.attribute("xmlns", kSrgsNamespace);
  root.attribute("version", "1.0");
  root.attributeIfGiven("xml:lang", grammar.language, grammar.languageAt);
  root.attributeIfGiven("mode", grammar.mode);
  root.attributeIfGiven("root", grammar.root, grammar.rootAt);
  root.attributeIfGiven("tag-format", grammar.tagFormat, grammar.tagFormatAt);
  root.attributeIfGiven("xml:base", grammar.base, grammar.baseAt);
  for (const HeaderEntry& entry : grammar.header) {
    switch (entry.kind) {
      case HeaderEntry::Kind::Lexicon: {
        Element lexicon(out, "lexicon", entry.at);
        lexicon.attribute("uri", entry.name);
        lexicon.attributeIfGiven("type", entry.content);
        break;
      }
      case HeaderEntry::Kind::Meta:
      case HeaderEntry::Kind::HttpEquiv: {
        Element meta(out, "meta", entry.at);
        meta.attribute(entry.kind == HeaderEntry::Kind::Meta ? "name" : "http-equiv", entry.name);
        meta.attribute("content", entry.content);
        break;
      }
      case HeaderEntry::Kind::Tag: {
        Element tag(out, "tag", entry.at);
        out.text(entry.name, entry.at, "the tag");
        break;
      }
    }
  }
}

}  // namespace

std::string tooDeepMessage() {
  return "the expansion is nested more than " + std::to_string(kMaxXmlDepth) +
         " levels deep in its XML form, deeper than XML readers accept";
}

std::string tooLongMessage(const std::string& what, size_t maxTextBytes) {
  return what + " would be written as more than " + std::to_string(maxTextBytes) +
         " bytes in one piece, more than XML readers accept";
}

std::string writeSrgsXml(Grammar grammar, size_t maxTextBytes) {
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  XmlText xml(out, maxTextBytes);
  {
    Element root(xml, "grammar", {});
    header(root, xml, grammar);
    Writer writer(xml);
    for (Rule& rule : grammar.rules) {
      {
        Element node(xml, "rule", rule.at);
        node.attribute("id", rule.name);
        node.attribute("scope", rule.scope == Rule::Scope::Public ? "public" : "private");
        for (const Example& example : rule.examples) {
          Element phrase(xml, "example", example.at);
          xml.text(example.text, example.at, "an example of the rule");
        }
        writer.alternatives(rule.expansion);
      }
      rule.expansion = Expansion();
    }
  }
  out += '\n';
  return out;
}

}  // namespace abnf2xml
