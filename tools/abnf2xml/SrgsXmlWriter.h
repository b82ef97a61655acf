#pragma once
// Writes a grammar in the XML form: one grammar element in the SRGS
// namespace whose attributes carry the header's declarations, then the
// header's lexicon, meta and tag elements and the rules, each in source
// order. Expansions keep their structure: a group becomes an item (or a
// one-of when it holds alternatives), an optional expansion an item with
// repeat "0-1", a repeat operator an item's repeat and repeat-prob.
#include "AbnfGrammar.h"

#include <string>

namespace abnf2xml {

inline constexpr const char* kSrgsNamespace = "http://www.w3.org/2001/06/grammar";

// The document as UTF-8 text with an XML declaration, LF line ends.
std::string writeSrgsXml(const Grammar& grammar);

}  // namespace abnf2xml
