#pragma once
// The converter as a whole: an ABNF grammar file in, either its XML form or
// an error report out. After a run, the output or the report beside it is
// this run's and the other is gone, or the run names on standard error the
// earlier file it could not remove, so a caller never reads an old result
// as a new one unwarned.
#include "AbnfGrammar.h"
#include "SrgsXmlWriter.h"

#include <cstddef>
#include <string>

namespace abnf2xml {

struct Conversion {
  bool ok = false;
  std::string xml;      // when ok
  Position at;          // when not ok
  std::string message;  // when not ok, as a report shows it
};

// The largest grammar read: far above any hand-written one and room for a
// generated list of some hundred thousand names with their tags. What the
// densest grammar costs is bound by its expansions (kMaxExpansions).
inline constexpr size_t kMaxGrammarBytes = size_t(16) << 20;

// The bytes of an ABNF grammar in their XML form, or the first fault. No
// text or attribute value of the form is longer than maxXmlTextBytes.
Conversion convertAbnf(const std::string& bytes, size_t maxXmlTextBytes = kMaxXmlTextBytes);

// The error report beside an output: its extension replaced by ".err"
// ("ABNFOutput.grxml" -> "ABNFOutput.err").
std::string errorFilePath(const std::string& outputPath);

// One line of the error report: "NAME: line L, column C: MESSAGE", as a
// report shows it.
std::string errorLine(const std::string& inputName, Position at, const std::string& message);

// Exit statuses of the program.
inline constexpr int kConverted = 0;
inline constexpr int kGrammarError = 1;
inline constexpr int kFileError = 2;

// Why the converter refuses to run with these paths, "" when it runs: a
// path is empty, the output folder is missing, is no folder (a regular
// file, say) or cannot be reached (and why: a path too long, a file on the
// way), the output is a folder, the output is the input (compared once "."
// and ".." and symbolic links are resolved), the error report beside the
// output would be the output or the input, or something other than a
// regular file (a device, a FIFO, a folder, a symbolic link) stands at the
// output or the error report, which a run would replace or remove.
std::string pathFault(const std::string& inputPath, const std::string& outputPath);

// Refuses paths that pathFault finds fault with: a message on standard
// error, exit kFileError, no file touched. Otherwise reads the input (only
// a regular file: a FIFO or a device is refused as a fault of the files,
// never waited on), removes an old error report and writes the output
// (whole, through a temporary file beside it); or, on a fault, removes an
// old output and an old report and writes the error report, a fault of the
// files told on standard error too, and the grammar's own fault as well
// when its report cannot be written. An old file that cannot be removed
// (and is not replaced) is named on standard error. Returns the exit
// status.
int convertFile(const std::string& inputPath, const std::string& outputPath);

}  // namespace abnf2xml
