#pragma once
// Where the states of a compiled script lie in its prepared text, found by
// a scan of the markup rather than a parse: the run of State elements from
// the first State start tag up to the end tag of their parent, cut after
// every few hundred states. The states can then be parsed a part at a time,
// and the rest of the document alone, rather than the whole document at
// once: a large conversation's whole document is many times the size of
// what is kept of it.
//
// Only the plain shape the compiler writes is recognised: nothing but State
// elements and whitespace in the run, no comment, CDATA section, processing
// instruction or document type inside it, no CDATA section or document type
// before it. Any other text gives std::nullopt, and the whole document is
// parsed instead. The scan does not check the markup: the parse of each
// part and of the rest does.
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace vxa {

struct StateRun {
  size_t begin = 0;  // the '<' of the first State start tag
  size_t end = 0;    // the '<' of the parent's end tag
  // Where each part ends, in order; the last one is `end`.
  std::vector<size_t> cuts;
  size_t states = 0;
};

std::optional<StateRun> findStateRun(std::string_view text, size_t statesPerPart);

}  // namespace vxa
