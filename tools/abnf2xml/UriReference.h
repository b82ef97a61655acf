#pragma once
// Whether a text is a well-formed URI reference: an absolute URI
// ("scheme:..."), or a reference relative to the document's own address
// ("names.pls", "../x.grxml#rule", "#rule", "//host/path"). The generic
// syntax: a scheme of a letter then letters, digits, '+', '-' or '.'; an
// authority of an optional user part before '@', a host (a name, or an IP
// address in '[' and ']': the only place brackets may stand), an optional
// port of digits, at most 65535; a path; one optional query after '?'; at
// most one fragment after '#'. Characters outside that syntax are written as %HH
// escapes, and a '%' always starts one. Letters past ASCII are taken where
// a name or a path may hold letters (an internationalised reference), as
// the XML form takes them; characters for private use only in the query.
// A character that does not show (a blank of any width, a joiner, a filler,
// a format character) is held only escaped, wherever it would stand.
#include <cstddef>
#include <optional>
#include <string>

namespace abnf2xml {

struct UriFault {
  size_t index = 0;    // of the character at fault, counted in characters
  std::string reason;  // completes "the URI ...", one line
};

// The first fault of the text as a URI reference, none when it is one.
std::optional<UriFault> uriReferenceFault(const std::u32string& text);

}  // namespace abnf2xml
