#pragma once
// The compiles of the phrase servers that follow a script compile: first
// the common phrase server of the current language, then the script's own
// phrase server, whose messages replace the error grid's.
#include <QString>

namespace vxa {

struct CompileJob;

inline const QString kNoPhraseServerLoadedText = QStringLiteral("no phrase server file loaded");

struct PhraseCompileOutcome {
  bool bRan = false;       // false: no phrase server path
  bool bTimedOut = false;  // the run never finished
  bool bModelLoaded = false;
};

// Compiles "<phrase server folder>/Common_<language>.ps" into
// XMLCommonPhraseCompile.XML and loads it with its macros. Its error file
// (XMLCommonConvCompile.Err) is not listed.
PhraseCompileOutcome CompileCommonPhraseServer(CompileJob& job);

// Compiles the phrase server into XMLPhraseCompile.XML with its messages in
// XMLConvCompile.Err, lists them, loads the XML with its macros, then shows
// the error grid exactly while counted errors exist.
PhraseCompileOutcome CheckPhraseSyntax(CompileJob& job);

}  // namespace vxa
