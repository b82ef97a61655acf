// Include, grammar and import lines of the scripts and phrase servers the
// user opens: every line read as a reference, every file read for import
// and template sections.
#include "fuzzsupport.h"

#include "scriptmodel/IncludeScanner.h"

using namespace vxa;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  QStringList lines = text.split(u'\n');
  for (QString& line : lines) {
    if (line.endsWith(u'\r')) line.chop(1);
    if (const std::optional<IncludeReference> reference = includeReferenceOfLine(line)) {
      VXA_FUZZ_CHECK(reference->value.size() <= line.size());
      if (reference->kind == IncludeReference::Kind::Grammar)
        for (const QString& path : grammarReferencePaths(reference->value)) VXA_FUZZ_CHECK(!path.isEmpty());
    }
  }
  for (const QString& value : scriptImportValues(lines)) VXA_FUZZ_CHECK(!value.contains(u'\n'));
  for (const QString& value : importValues(lines)) VXA_FUZZ_CHECK(!value.contains(u'\n'));
  return 0;
}
