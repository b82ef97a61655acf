#pragma once
// What the XML form can hold in a name. A rule's id must be a name without
// ':' (the schema's ID type), a meta or http-equiv name a name token; both
// are made of XML name characters. The schema's types take their classes
// from XML 1.0 (fourth edition), narrower than the fifth edition's: no
// character past U+FFFF, none of the CJK extensions, no Roman numerals.
#include <string>

namespace abnf2xml {

bool isXmlNameStartChar(char32_t c);
bool isXmlNameChar(char32_t c);

// The first character of text that a name token cannot hold, or 0 when it
// is a name token (an empty text holds none and is no name token either).
char32_t firstNonNameChar(const std::u32string& text);

// "U+00D7".
std::string codePointName(char32_t c);

// "'x'".
std::string quotedCharacter(char32_t c);

// The bidirectional formatting characters and U+FEFF: drawn, they show
// nothing but may reorder or hide the text around them.
bool isInvisibleFormatting(char32_t c);

// A character named for a one-line report: "'x' (U+0078)", or only the code
// point for a blank, a control character or an invisible formatting
// character, which would not show or would reorder the report.
std::string describeCharacter(char32_t c);

}  // namespace abnf2xml
