#pragma once
// "Show graph of current conversation": the outside graph tool, started on
// the program folder that holds the compiled conversation.
#include <QString>

namespace vxa {

inline const QString kGraphNeedsCompileText = QStringLiteral(
    "Current conversation is not loaded or did not compile properly - cannot run graph utility.");

// Does nothing when no tool exists at the path (an empty path included).
// Without a compiled conversation in the program folder it says so and
// starts nothing. The tool gets the program folder as its one argument and
// is not waited for.
void ShowGraph(const QString& strGraphToolPath, const QString& strProgramFolder);

}  // namespace vxa
