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

}  // namespace abnf2xml
