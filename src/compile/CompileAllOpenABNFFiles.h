#pragma once
// Compiling the grammars open in the extra tabs: each result replaces the
// open tab of its GRXML, the saves take them to the server, and a changed
// common grammar file offers to recompile every grammar of its folder. When
// the server has the grammar script, that script rebuilds the server's
// grammars at the end instead.
namespace vxa {

struct GrammarJob;

// bSilent: no message when nothing refers to the common file, and the
// closing text goes to the progress window instead of a message box (the
// progress window then stays for the caller). Errors of a grammar's
// conversion are shown either way.
void CompileAllOpenABNFFiles(GrammarJob& job, bool bSilent = false);

// The application option that compiles the open grammars before every
// full check of a conversation.
bool bAutoCompileABNFToGRXML();

}  // namespace vxa
