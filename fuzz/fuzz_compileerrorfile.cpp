// The compile error file the server writes: read as a file and each line
// parsed into a message. A message's line index is a line of the editor,
// so it must stay a number the editor can be asked about.
#include "fuzzsupport.h"

#include "compile/CompileErrorFile.h"

#include <climits>

using namespace vxa;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString path = fuzz::writeScratchFile(QStringLiteral("VXAStudio.err"), data, size);
  const std::optional<QStringList> lines = readCompileErrorFile(path);
  VXA_FUZZ_CHECK(lines.has_value());
  for (const QString& line : *lines) {
    VXA_FUZZ_CHECK(!line.contains(u'\n'));
    if (const std::optional<CompileMessage> message = parseCompileErrorLine(line)) {
      VXA_FUZZ_CHECK(message->lineIndex >= INT_MIN && message->lineIndex < INT_MAX);
      VXA_FUZZ_CHECK(message->text.size() <= line.size());
      VXA_FUZZ_CHECK(message->fileName.size() <= line.size());
    }
  }
  return 0;
}
