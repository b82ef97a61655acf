#pragma once
// The options of the server's conversation compile, kept as one keyword
// string below the product settings key. The script compile run adds
// "deadstates" to its command when the string holds that keyword.
#include <QString>

namespace vxa {

inline const QString kCompilerOptionsValue = QStringLiteral("CompilerOptions");
inline const QString kCompilerSkipGrammarChecksValue = QStringLiteral("CompilerSkipGrammarChecks");

struct CompilerKeywords {
  bool codeBlocks = false;
  bool deadStates = false;
  bool srgsSupport = false;
  bool operator==(const CompilerKeywords&) const = default;
};

// Which keywords the stored text holds: a plain substring test that ignores
// case, so a keyword inside a longer word still counts.
CompilerKeywords compilerKeywordsIn(const QString& options);
// The ticked keywords in their fixed order, each followed by one space;
// "" when none is ticked.
QString strCompilerOptions(const CompilerKeywords& keywords);

}  // namespace vxa
