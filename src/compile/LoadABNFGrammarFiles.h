#pragma once
// After a compile: the ABNF source of every included GRXML joins the
// included files (and, when the server has no grammar script, the common
// grammar file of its folder), so the grammars open as extra tabs.
namespace vxa {

struct GrammarJob;

// Visits the included files listed when it starts; the files it adds are
// not visited again.
void LoadABNFGrammarFiles(GrammarJob& job);

}  // namespace vxa
