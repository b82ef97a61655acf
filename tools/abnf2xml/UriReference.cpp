#include "UriReference.h"

#include "AbnfSource.h"
#include "ReportText.h"

#include <algorithm>
#include <cstdio>

namespace abnf2xml {
namespace {

using Text = std::u32string;
constexpr size_t npos = Text::npos;

bool isAlpha(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }
bool isDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
bool isHexDigit(char32_t c) { return isDigit(c) || (c >= U'a' && c <= U'f') || (c >= U'A' && c <= U'F'); }
bool isOneOf(char32_t c, const char32_t* set) {
  for (; *set; ++set)
    if (c == *set) return true;
  return false;
}
bool isUnreserved(char32_t c) { return isAlpha(c) || isDigit(c) || isOneOf(c, U"-._~"); }
bool isSubDelim(char32_t c) { return isOneOf(c, U"!$&'()*+,;="); }

// Letters and marks past ASCII that an internationalised reference may
// hold where a name or a path holds letters.
bool isWideChar(char32_t c) {
  if ((c >= 0xA0 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFEF)) return true;
  // Planes 1 to 13 but the last two code points of each, and plane 14 past
  // its tags.
  if (c >= 0x10000 && c <= 0xDFFFD) return (c & 0xFFFF) <= 0xFFFD;
  return c >= 0xE1000 && c <= 0xEFFFD;
}
// Characters for private use, which only a query may hold.
bool isPrivateUse(char32_t c) {
  return (c >= 0xE000 && c <= 0xF8FF) || (c >= 0xF0000 && c <= 0xFFFFD) || (c >= 0x100000 && c <= 0x10FFFD);
}

// How a character is written escaped: its UTF-8 bytes as %HH.
std::string escaped(char32_t c) {
  std::string out;
  char hex[4];
  for (const char byte : utf8(c)) {
    std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(byte));
    out += hex;
  }
  return out;
}

UriFault fault(size_t index, std::string reason) { return {index, std::move(reason)}; }

UriFault privateUseFault(const Text& text, size_t index) {
  return fault(index, "holds " + describeCharacter(text[index]) +
                          ", a character for private use, outside its query (write it as " + escaped(text[index]) +
                          ")");
}

UriFault bracketFault(const Text& text, size_t index) {
  return fault(index, "holds " + describeCharacter(text[index]) +
                          " outside the host's IP address in brackets, the only place it may stand (write it as " +
                          escaped(text[index]) + ")");
}

// Characters the syntax has no place for, those that do not show, and
// '%' not starting an escape.
std::optional<UriFault> characterFault(const Text& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const char32_t c = text[i];
    if (c == U'%') {
      if (i + 2 >= text.size() || !isHexDigit(text[i + 1]) || !isHexDigit(text[i + 2]))
        return fault(i, "holds a '%' that is not followed by two hexadecimal digits (write a '%' itself as %25)");
      continue;
    }
    // Shown to a reader, the reference would read as another than the one
    // followed.
    if (isInvisibleFormatting(c))
      return fault(i, "holds " + describeCharacter(c) +
                          ", a bidirectional or invisible formatting character, which a URI holds only escaped, as " +
                          escaped(c));
    // What does not show is refused as a blank is, wherever it stands: the
    // host, the path, the query or the fragment.
    const bool shown = !doesNotShow(c);
    if (shown && (isUnreserved(c) || isSubDelim(c) || isOneOf(c, U":/?#[]@") || isWideChar(c) || isPrivateUse(c)))
      continue;
    return fault(i, "holds " + describeCharacter(c) + ", which a URI holds only escaped, as " + escaped(c));
  }
  return std::nullopt;
}

// A dec-octet: 0 to 255 without leading zeros.
bool isIpv4Octet(const Text& part) {
  if (part.empty() || part.size() > 3 || (part.size() > 1 && part[0] == U'0')) return false;
  int value = 0;
  for (const char32_t c : part) {
    if (!isDigit(c)) return false;
    value = value * 10 + int(c - U'0');
  }
  return value <= 255;
}

bool isIpv4(const Text& text) {
  size_t start = 0;
  for (int octet = 0; octet < 4; ++octet) {
    const size_t end = octet < 3 ? text.find(U'.', start) : text.size();
    if (end == npos || !isIpv4Octet(text.substr(start, end - start))) return false;
    start = end + 1;
  }
  return true;
}

// Pieces of an IPv6 address on one side of "::": groups of one to four
// hexadecimal digits, the last of the address possibly an IPv4 address
// (worth two groups). Adds the groups counted; false when malformed.
bool ipv6Groups(const Text& side, bool mayEndInIpv4, int& groups) {
  if (side.empty()) return true;
  size_t start = 0;
  for (;;) {
    const size_t end = std::min(side.find(U':', start), side.size());
    const Text piece = side.substr(start, end - start);
    const bool last = end == side.size();
    if (last && mayEndInIpv4 && piece.find(U'.') != npos) {
      if (!isIpv4(piece)) return false;
      groups += 2;
    } else {
      if (piece.empty() || piece.size() > 4) return false;
      for (const char32_t c : piece)
        if (!isHexDigit(c)) return false;
      groups += 1;
    }
    if (last) return true;
    start = end + 1;
  }
}

bool isIpv6(const Text& text) {
  const size_t gap = text.find(U"::");
  int groups = 0;
  if (gap == npos) return ipv6Groups(text, true, groups) && groups == 8;
  if (text.find(U"::", gap + 1) != npos) return false;
  return ipv6Groups(text.substr(0, gap), false, groups) && ipv6Groups(text.substr(gap + 2), true, groups) &&
         groups <= 7;
}

// "v" 1*HEXDIG "." 1*( unreserved / sub-delims / ":" )
bool isIpFuture(const Text& text) {
  if (text.size() < 4 || (text[0] != U'v' && text[0] != U'V')) return false;
  const size_t dot = text.find(U'.');
  if (dot == npos || dot < 2 || dot + 1 == text.size()) return false;
  for (size_t i = 1; i < dot; ++i)
    if (!isHexDigit(text[i])) return false;
  for (size_t i = dot + 1; i < text.size(); ++i)
    if (!isUnreserved(text[i]) && !isSubDelim(text[i]) && text[i] != U':') return false;
  return true;
}

// Ports are 16-bit numbers.
constexpr unsigned long kHighestPort = 65535;

// The authority between "//" and the path: [user "@"] host [":" port].
std::optional<UriFault> authorityFault(const Text& text, size_t begin, size_t end) {
  size_t host = begin;
  const size_t at = text.find(U'@', begin);
  if (at < end) {
    if (const size_t second = text.find(U'@', at + 1); second < end)
      return fault(second, "holds a second '@' in its authority, where one parts the user from the host "
                           "(write it as %40)");
    for (size_t i = begin; i < at; ++i) {
      if (text[i] == U'[' || text[i] == U']') return bracketFault(text, i);
      if (isPrivateUse(text[i])) return privateUseFault(text, i);
    }
    host = at + 1;
  }
  size_t port = npos;
  if (host < end && text[host] == U'[') {
    const size_t close = text.find(U']', host);
    if (close >= end)
      return fault(host, "opens '[' for an IP address in its host without closing it with ']'");
    const Text address = text.substr(host + 1, close - host - 1);
    if (!isIpv6(address) && !isIpFuture(address))
      return fault(host, "has a host in brackets that is no IPv6 address (nor a future one written v...)");
    if (close + 1 < end) {
      if (text[close + 1] != U':')
        return fault(close + 1, "holds " + describeCharacter(text[close + 1]) +
                                    " after the IP address of its host, where only ':' and a port may follow");
      port = close + 1;
    }
  } else {
    for (size_t i = host; i < end; ++i) {
      if (text[i] == U'[' || text[i] == U']') return bracketFault(text, i);
      if (isPrivateUse(text[i])) return privateUseFault(text, i);
      if (text[i] == U':') {
        port = i;
        break;
      }
    }
  }
  // The port may not be empty: a reader of the XML form takes a ':' after
  // the host as the start of digits.
  if (port != npos && port + 1 == end)
    return fault(port, "has a ':' after its host with no port after it (write the port's digits, or leave the ':' "
                       "out)");
  if (port == npos) return std::nullopt;
  // Leading zeros count for nothing; past the highest port the value stops
  // growing, so no run of digits overflows it.
  unsigned long value = 0;
  for (size_t i = port + 1; i < end; ++i) {
    if (text[i] == U'[' || text[i] == U']') return bracketFault(text, i);
    if (!isDigit(text[i])) return fault(i, "holds " + describeCharacter(text[i]) + " in its port, which is digits only");
    value = std::min(value * 10 + (text[i] - U'0'), kHighestPort + 1);
  }
  if (value > kHighestPort)
    return fault(port + 1, "has a port above " + std::to_string(kHighestPort) + ", the highest a port can be");
  return std::nullopt;
}

// The scheme before the first ':', when that ':' comes before any '/',
// '?' or '#'; a relative reference cannot hold ':' in its first segment.
std::optional<UriFault> schemeFault(const Text& text, size_t colon) {
  static const char* const kRule =
      " its scheme, which starts with a letter and holds only letters, digits, '+', '-' and '.' (a relative "
      "reference with ':' in its first segment is written with \"./\" before it)";
  if (colon == 0) return fault(0, std::string("starts with ':', which must end") + kRule);
  for (size_t i = 0; i < colon; ++i) {
    const char32_t c = text[i];
    if (isAlpha(c) || (i > 0 && (isDigit(c) || c == U'+' || c == U'-' || c == U'.'))) continue;
    return fault(i, "holds " + describeCharacter(c) + " in what is before ':'," + kRule);
  }
  return std::nullopt;
}

}  // namespace

std::optional<UriFault> uriReferenceFault(const Text& text) {
  if (auto bad = characterFault(text)) return bad;
  size_t at = 0;
  const size_t colon = text.find_first_of(U":/?#");
  if (colon != npos && text[colon] == U':') {
    if (auto bad = schemeFault(text, colon)) return bad;
    at = colon + 1;
  }
  if (text.compare(at, 2, U"//") == 0) {
    const size_t end = std::min(text.find_first_of(U"/?#", at + 2), text.size());
    if (auto bad = authorityFault(text, at + 2, end)) return bad;
    at = end;
  }
  // The path, then the query, then the fragment: none holds a bracket, the
  // fragment no second '#', only the query a character for private use.
  bool inQuery = false;
  bool inFragment = false;
  for (size_t i = at; i < text.size(); ++i) {
    const char32_t c = text[i];
    if (c == U'[' || c == U']') return bracketFault(text, i);
    if (c == U'#') {
      if (inFragment)
        return fault(i, "holds a second '#': a URI has at most one fragment (write it as %23)");
      inFragment = true;
      inQuery = false;
    } else if (c == U'?' && !inFragment) {
      inQuery = true;
    } else if (isPrivateUse(c) && !inQuery) {
      return privateUseFault(text, i);
    }
  }
  return std::nullopt;
}

}  // namespace abnf2xml
