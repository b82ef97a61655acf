// Small text helpers of the compiler's line format.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sombreline {

std::string trim(std::string_view text);
std::string lower(std::string_view text);
bool startsWithNoCase(std::string_view text, std::string_view prefix);
bool equalsNoCase(std::string_view a, std::string_view b);

struct KeyValue {
    std::string key;
    std::string value;
};

// "key = value" split at the first "=", both sides trimmed; nothing when the
// line has no "=" or no key.
std::optional<KeyValue> splitKeyValue(std::string_view line);

// A file named after "#include" or "File =": the text between the first pair
// of double quotes, or else everything up to a ";" comment; trimmed.
std::string fileValue(std::string_view text);

// Removes one pair of surrounding double quotes.
std::string unquote(std::string_view text);

// A state, macro, prompt or phrase name: letters, digits, "_" and ".".
bool isName(std::string_view text);

}  // namespace sombreline
