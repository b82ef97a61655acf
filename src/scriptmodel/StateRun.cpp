#include "scriptmodel/StateRun.h"

namespace vxa {
namespace {

constexpr size_t kNone = std::string_view::npos;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Reads the markup of a text: start tags, end tags, comments and
// processing instructions, each from its '<' to just past its end.
class MarkupScanner {
public:
  explicit MarkupScanner(std::string_view text) : text_(text) {}

  bool at(size_t i, std::string_view what) const { return text_.substr(i, what.size()) == what; }
  bool isEndTag(size_t i) const { return at(i, "</"); }
  // A start tag named State, as a name ends: at a blank, '/' or '>'.
  bool isStateStartTag(size_t i) const {
    return at(i, "<State") && i + 6 < text_.size() &&
           (isSpace(text_[i + 6]) || text_[i + 6] == '/' || text_[i + 6] == '>');
  }
  // Declarations of any kind (comments excepted): CDATA, document types.
  bool isDeclaration(size_t i) const { return at(i, "<!") && !at(i, "<!--"); }

  // Just past the markup at i; kNone when it does not end.
  size_t skipComment(size_t i) const { return past(text_.find("-->", i + 4), 3); }
  size_t skipInstruction(size_t i) const { return past(text_.find("?>", i + 2), 2); }
  size_t skipEndTag(size_t i) const { return past(text_.find('>', i + 2), 1); }
  // A start tag's end, quoted attribute values passed over; whether it
  // closes itself goes to `empty`.
  size_t skipStartTag(size_t i, bool& empty) const {
    for (size_t j = i + 1; j < text_.size(); ++j) {
      const char c = text_[j];
      if (c == '"' || c == '\'') {
        j = text_.find(c, j + 1);
        if (j == kNone) return kNone;
      } else if (c == '<') {
        return kNone;
      } else if (c == '>') {
        empty = text_[j - 1] == '/';
        return j + 1;
      }
    }
    return kNone;
  }

  // Just past one element that starts at i, or kNone.
  size_t skipElement(size_t i) const {
    int depth = 0;
    do {
      if (at(i, "<!") || at(i, "<?")) return kNone;
      if (isEndTag(i)) {
        i = skipEndTag(i);
        --depth;
      } else {
        bool empty = false;
        i = skipStartTag(i, empty);
        if (!empty) ++depth;
      }
      if (i == kNone) return kNone;
      if (depth > 0) i = text_.find('<', i);
    } while (depth > 0 && i != kNone);
    return depth == 0 ? i : kNone;
  }

  size_t skipSpace(size_t i) const {
    while (i < text_.size() && isSpace(text_[i])) ++i;
    return i;
  }

private:
  size_t past(size_t found, size_t length) const { return found == kNone ? kNone : found + length; }
  std::string_view text_;
};

// The first State start tag in document order, or kNone.
size_t firstStateTag(const MarkupScanner& scan, std::string_view text) {
  // A skip that finds no end gives kNone, and the search from there finds nothing.
  for (size_t i = text.find('<'); i != kNone; i = text.find('<', i)) {
    if (scan.isStateStartTag(i)) return i;
    if (scan.isDeclaration(i)) return kNone;
    if (scan.at(i, "<!--")) {
      i = scan.skipComment(i);
    } else if (scan.at(i, "<?")) {
      i = scan.skipInstruction(i);
    } else if (scan.isEndTag(i)) {
      i = scan.skipEndTag(i);
    } else {
      bool empty = false;
      i = scan.skipStartTag(i, empty);
    }
  }
  return kNone;
}

}  // namespace

std::optional<StateRun> findStateRun(std::string_view text, size_t statesPerPart) {
  const MarkupScanner scan(text);
  StateRun run;
  run.begin = firstStateTag(scan, text);
  if (run.begin == kNone) return std::nullopt;
  for (size_t i = run.begin;;) {
    i = scan.skipSpace(i);
    if (i >= text.size() || text[i] != '<') return std::nullopt;
    if (scan.isEndTag(i)) {
      run.end = i;
      break;
    }
    if (!scan.isStateStartTag(i)) return std::nullopt;
    i = scan.skipElement(i);
    if (i == kNone) return std::nullopt;
    if (++run.states % statesPerPart == 0) run.cuts.push_back(i);
  }
  // The last part takes the space up to the end, rather than a part of
  // space alone following it.
  if (!run.cuts.empty() && run.states % statesPerPart == 0)
    run.cuts.back() = run.end;
  else
    run.cuts.push_back(run.end);
  return run;
}

}  // namespace vxa
