#include "AbnfParser.h"

#include "AbnfSource.h"
#include "ReportText.h"
#include "SrgsXmlWriter.h"
#include "UriReference.h"
#include "XmlNames.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

namespace abnf2xml {
namespace {

bool isBlank(char32_t c) { return c == U' ' || c == U'\t' || c == U'\r' || c == U'\n' || c == U'\f' || c == U'\v'; }
bool isDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
bool isAsciiLetter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }

// Characters that end an unquoted token: blanks and the characters the
// form gives a meaning of their own.
bool isTokenChar(char32_t c) {
  if (c == U'\0' || isBlank(c)) return false;
  for (char32_t reserved : U";=|/()[]{}<>!$\"")
    if (c == reserved) return false;
  return true;
}

// What is read as a rule name: ASCII name characters, '.', ':' and '-', and
// every character past ASCII, so that a name holding one the XML form cannot
// hold is refused whole rather than cut short.
bool isNameStart(char32_t c) { return isAsciiLetter(c) || c == U'_' || c >= 0x80; }
bool isNameChar(char32_t c) {
  return isNameStart(c) || isDigit(c) || c == U'.' || c == U':' || c == U'-';
}

// RFC 5646 in its simple shape: a primary tag, then subtags.
bool isLanguageCode(const std::string& code) {
  size_t run = 0;
  bool first = true;
  for (size_t i = 0; i <= code.size(); ++i) {
    if (i == code.size() || code[i] == '-') {
      if (run == 0 || run > 8) return false;
      run = 0;
      first = false;
      continue;
    }
    const char c = code[i];
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!letter && !(!first && c >= '0' && c <= '9')) return false;
    ++run;
  }
  return true;
}

// Whether a number written as digits with at most one '.' is 1 or less.
// Judged on its digits, as the schema judges the written number: read as
// a double, 1.0000000000000001 would round to 1 and pass.
bool isAtMostOne(const std::string& number) {
  const size_t point = std::min(number.find('.'), number.size());
  const size_t firstSignificant = number.find_first_not_of('0');
  if (firstSignificant >= point) return true;  // no whole part: below 1
  if (point - firstSignificant > 1 || number[firstSignificant] != '1') return false;
  return number.find_first_not_of('0', point + 1) == std::string::npos;
}

// The text without blanks at either end and with each run of blanks inside
// as one space, as a token's words are compared.
std::string normalisedBlanks(const std::u32string& text) {
  std::u32string out;
  for (char32_t c : text) {
    if (!isBlank(c)) {
      out += c;
    } else if (!out.empty() && out.back() != U' ') {
      out += U' ';
    }
  }
  if (!out.empty() && out.back() == U' ') out.pop_back();
  return utf8(out);
}

const std::set<std::string>& declarationKeywords() {
  static const std::set<std::string> words{"language", "mode",    "root", "tag-format",
                                           "base",     "lexicon", "meta", "http-equiv"};
  return words;
}

class Parser {
public:
  explicit Parser(const std::u32string& text) : in_(text) {}

  Grammar parse() {
    header();
    bool rulesStarted = false;
    for (;;) {
      // Only the example comments just before a rule belong to it.
      examples_.clear();
      skipBlanks();
      if (in_.atEnd()) break;
      const Position at = in_.position();
      if (in_.peek() == U'{') {
        if (rulesStarted) fail(at, "a tag declaration must come before the first rule");
        std::string text = tag();
        expectSemicolon("the tag declaration");
        grammar_.header.push_back({HeaderEntry::Kind::Tag, std::move(text), {}, at});
        continue;
      }
      if (in_.peek() == U'$') {
        rule(Rule::Scope::Unstated);
        rulesStarted = true;
        continue;
      }
      const std::string word = peekWord();
      if (word == "public" || word == "private") {
        takeWord();
        rule(word == "public" ? Rule::Scope::Public : Rule::Scope::Private);
        rulesStarted = true;
      } else if (declarationKeywords().count(word)) {
        if (rulesStarted) fail(at, "the " + word + " declaration must come before the first rule");
        takeWord();
        declaration(word, at);
      } else {
        fail(at, "expected a declaration or a rule definition, found " + found());
      }
    }
    checkReferences();
    return std::move(grammar_);
  }

private:
  [[noreturn]] void fail(Position at, const std::string& message) { throw AbnfError(at, message); }

  // What a grammar costs to convert grows with its expansions more than
  // with its bytes, so their number is bound as well. Attachments and the
  // record of a reference cost memory too and count as expansions.
  void counted(Position at, size_t cost = 1) {
    expansions_ += cost;
    if (expansions_ > kMaxExpansions)
      fail(at, "the grammar holds more than " + std::to_string(kMaxExpansions) +
                   " expansions (tokens, references, tags, groups, alternatives and examples), more than "
                   "converts within the IDE's time and memory limits");
  }

  // What stands at the cursor, named so that the report stays one line.
  std::string found() const {
    if (in_.atEnd()) return "the end of the file";
    const char32_t c = in_.peek();
    if (c == U'\n' || c == U'\r') return "the end of the line";
    if (c < 0x20) return "the control character " + std::to_string(unsigned(c));
    return quotedCharacter(c);
  }

  // Blanks and comments.
  void skipBlanks() {
    for (;;) {
      const char32_t c = in_.peek();
      if (isBlank(c)) {
        in_.take();
      } else if (c == U'/' && in_.peek(1) == U'/') {
        while (!in_.atEnd() && in_.peek() != U'\n' && in_.peek() != U'\r') in_.take();
      } else if (c == U'/' && in_.peek(1) == U'*') {
        const Position at = in_.position();
        in_.take();
        in_.take();
        // "/**" opens a documentation comment, whose @example lines are
        // phrases the next rule matches; "/**/" is an empty comment.
        const bool documentation = in_.peek() == U'*' && in_.peek(1) != U'/';
        std::u32string body;
        while (!in_.accept("*/")) {
          if (in_.atEnd()) fail(at, "the comment opened here is not closed by '*/'");
          body += in_.take();
        }
        // The body starts after "/*".
        if (documentation) collectExamples(body, {at.line, at.column + 2});
      } else {
        return;
      }
    }
  }

  // Each "@example" runs to the end of its line or the next "@example".
  // One pass over the comment: the end of the current line is looked up
  // again only once a marker lies past it, so a line of many markers is
  // not searched to its end for each of them, and each marker's place is
  // counted on from the one before. Every example is written as an
  // element of its own and counts as an expansion.
  void collectExamples(const std::u32string& body, Position bodyAt) {
    static const std::u32string kMarker = U"@example";
    size_t lineEnd = 0;
    size_t placed = 0;
    Position markerAt = bodyAt;
    for (size_t from = body.find(kMarker); from != std::u32string::npos;) {
      const size_t start = from + kMarker.size();
      const size_t next = body.find(kMarker, start);
      if (start < body.size() && !isBlank(body[start])) {
        from = next;
        continue;
      }
      if (lineEnd < start) lineEnd = std::min(body.find_first_of(U"\r\n", start), body.size());
      const size_t end = std::min(next, lineEnd);
      advancePosition(markerAt, body, placed, from);
      placed = from;
      counted(markerAt);
      examples_.push_back({normalisedBlanks(body.substr(start, end - start)), markerAt});
      from = next;
    }
  }

  void expect(char32_t c, const std::string& what) {
    skipBlanks();
    if (in_.peek() != c) fail(in_.position(), "expected " + what + ", found " + found());
    in_.take();
  }

  void expectSemicolon(const std::string& after) { expect(U';', "';' at the end of " + after); }

  std::string peekWord() const {
    std::string word;
    for (size_t k = 0; isAsciiLetter(in_.peek(k)) || in_.peek(k) == U'-'; ++k) word += char(in_.peek(k));
    return word;
  }
  void takeWord() {
    while (isAsciiLetter(in_.peek()) || in_.peek() == U'-') in_.take();
  }

  // "#ABNF 1.0;" or "#ABNF 1.0 ENCODING;", with one space before each part,
  // as the very first characters (after a byte-order mark, already gone).
  void header() {
    const char* form = "the header must read \"#ABNF 1.0;\" or \"#ABNF 1.0 ENCODING;\"";
    size_t blanks = 0;
    while (isBlank(in_.peek(blanks))) ++blanks;
    if (blanks > 0 && in_.peek(blanks) == U'#')
      fail(in_.position(), "the header \"#ABNF 1.0;\" must stand at the very start of the grammar");
    if (!in_.accept("#ABNF")) fail(in_.position(), "a grammar must start with the header \"#ABNF 1.0;\"");
    const Position afterKeyword = in_.position();
    if (!in_.accept(" ") || isBlank(in_.peek())) fail(afterKeyword, form);
    const Position versionAt = in_.position();
    std::string version;
    while (!in_.atEnd() && !isBlank(in_.peek()) && in_.peek() != U';') version += utf8(in_.take());
    if (version != "1.0") fail(versionAt, "the header must name version 1.0");
    if (in_.accept(" ")) {
      const Position encodingAt = in_.position();
      while (isNameChar(in_.peek()) && in_.peek() < 0x80) grammar_.encoding += char(in_.take());
      if (grammar_.encoding.empty()) fail(encodingAt, "expected the name of a character encoding, found " + found());
    }
    if (!in_.accept(";")) fail(in_.position(), form);
  }

  void setOnce(std::string& field, const std::string& value, const std::string& keyword, Position at) {
    if (!field.empty()) fail(at, "the " + keyword + " declaration is given twice");
    field = value;
  }

  void declaration(const std::string& keyword, Position at) {
    skipBlanks();
    if (keyword == "language") {
      const Position codeAt = in_.position();
      std::string code;
      while (isTokenChar(in_.peek())) code += utf8(in_.take());
      if (!isLanguageCode(code)) fail(codeAt, "expected a language code such as en-US, found " +
                                                  (code.empty() ? found() : "'" + code + "'"));
      setOnce(grammar_.language, code, keyword, at);
      grammar_.languageAt = at;
    } else if (keyword == "mode") {
      const Position modeAt = in_.position();
      const std::string mode = peekWord();
      if (mode != "voice" && mode != "dtmf") fail(modeAt, "the mode must be voice or dtmf");
      takeWord();
      setOnce(grammar_.mode, mode, keyword, at);
    } else if (keyword == "root") {
      if (in_.peek() != U'$') fail(in_.position(), "expected the root rule's name, found " + found());
      rootAt_ = in_.position();
      in_.take();
      setOnce(grammar_.root, ruleName(rootAt_), keyword, at);
      grammar_.rootAt = at;
    } else if (keyword == "tag-format") {
      setOnce(grammar_.tagFormat, uri("the tag format"), keyword, at);
      grammar_.tagFormatAt = at;
    } else if (keyword == "base") {
      setOnce(grammar_.base, uri("the base URI"), keyword, at);
      grammar_.baseAt = at;
    } else if (keyword == "lexicon") {
      HeaderEntry entry{HeaderEntry::Kind::Lexicon, uri("the lexicon URI"), {}, at};
      if (in_.peek() == U'~') {
        in_.take();
        entry.content = mediaType();
      }
      grammar_.header.push_back(std::move(entry));
    } else {  // meta, http-equiv
      HeaderEntry entry{keyword == "meta" ? HeaderEntry::Kind::Meta : HeaderEntry::Kind::HttpEquiv, {}, {}, at};
      const Position nameAt = in_.position();
      const std::u32string name = quoted("the " + keyword + " name", true);
      if (name.empty()) fail(at, "the " + keyword + " name may not be empty");
      // The XML form keeps it as a name token.
      if (const char32_t bad = firstNonNameChar(name))
        fail(nameAt, "the " + keyword + " name holds " + describeCharacter(bad) +
                         ", which the XML form cannot hold in a name");
      entry.name = utf8(name);
      skipBlanks();
      if (peekWord() != "is") fail(in_.position(), "expected 'is' after the " + keyword + " name, found " + found());
      takeWord();
      skipBlanks();
      entry.content = utf8(quoted("the " + keyword + " content", true));
      grammar_.header.push_back(std::move(entry));
    }
    expectSemicolon("the " + keyword + " declaration");
  }

  // "<...>": a URI or a media type, on one line. at is where the '<' stood.
  // A blank with the '>' still ahead on its line is taken into the text,
  // for the caller to refuse at its own place; with no '>' ahead, the '<'
  // is the one not closed.
  std::u32string bracketed(const std::string& what, Position& at) {
    skipBlanks();
    at = in_.position();
    if (in_.peek() != U'<') fail(at, "expected " + what + " in '<' and '>', found " + found());
    in_.take();
    std::u32string text;
    bool closedOnThisLine = false;
    while (in_.peek() != U'>') {
      if (!in_.atEnd() && isBlank(in_.peek()) && !closedOnThisLine) closedOnThisLine = closesOnThisLine();
      if (in_.atEnd() || (isBlank(in_.peek()) && !closedOnThisLine))
        fail(at, what + " opened here is not closed by '>'");
      text += in_.take();
    }
    in_.take();
    if (text.empty()) fail(at, what + " is empty");
    return text;
  }

  // Whether a '>' comes before the end of the cursor's line.
  bool closesOnThisLine() const {
    for (size_t ahead = 0;; ++ahead) {
      const char32_t c = in_.peek(ahead);
      if (c == U'>') return true;
      if (c == U'\0' || c == U'\n' || c == U'\r') return false;
    }
  }

  std::string mediaType() {
    Position at;
    const std::u32string text = bracketed("the media type", at);
    // What would not show in type="..." (a blank, an invisible or a
    // reordering character) has no place in a media type.
    const auto hidden = [](char32_t c) { return c == U' ' || doesNotShow(c); };
    if (const auto bad = std::find_if(text.begin(), text.end(), hidden); bad != text.end())
      fail({at.line, at.column + 1 + static_cast<int>(bad - text.begin())},
           "the media type holds " + describeCharacter(*bad) + ", which no media type holds");
    return utf8(text);
  }

  // A URI reference, refused at its first character out of place: the XML
  // form holds it as a URI, which a reader checks.
  std::string uri(const std::string& what) {
    Position at;
    const std::u32string text = bracketed(what, at);
    if (const std::optional<UriFault> bad = uriReferenceFault(text))
      fail({at.line, at.column + 1 + static_cast<int>(bad->index)}, what + " " + bad->reason);
    return utf8(text);
  }

  // Text in double quotes, or (where single is true) in single quotes; it
  // holds any character but its closing quote, line ends included.
  std::u32string quoted(const std::string& what, bool single) {
    const Position at = in_.position();
    const char32_t quote = in_.peek();
    if (quote != U'"' && !(single && quote == U'\''))
      fail(at, "expected " + what + (single ? " in quotes" : " in double quotes") + ", found " + found());
    in_.take();
    std::u32string text;
    while (!in_.accept(quote == U'"' ? "\"" : "'")) {
      if (in_.atEnd()) fail(at, "the quoted text opened here is not closed");
      text += in_.take();
    }
    return text;
  }

  // The name after '$' (already taken); at is where the '$' stood.
  std::string ruleName(Position at) {
    std::string name;
    if (!isNameStart(in_.peek())) fail(in_.position(), "expected a rule name after '$', found " + found());
    bool punctuation = false;
    char32_t notInXml = 0;
    char32_t hidden = 0;
    const char32_t first = in_.peek();
    while (isNameChar(in_.peek())) {
      const char32_t c = in_.take();
      punctuation = punctuation || c == U'.' || c == U':' || c == U'-';
      if (!notInXml && !isXmlNameChar(c)) notInXml = c;
      if (!hidden && doesNotShow(c)) hidden = c;
      name += utf8(c);
    }
    // Named by its code point, not shown: a combining mark there would be
    // drawn on the '$' before it.
    if (!isXmlNameStartChar(first))
      fail(at, "the rule name must start with a letter or '_', not " + codePointName(first));
    if (punctuation) fail(at, "the rule name $" + name + " may not contain '.', ':' or '-'");
    // The rule's id in the XML form is an XML name.
    if (notInXml)
      fail(at, "the rule name $" + name + " holds " + describeCharacter(notInXml) +
                   ", which the XML form cannot hold in a rule id");
    // A few characters that do not show are XML name characters (U+06DD,
    // the Hangul fillers U+115F and U+1160). The name is also written into
    // the references to it (uri="#name"), where the same character is
    // refused in a URI the grammar gives; and a reader would take it for
    // another name. Refused alike wherever the name stands.
    if (hidden)
      fail(at, "the rule name $" + name + " holds " + describeCharacter(hidden) +
                   ", a character that does not show, which neither a rule name nor the URI of a reference to "
                   "it may hold");
    return name;
  }

  void rule(Rule::Scope scope) {
    skipBlanks();
    Rule rule;
    rule.at = in_.position();
    rule.scope = scope;
    counted(rule.at, 2);
    if (in_.peek() != U'$') fail(rule.at, "expected a rule name after the scope, found " + found());
    in_.take();
    rule.name = ruleName(rule.at);
    if (rule.name == "NULL" || rule.name == "VOID" || rule.name == "GARBAGE")
      fail(rule.at, "the rule name $" + rule.name + " is reserved");
    const auto [earlier, added] = defined_.emplace(rule.name, rule.at);
    if (!added)
      fail(rule.at, "the rule $" + rule.name + " is defined twice (first on line " +
                        std::to_string(earlier->second.line) + ")");
    expect(U'=', "'=' after the rule name $" + rule.name);
    rule.examples = std::move(examples_);
    examples_.clear();
    skipBlanks();
    if (in_.peek() == U';')
      fail(in_.position(), "the rule $" + rule.name + " is empty (write $NULL for a rule that needs no words)");
    rule.expansion = alternatives();
    expectSemicolon("the rule $" + rule.name);
    grammar_.rules.push_back(std::move(rule));
  }

  Expansion alternatives() {
    skipBlanks();
    Expansion alts;
    alts.kind = Expansion::Kind::Alternatives;
    alts.at = in_.position();
    counted(alts.at);
    for (;;) {
      alts.children.push_back(alternative());
      skipBlanks();
      if (in_.peek() != U'|') return alts;
      in_.take();
    }
  }

  Expansion alternative() {
    skipBlanks();
    Expansion seq;
    seq.kind = Expansion::Kind::Sequence;
    seq.at = in_.position();
    counted(seq.at);
    if (in_.peek() == U'/') attachments(seq).weight = slashNumber("weight");
    for (;;) {
      skipBlanks();
      const char32_t c = in_.peek();
      if (in_.atEnd() || c == U';' || c == U'|' || c == U')' || c == U']') break;
      if (c == U'=') missingSemicolon(seq);
      seq.children.push_back(sequenceElement());
    }
    if (seq.children.empty()) fail(in_.position(), "expected an expansion, found " + found());
    return seq;
  }

  // A '=' inside an expansion: the rule before it lacks its ';', and the
  // next rule's name (and scope) were read as references and tokens.
  [[noreturn]] void missingSemicolon(const Expansion& seq) {
    const auto& elements = seq.children;
    if (!elements.empty() && elements.back().kind == Expansion::Kind::RuleRef) {
      size_t start = elements.size() - 1;
      if (start > 0 && elements[start - 1].kind == Expansion::Kind::Token && !elements[start - 1].quoted &&
          (elements[start - 1].text == "public" || elements[start - 1].text == "private"))
        --start;
      // The reference was recorded as a use; it is a definition.
      references_.pop_back();
      fail(elements[start].at, "expected ';' before the definition of $" + elements.back().text);
    }
    fail(in_.position(), "unexpected '=' inside a rule expansion");
  }

  Expansion sequenceElement() {
    Expansion element = subexpansion();
    skipBlanks();
    if (in_.peek() == U'<') {
      repeatOperator(element);
      skipBlanks();
      if (in_.peek() == U'<') fail(in_.position(), "only one repeat operator may follow an expansion");
    }
    return element;
  }

  Expansion subexpansion() {
    Expansion e;
    e.at = in_.position();
    counted(e.at);
    const char32_t c = in_.peek();
    switch (c) {
      case U'$':
        in_.take();
        reference(e);
        return e;
      case U'"':
        e.kind = Expansion::Kind::Token;
        e.quoted = true;
        e.text = normalisedBlanks(quoted("a token", false));
        if (e.text.empty()) fail(e.at, "a quoted token may not be empty");
        checkDtmf(e);
        language(e);
        return e;
      case U'{':
        e.kind = Expansion::Kind::Tag;
        e.text = tag();
        return e;
      case U'(':
      case U'[': {
        const bool optional = c == U'[';
        const char32_t close = optional ? U']' : U')';
        in_.take();
        e.kind = optional ? Expansion::Kind::Optional : Expansion::Kind::Group;
        // Each group writes at least one XML level, so past this many the
        // writer would refuse the grammar anyway; stopping here keeps the
        // reader's stack small.
        if (++depth_ > kMaxXmlDepth) fail(e.at, tooDeepMessage());
        skipBlanks();
        if (in_.peek() == close) {
          if (optional) fail(e.at, "an optional expansion may not be empty");
        } else {
          e.children.push_back(alternatives());
        }
        expect(close, std::string("'") + char(close) + "' to close the " + (optional ? "'['" : "'('") +
                          " of line " + std::to_string(e.at.line) + ", column " + std::to_string(e.at.column));
        --depth_;
        language(e);
        return e;
      }
      case U'!':
        fail(e.at, "a language attachment must follow a token, a rule reference or a group");
      case U'/':
        fail(e.at, "a weight may only stand at the start of an alternative");
      case U'<':
        fail(e.at, "a repeat operator must follow an expansion");
      default:
        break;
    }
    if (!isTokenChar(c)) fail(e.at, "unexpected " + found());
    e.kind = Expansion::Kind::Token;
    while (isTokenChar(in_.peek())) e.text += utf8(in_.take());
    checkDtmf(e);
    language(e);
    return e;
  }

  // After '$': $<uri>, $<uri>~<media type>, $NULL, $VOID, $GARBAGE, $name.
  void reference(Expansion& e) {
    if (in_.peek() == U'<') {
      e.kind = Expansion::Kind::ExternalRef;
      e.text = uri("the grammar URI");
      if (in_.peek() == U'~') {
        in_.take();
        attachments(e).mediaType = mediaType();
      }
      // A URI of only a fragment names a rule of this grammar, so the rule
      // must be here as for $name.
      if (!e.text.empty() && e.text[0] == '#') recordReference(e.text.substr(1), e.at);
    } else {
      e.text = ruleName(e.at);
      const bool special = e.text == "NULL" || e.text == "VOID" || e.text == "GARBAGE";
      e.kind = special ? Expansion::Kind::SpecialRef : Expansion::Kind::RuleRef;
      if (!special) recordReference(e.text, e.at);
    }
    language(e);
  }

  // A DTMF grammar's tokens are the keys of a telephone keypad, one each,
  // with "star" and "pound" as other names of '*' and '#'. The ABNF form
  // reserves '*', so that key is written quoted.
  void checkDtmf(const Expansion& e) {
    if (grammar_.mode != "dtmf") return;
    if (e.text == "*" && !e.quoted)
      fail(e.at, "the key '*' of a DTMF grammar must be quoted (\"*\"), or written star");
    static const std::string kKeys = "0123456789*#ABCD";
    const bool key = e.text.size() == 1 && kKeys.find(e.text[0]) != std::string::npos;
    if (!key && e.text != "star" && e.text != "pound")
      fail(e.at, "a token of a DTMF grammar must be one key (0-9, *, #, A-D, star, pound), found '" + e.text + "'");
  }

  // The attachment runs to the next blank or delimiter, so "oui!en_US" is
  // refused whole instead of becoming "oui" in English and a token "_US".
  void language(Expansion& e) {
    skipBlanks();
    if (in_.peek() != U'!') return;
    in_.take();
    const Position at = in_.position();
    std::string code;
    while (isTokenChar(in_.peek())) code += utf8(in_.take());
    if (!isLanguageCode(code)) fail(at, "expected a language code such as en-US after '!', found " +
                                            (code.empty() ? found() : "'" + code + "'"));
    attachments(e).language = code;
  }

  // {text} or {!{text}!}; the text as written.
  std::string tag() {
    const Position at = in_.position();
    const bool braced = in_.accept("{!{");
    if (!braced) in_.take();
    const char* close = braced ? "}!}" : "}";
    std::string text;
    while (!in_.accept(close)) {
      if (in_.atEnd()) fail(at, std::string("the tag opened here is not closed by '") + close + "'");
      text += utf8(in_.take());
    }
    return text;
  }

  Attachments& attachments(Expansion& e) {
    if (!e.hasAttachments()) counted(e.at, 2);
    return e.attach();
  }

  void recordReference(const std::string& name, Position at) {
    counted(at);
    references_.emplace_back(name, at);
  }

  // '/' number '/', the number as written.
  std::string slashNumber(const std::string& what) {
    const Position at = in_.position();
    in_.take();
    skipBlanks();
    const Position numberAt = in_.position();
    std::string number;
    while (isDigit(in_.peek())) number += char(in_.take());
    if (in_.peek() == U'.') {
      number += char(in_.take());
      while (isDigit(in_.peek())) number += char(in_.take());
    }
    if (number.empty() || number == ".") fail(numberAt, "expected a number in the " + what + ", found " + found());
    skipBlanks();
    if (in_.peek() != U'/')
      fail(in_.position(), "expected '/' to close the " + what + " opened on line " + std::to_string(at.line) +
                               ", column " + std::to_string(at.column) + ", found " + found());
    in_.take();
    return number;
  }

  // "<m>", "<m-n>", "<m->", each optionally with "/p/" before the '>'.
  void repeatOperator(Expansion& e) {
    const Position at = in_.position();
    in_.take();
    skipBlanks();
    // A count is written as spelled; its value is bound to nine digits, of
    // which leading zeros are none, as in a port.
    auto count = [&](const char* which) {
      std::string digits;
      while (isDigit(in_.peek())) digits += char(in_.take());
      const size_t leadingZeros = std::min(digits.find_first_not_of('0'), digits.size());
      if (digits.size() - leadingZeros > 9) fail(at, std::string("the repeat's ") + which + " count is too large");
      return digits;
    };
    const std::string low = count("lower");
    if (low.empty()) fail(in_.position(), "expected a repeat count after '<', found " + found());
    std::string& repeat = attachments(e).repeat;
    repeat = low;
    skipBlanks();
    if (in_.peek() == U'-') {
      in_.take();
      skipBlanks();
      const std::string high = count("upper");
      repeat += "-" + high;
      if (!high.empty() && std::stol(high) < std::stol(low))
        fail(at, "the repeat <" + repeat + "> has its upper bound below its lower bound");
      skipBlanks();
    }
    if (in_.peek() == U'/') {
      const Position probAt = in_.position();
      std::string& probability = attachments(e).repeatProb;
      probability = slashNumber("repeat probability");
      if (!isAtMostOne(probability)) fail(probAt, "a repeat probability must lie between 0 and 1");
      skipBlanks();
    }
    if (in_.peek() != U'>') fail(in_.position(), "expected '>' to close the repeat operator, found " + found());
    in_.take();
  }

  void checkReferences() {
    for (const auto& [name, at] : references_)
      if (!defined_.count(name)) fail(at, "the rule $" + name + " is not defined in this grammar");
    if (!grammar_.root.empty() && !defined_.count(grammar_.root))
      fail(rootAt_, "the root rule $" + grammar_.root + " is not defined in this grammar");
  }

  Cursor in_;
  Grammar grammar_;
  std::map<std::string, Position> defined_;
  std::vector<std::pair<std::string, Position>> references_;
  Position rootAt_;
  std::vector<Example> examples_;
  int depth_ = 0;
  size_t expansions_ = 0;
};

}  // namespace

Grammar parseAbnf(const std::u32string& text) { return Parser(text).parse(); }

}  // namespace abnf2xml
