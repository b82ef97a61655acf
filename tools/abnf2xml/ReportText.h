#pragma once
// How the converter's reports show the characters they speak of. A report
// is one line that a user reads in a terminal or in the IDE, so whatever in
// it would not show as itself (a control, a blank other than the space, a
// character that draws nothing or reorders the text around it) is named
// by its code point instead, wherever it comes from: the grammar's text,
// a rule name, a token or a path.
#include <string>

namespace abnf2xml {

// "U+00D7".
std::string codePointName(char32_t c);

// "'x'".
std::string quotedCharacter(char32_t c);

// The bidirectional formatting characters (the marks, embeddings,
// overrides and isolates, the Arabic letter mark among them) and U+FEFF:
// drawn, they show nothing but may reorder or hide the text around them.
bool isInvisibleFormatting(char32_t c);

// What a report names by its code point rather than shows: control
// characters, blanks other than the space, line and paragraph separators,
// the invisible formatting characters and the other characters that draw
// nothing.
bool isNamedByCodePoint(char32_t c);

// A character named for a one-line report: "'x' (U+0078)", or only the code
// point for the space and for what isNamedByCodePoint.
std::string describeCharacter(char32_t c);

// A report's text as it is shown: each character that isNamedByCodePoint
// written as "<U+202E>"; everything else, bytes that are not UTF-8 too, as
// it stands. Every message the converter gives passes through here.
std::string readableInReport(const std::string& text);

}  // namespace abnf2xml
