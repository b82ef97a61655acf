#pragma once
// Recompiling every grammar of a server folder after its common grammar
// file changed: each grammar not open in a tab is fetched afresh, compiled
// with the common file, and its GRXML uploaded over the server's.
#include <QString>

namespace vxa {

struct GrammarJob;

// Adds to the counters: a grammar counts as compiled when it converted and
// its GRXML, if the server has one, took the new one; as failed when it did
// not convert or that upload failed. A grammar without a GRXML on the
// server gets none. The folder is given without a trailing "/". Throws
// RuntimeError when the folder cannot be listed.
void ReCompileAllABNFFiles(GrammarJob& job, const QString& strPathToABNFFiles, int& iGoodCount, int& iBadCount);

}  // namespace vxa
