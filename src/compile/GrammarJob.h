#pragma once
// Everything a grammar compile works on, handed in by the main window: the
// server's files, the window side and the included-files lists.
namespace vxa {

class GrammarHost;
class RelatedFiles;
class ServerFiles;

// How long one grammar's conversion may take before the converter is
// ended: far longer than any grammar needs, short enough that a converter
// that hangs does not hold the IDE for good.
inline constexpr int kConverterTimeLimitMs = 60000;

struct GrammarJob {
  ServerFiles& files;
  GrammarHost& host;
  RelatedFiles& related;
  int converterTimeLimitMs = kConverterTimeLimitMs;
};

}  // namespace vxa
