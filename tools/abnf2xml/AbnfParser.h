#pragma once
// Reads the ABNF form of a speech grammar: the self-identifying header,
// the declarations, then the rule definitions. Comments ("//" to the end of
// the line, "/* ... */") may stand wherever blanks may; a "/** ... */"
// comment's "@example" lines are example phrases of the rule after it.
#include "AbnfGrammar.h"

#include <cstddef>
#include <string>

namespace abnf2xml {

// The most expansions a grammar may hold, where an attachment (a weight, a
// repeat, a language, a media type) and a rule count two more, a rule
// reference one more, and each @example one: each costs up to some 150
// bytes while the grammar is converted, so this many keep the densest grammar well within the IDE's
// 1 GiB and 60 s (bench_abnf2xml measures it), while a list of some 900,000
// names with a tag each stays below it.
inline constexpr size_t kMaxExpansions = 4'000'000;

// Throws AbnfError at the first fault: a header not at the very start or
// not of the form "#ABNF 1.0[ ENCODING];", a syntax error, a declaration
// given twice or after the first rule, a rule defined twice or empty, a
// reference to a rule the grammar does not define, a root that names no
// rule, a token of a DTMF grammar that is not a key (or is '*' unquoted),
// a repeat whose upper bound is below its lower one, a probability above 1
// (as written, not as rounded), a language
// attachment that is not a language code up to the next blank or delimiter,
// a rule name or a meta or http-equiv name the XML form cannot hold, a
// grammar, base, lexicon or tag-format URI that is not a well-formed URI
// reference (at its first character out of place), more than
// kMaxExpansions expansions.
Grammar parseAbnf(const std::u32string& text);

}  // namespace abnf2xml
