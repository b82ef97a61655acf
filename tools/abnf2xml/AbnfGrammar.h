#pragma once
// A grammar as read from the ABNF form, before it is written in the XML
// form: the header's declarations in source order and the rules in source
// order, each rule an expansion tree. Numbers (weights, repeat counts and
// probabilities) keep the spelling they had in the source, which the XML
// form accepts as it stands.
#include "LargeBlocks.h"

#include <memory>
#include <string>
#include <vector>

namespace abnf2xml {

// Where something starts in the source: line and column, both from 1,
// columns counted in characters.
struct Position {
  int line = 1;
  int column = 1;
};

// What an expansion may carry besides its kind and text. Most expansions
// carry none of it, so it lives apart and a large grammar's tree stays small.
struct Attachments {
  std::string mediaType;   // of an external reference
  std::string language;    // !xx-YY attached to a token, a reference or a group
  std::string weight;      // /w/ before an alternative
  std::string repeat;      // <m>, <m-n>, <m-> as "m", "m-n", "m-"
  std::string repeatProb;  // /p/ inside the repeat operator
};

struct Expansion {
  enum class Kind : unsigned char {
    Token,         // text (blanks normalised); quoted when written "..."
    RuleRef,       // text is the rule name ($name)
    ExternalRef,   // text is the URI ($<uri> or $<uri#rule>), mediaType optional
    SpecialRef,    // text is NULL, VOID or GARBAGE
    Tag,           // text is the tag's content
    Group,         // ( ... ); no children for "()"
    Optional,      // [ ... ]
    Alternatives,  // children are the alternatives (each a Sequence)
    Sequence,      // children are the sequence elements
  };
  Kind kind = Kind::Sequence;
  bool quoted = false;
  Position at;
  std::string text;
  std::vector<Expansion, LargeBlocks<Expansion>> children;

  // The attachments, "" for each one not given.
  const std::string& mediaType() const { return extras_ ? extras_->mediaType : none(); }
  const std::string& language() const { return extras_ ? extras_->language : none(); }
  const std::string& weight() const { return extras_ ? extras_->weight : none(); }
  const std::string& repeat() const { return extras_ ? extras_->repeat : none(); }
  const std::string& repeatProb() const { return extras_ ? extras_->repeatProb : none(); }
  bool hasAttachments() const { return extras_ != nullptr; }
  // For setting them.
  Attachments& attach() {
    if (!extras_) extras_ = std::make_unique<Attachments>();
    return *extras_;
  }

private:
  static const std::string& none() {
    static const std::string empty;
    return empty;
  }
  std::unique_ptr<Attachments> extras_;
};

// An @example phrase, and where its "@example" stands.
struct Example {
  std::string text;
  Position at;
};

struct Rule {
  Position at;
  std::string name;
  enum class Scope { Unstated, Private, Public } scope = Scope::Unstated;
  std::vector<Example> examples;  // of the comment before it
  Expansion expansion;                // Alternatives
};

// A header entry written as an element of its own, in source order.
struct HeaderEntry {
  enum class Kind { Lexicon, Meta, HttpEquiv, Tag } kind = Kind::Meta;
  std::string name;     // meta / http-equiv name, lexicon URI, tag text
  std::string content;  // meta / http-equiv content, lexicon media type
  Position at;          // of the declaration
};

struct Grammar {
  std::string encoding;  // as declared in the header; "" when none
  std::string language;
  std::string mode;
  std::string root;
  std::string tagFormat;
  std::string base;
  // Where each of the four was declared.
  Position languageAt, rootAt, tagFormatAt, baseAt;
  std::vector<HeaderEntry> header;
  std::vector<Rule> rules;
};

}  // namespace abnf2xml
