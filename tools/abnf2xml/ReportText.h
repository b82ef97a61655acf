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

// A character that does not show as itself: what a reader cannot tell from
// a blank, from nothing or from its neighbours. The class is taken from
// Unicode's own properties, not from examples: the controls (Cc), the
// format characters (Cf), the separators (Zs but the space itself, Zl,
// Zp; every White_Space character is among them), the default ignorable
// code points (the joiners, the variation selectors, the Hangul fillers,
// the combining grapheme joiner and the code points set aside for more of
// them), and the two that draw an empty or stand-in box: the Braille
// blank U+2800 and the object replacement character U+FFFC. Reports name
// these by their code points; media types and URIs refuse them as they
// refuse a blank. The space is apart: it shows, as a gap.
bool doesNotShow(char32_t c);

// A character named for a one-line report: "'x' (U+0078)", or only the code
// point for the space and for what doesNotShow.
std::string describeCharacter(char32_t c);

// A report's text as it is shown: each character that doesNotShow
// written as "<U+202E>"; everything else, bytes that are not UTF-8 too, as
// it stands. Every message the converter gives passes through here.
std::string readableInReport(const std::string& text);

}  // namespace abnf2xml
