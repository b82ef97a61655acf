#pragma once
// The ABNF-to-GRXML converter program (ABNFCompile/abnf2xml in the program
// folder), started with an argument list, never through a shell, and given
// a time limit: one that does not finish in time is ended, so a converter
// that hangs never holds the IDE for good. The wait sleeps in short steps
// and lets window events run between them, as the other remote jobs do:
// the window answers, and the user can stop the compile.
#include "platform/errorstep.h"

#include <QString>

namespace vxa {

// Thrown by GrammarConverter::convert once the user stopped the compile.
// It is a DeliberateEnd, so the compile's steps (runStep) pass it on
// untouched: the compile ends where it stands, without reporting each
// grammar left as failed, up to the command that started it.
struct GrammarCompileStopped : DeliberateEnd {};

class GrammarConverter {
public:
  enum class End { Finished, Ended };

  // The program's path in the program folder.
  static QString programPath();

  // Converts input to output (the converter writes its error report beside
  // the output). Throws RuntimeError(53, "File not found") when the program
  // cannot be started. A converter ended by the time limit or a stop leaves
  // nothing in the output's folder that was not there before it started
  // (no half-written temporary file, no output or report of its own).
  // Throws GrammarCompileStopped, before starting or once the converter
  // was ended, while a stop is requested.
  static End convert(const QString& strInputPath, const QString& strOutputPath, int timeLimitMs);

  // The Stop command: the converter that runs is ended, and every later
  // convert throws, until clearStop (the stopped compile has unwound).
  static void requestStop();
  static bool stopRequested();
  static void clearStop();
};

}  // namespace vxa
