/*
 * Trimming, case folding, splitting and name checks for the compiler's line format. Each helper
 * takes a string_view and returns a new std::string, an optional or a flag. The case-insensitive
 * helpers fold one byte at a time with tolower, so only single-byte letters compare equal across
 * case. splitKeyValue and fileValue return their parts already trimmed.
 */
#include "text.h"

#include <algorithm>
#include <cctype>

namespace sombreline {

namespace {
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
// The cast to unsigned char comes first because tolower is undefined for negative values, which
// bytes above 127 become where char is signed.
char lowerChar(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }
}  // namespace

std::string trim(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return std::string(text);
}

std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), lowerChar);
    return out;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    // The size test comes first so substr never shortens the prefix: "#inc" against "#include" is
    // false.
    return text.size() >= prefix.size() && equalsNoCase(text.substr(0, prefix.size()), prefix);
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size()
           && std::equal(a.begin(), a.end(), b.begin(),
                         [](char x, char y) { return lowerChar(x) == lowerChar(y); });
}

std::optional<KeyValue> splitKeyValue(std::string_view line) {
    const auto eq = line.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    // The split is at the first "=", so "a = b = c" gives key "a" and value "b = c".
    KeyValue kv{trim(line.substr(0, eq)), trim(line.substr(eq + 1))};
    if (kv.key.empty()) return std::nullopt;
    return kv;
}

std::string fileValue(std::string_view text) {
    const auto open = text.find('"');
    if (open != std::string_view::npos) {
        const auto close = text.find('"', open + 1);
        // An opening quote with no closing one gives an empty name: `"abc` yields "".
        if (close == std::string_view::npos) return {};
        return trim(text.substr(open + 1, close - open - 1));
    }
    // With no quotes, `sub/a.vxh ; shared` gives "sub/a.vxh"; with no ";", find returns npos and
    // the whole text is kept.
    return trim(text.substr(0, text.find(';')));
}

std::string unquote(std::string_view text) {
    // The size test keeps a lone `"` from being stripped.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
        text.remove_prefix(1);
        text.remove_suffix(1);
    }
    return std::string(text);
}

bool isName(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.';
    });
}

}  // namespace sombreline
