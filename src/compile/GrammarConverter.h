#pragma once
// The ABNF-to-GRXML converter program (ABNFCompile/abnf2xml in the program
// folder), started with an argument list, never through a shell, and given
// a time limit: one that does not finish in time is ended, so a converter
// that hangs never holds the IDE for good. Like the compiler wait it
// replaces, the wait blocks without processing window messages.
#include <QString>

namespace vxa {

class GrammarConverter {
public:
  enum class End { Finished, Ended };

  // The program's path in the program folder.
  static QString programPath();

  // Converts input to output (the converter writes its error report beside
  // the output). Throws RuntimeError(53, "File not found") when the program
  // cannot be started.
  static End convert(const QString& strInputPath, const QString& strOutputPath, int timeLimitMs);
};

}  // namespace vxa
