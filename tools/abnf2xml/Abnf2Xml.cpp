#include "Abnf2Xml.h"

#include "AbnfParser.h"
#include "AbnfSource.h"
#include "SrgsXmlWriter.h"

#include <cerrno>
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

}  // namespace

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
  const std::string errorPath = errorFilePath(outputPath);
  const std::string inputName = fs::path(inputPath).filename().string();
  auto fileFault = [&](const std::string& message) {
    removeIfThere(outputPath);
    writeFileWhole(errorPath, inputName + ": " + message + "\n");
    return kFileError;
  };

  std::string bytes;
  if (!readFile(inputPath, bytes)) return fileFault("cannot read the grammar: " + std::string(std::strerror(errno)));
  const Conversion conversion = convertAbnf(bytes);
  if (!conversion.ok) {
    removeIfThere(outputPath);
    if (!writeFileWhole(errorPath, errorLine(inputName, conversion.at, conversion.message))) return kFileError;
    return kGrammarError;
  }
  if (!writeFileWhole(outputPath, conversion.xml))
    return fileFault("cannot write " + fs::path(outputPath).filename().string() + ": " + std::strerror(errno));
  removeIfThere(errorPath);
  return kConverted;
}

}  // namespace abnf2xml
