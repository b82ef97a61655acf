#include "Abnf2Xml.h"

#include "AbnfParser.h"
#include "AbnfSource.h"
#include "SrgsXmlWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace abnf2xml {
namespace {

namespace fs = std::filesystem;

// Reads one byte past the largest grammar at most: enough to refuse a
// larger file without holding all of it.
bool readFile(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.resize(kMaxGrammarBytes + 1);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<size_t>(in.gcount()));
  return !in.bad();
}

// Writes through a temporary file renamed over the target, so a reader
// never sees half a file.
bool writeFileWhole(const std::string& path, const std::string& bytes) {
  const std::string temporary = path + ".part" + std::to_string(::getpid());
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) {
      out.close();
      fs::remove(temporary);
      return false;
    }
  }
  std::error_code error;
  fs::rename(temporary, path, error);
  if (error) fs::remove(temporary, error);
  return !error;
}

void removeIfThere(const std::string& path) {
  std::error_code ignored;
  fs::remove(path, ignored);
}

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

void tellTheUser(const std::string& line) { std::fprintf(stderr, "abnf2xml: %s\n", line.c_str()); }

}  // namespace

std::string pathFault(const std::string& inputPath, const std::string& outputPath) {
  const std::string outputName = fs::path(outputPath).filename().string();
  fs::path folder = fs::path(outputPath).parent_path();
  if (folder.empty()) folder = ".";
  std::error_code error;
  if (!fs::is_directory(folder, error)) return "the output folder " + folder.string() + " does not exist";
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
  return {};
}

Conversion convertAbnf(const std::string& bytes) {
  Conversion result;
  try {
    if (bytes.size() > kMaxGrammarBytes)
      throw AbnfError({}, "the grammar is larger than " + std::to_string(kMaxGrammarBytes >> 20) +
                              " MiB, the most that converts within the IDE's time and memory limits");
    // One stage at a time, each one's input released before the next
    // stage's output grows.
    Grammar grammar = parseAbnf(decodeSource(bytes));
    result.xml = writeSrgsXml(std::move(grammar));
    result.ok = true;
  } catch (const AbnfError& error) {
    result.at = error.at();
    result.message = error.what();
  }
  return result;
}

std::string errorFilePath(const std::string& outputPath) {
  return fs::path(outputPath).replace_extension(".err").string();
}

std::string errorLine(const std::string& inputName, Position at, const std::string& message) {
  return inputName + ": line " + std::to_string(at.line) + ", column " + std::to_string(at.column) + ": " +
         message + "\n";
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
  auto fileFault = [&](const std::string& message) {
    tellTheUser(inputName + ": " + message);
    removeIfThere(outputPath);
    writeFileWhole(errorPath, inputName + ": " + message + "\n");
    return kFileError;
  };

  std::string bytes;
  if (!readFile(inputPath, bytes)) return fileFault("cannot read the grammar: " + std::string(std::strerror(errno)));
  const Conversion conversion = convertAbnf(bytes);
  if (!conversion.ok) {
    removeIfThere(outputPath);
    if (!writeFileWhole(errorPath, errorLine(inputName, conversion.at, conversion.message))) {
      tellTheUser("cannot write the error report " + errorPath + ": " + std::strerror(errno));
      return kFileError;
    }
    return kGrammarError;
  }
  if (!writeFileWhole(outputPath, conversion.xml))
    return fileFault("cannot write " + fs::path(outputPath).filename().string() + ": " + std::strerror(errno));
  removeIfThere(errorPath);
  return kConverted;
}

}  // namespace abnf2xml
