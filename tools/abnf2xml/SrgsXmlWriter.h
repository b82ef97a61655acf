#pragma once
// Writes a grammar in the XML form: one grammar element in the SRGS
// namespace whose attributes carry the header's declarations, then the
// header's lexicon, meta and tag elements and the rules, each in source
// order. Expansions keep their structure: a group becomes an item (or a
// one-of when it holds alternatives), an optional expansion an item with
// repeat "0-1", a repeat operator an item's repeat and repeat-prob.
#include "AbnfGrammar.h"

#include <cstddef>
#include <string>

namespace abnf2xml {

inline constexpr const char* kSrgsNamespace = "http://www.w3.org/2001/06/grammar";

// The deepest element the document may hold, the grammar element being
// level 1: common XML parsers refuse a document nested deeper than this.
inline constexpr int kMaxXmlDepth = 256;
std::string tooDeepMessage();

// The longest text (the words between two elements, a token, a tag, an
// example) and the longest attribute value (a meta content, a rule name, a
// URI) written, in bytes as written: common XML readers refuse a longer one
// unless told to take huge documents.
inline constexpr size_t kMaxXmlTextBytes = 10'000'000;
std::string tooLongMessage(const std::string& what, size_t maxTextBytes);

// Lines are indented two blanks a level down to this many levels and no
// further, so the output stays within a small multiple of the grammar's
// size however deep its expansions nest.
inline constexpr size_t kMaxIndentedLevels = 12;

// The document as UTF-8 text with an XML declaration, LF line ends. Each
// rule's expansion is released once written, so the tree and the text are
// not both held whole. Throws AbnfError, at the expansion, when one would be
// written deeper than kMaxXmlDepth, or when a text or an attribute value
// would run past maxTextBytes (where it does, or at its declaration).
std::string writeSrgsXml(Grammar grammar, size_t maxTextBytes = kMaxXmlTextBytes);

}  // namespace abnf2xml
