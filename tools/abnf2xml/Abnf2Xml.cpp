#include "Abnf2Xml.h"

#include "AbnfParser.h"
#include "AbnfSource.h"
#include "ConverterFiles.h"
#include "ReportText.h"
#include "SrgsXmlWriter.h"

#include <cstdio>
#include <filesystem>
#include <functional>

namespace abnf2xml {
namespace {

namespace fs = std::filesystem;

// Whether two paths name one file: the same path once "." and ".." and
// symbolic links are resolved, or two links to one file.
bool sameFile(const std::string& a, const std::string& b) {
  std::error_code error;
  const fs::path canonicalA = fs::weakly_canonical(a, error);
  if (error) return a == b;
  const fs::path canonicalB = fs::weakly_canonical(b, error);
  if (error) return a == b;
  if (canonicalA == canonicalB) return true;
  return fs::exists(canonicalA, error) && fs::exists(canonicalB, error) &&
         fs::equivalent(canonicalA, canonicalB, error);
}

void tellTheUser(const std::string& line) {
  std::fprintf(stderr, "abnf2xml: %s\n", readableInReport(line).c_str());
}

}  // namespace

std::string pathFault(const std::string& inputPath, const std::string& outputPath) {
  // An empty argument names nothing, not the current folder.
  if (inputPath.empty()) return "no grammar was named: the input's path is empty";
  if (outputPath.empty()) return "no output was named: the output's path is empty";
  const std::string outputName = fs::path(outputPath).filename().string();
  fs::path folder = fs::path(outputPath).parent_path();
  if (folder.empty()) folder = ".";
  // Only a folder that is not there is missing; a file where it should be,
  // or one that cannot be looked at (a path too long, a folder not to be
  // entered), says so.
  if (const std::string why = folderFault(folder.string()); !why.empty())
    return "the output folder " + folder.string() + " " + why;
  std::error_code error;
  if (outputName.empty() || fs::is_directory(outputPath, error))
    return "the output " + outputPath + " is a folder, not a file name";
  if (sameFile(inputPath, outputPath))
    return "the output " + outputPath + " is the grammar itself, which writing it would overwrite";
  const std::string errorPath = errorFilePath(outputPath);
  if (sameFile(errorPath, outputPath))
    return "the output " + outputPath +
           " has the name of its own error report, which ends in .err: give it another extension";
  if (sameFile(errorPath, inputPath))
    return "the error report beside the output, " + errorPath + ", is the grammar itself: give the output another name";
  // A run replaces or removes both names; only a file of its own may stand
  // there, never a device, a FIFO, a folder or a link to something else.
  if (const std::string kind = foreignKind(outputPath); !kind.empty())
    return "the output " + outputPath + " is " + kind + ", not a regular file, which the converter would replace";
  if (const std::string kind = foreignKind(errorPath); !kind.empty())
    return "the error report beside the output, " + errorPath + ", is " + kind +
           ", not a regular file, which the converter would replace or remove";
  return {};
}

Conversion convertAbnf(const std::string& bytes, size_t maxXmlTextBytes) {
  Conversion result;
  try {
    if (bytes.size() > kMaxGrammarBytes)
      throw AbnfError({}, "the grammar is larger than " + std::to_string(kMaxGrammarBytes >> 20) +
                              " MiB, the most that converts within the IDE's time and memory limits");
    // One stage at a time, each one's input released before the next
    // stage's output grows.
    Grammar grammar = parseAbnf(decodeSource(bytes));
    result.xml = writeSrgsXml(std::move(grammar), maxXmlTextBytes);
    result.ok = true;
  } catch (const AbnfError& error) {
    result.at = error.at();
    result.message = readableInReport(error.what());
  }
  return result;
}

std::string errorFilePath(const std::string& outputPath) {
  return fs::path(outputPath).replace_extension(".err").string();
}

std::string errorLine(const std::string& inputName, Position at, const std::string& message) {
  return readableInReport(inputName + ": line " + std::to_string(at.line) + ", column " +
                          std::to_string(at.column) + ": " + message) +
         "\n";
}

int convertFile(const std::string& inputPath, const std::string& outputPath) {
  // Paths that would make the run overwrite the grammar, or lose its own
  // result, are refused before anything is read or written.
  if (const std::string fault = pathFault(inputPath, outputPath); !fault.empty()) {
    tellTheUser(fault);
    return kFileError;
  }
  const std::string errorPath = errorFilePath(outputPath);
  const std::string inputName = fs::path(inputPath).filename().string();
  // An earlier run's output or report beside this run's result would be
  // read as this run's. It goes before this run writes its own file, so a
  // file that cannot be written (a full disk, the file-size limit) leaves
  // no older one in its place; one that can neither go nor be replaced (a
  // sticky folder and a file of another user, a folder no one may write
  // in) is named on standard error.
  auto earlierStays = [](const std::string& path, const std::string& why) {
    tellTheUser("the earlier run's " + path + " stays, as it could not be removed: " + why +
                "; it is not this run's result");
  };
  auto removeEarlier = [&](const std::string& path) {
    if (const std::string why = removeRegularFile(path); !why.empty()) earlierStays(path, why);
  };
  // The report: "" once written, else why not, with the earlier report
  // that stays named after it.
  auto writeReport = [&](const std::string& text, const std::function<void(const std::string&)>& tellWhyNot) {
    const std::string stays = removeRegularFile(errorPath);
    const std::string why = writeFileWhole(errorPath, text);
    if (why.empty()) return true;
    tellWhyNot(why);
    if (!stays.empty()) earlierStays(errorPath, stays);
    return false;
  };
  auto fileFault = [&](const std::string& message) {
    const std::string line = readableInReport(inputName + ": " + message);
    tellTheUser(line);
    removeEarlier(outputPath);
    writeReport(line + "\n", [&](const std::string& why) {
      tellTheUser("cannot write the error report " + errorPath + ": " + why);
    });
    return kFileError;
  };

  std::string bytes;
  if (const std::string why = readRegularFile(inputPath, kMaxGrammarBytes, bytes); !why.empty())
    return fileFault("cannot read the grammar: " + why);
  const Conversion conversion = convertAbnf(bytes);
  std::string().swap(bytes);
  if (!conversion.ok) {
    removeEarlier(outputPath);
    const std::string report = errorLine(inputName, conversion.at, conversion.message);
    const bool written = writeReport(report, [&](const std::string& why) {
      // The grammar's fault is told all the same, where the user sees it.
      tellTheUser(report.substr(0, report.size() - 1));
      tellTheUser("cannot write the error report " + errorPath + ": " + why);
    });
    return written ? kGrammarError : kFileError;
  }
  const std::string reportStays = removeRegularFile(errorPath);
  if (const std::string why = writeFileWhole(outputPath, conversion.xml); !why.empty())
    return fileFault("cannot write " + fs::path(outputPath).filename().string() + ": " + why);
  if (!reportStays.empty()) earlierStays(errorPath, reportStays);
  return kConverted;
}

}  // namespace abnf2xml
