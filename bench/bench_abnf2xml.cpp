// The grammar converter on a generated grammar of 2,000 rules, beside
// parsing the XML it produces with pugixml alone.
//
//   build-bench/bench/bench_abnf2xml [--benchmark_filter=REGEX]
//
//   convert = abnf2xml's work on the grammar's bytes in memory: decode,
//             parse, check the references, write the XML form
//   parse   = pugixml parsing the produced XML
// The end of the output gives the ratio of the two medians. Freed memory
// stays with the process (as in a steady state), so the figures show the
// work rather than the kernel handing out fresh pages for each run.
#include "Abnf2Xml.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <cstdio>
#include <malloc.h>
#include <string>
#include <vector>

namespace {

constexpr int kRules = 2000;

// Every rule uses most of the form: weights, repeats with probabilities,
// optional parts, quoted tokens with a language, tags and references.
std::string generatedGrammar() {
  std::string text = "#ABNF 1.0 UTF-8;\nlanguage en-US;\nmode voice;\nroot $rule0;\ntag-format <semantics/1.0>;\n";
  for (int i = 0; i < kRules; ++i) {
    const std::string n = std::to_string(i);
    const std::string next = i + 1 < kRules ? "$rule" + std::to_string(i + 1) : "$NULL";
    text += (i % 2 ? "private" : "public");
    text += " $rule" + n + " = /2.5/ word" + n + " " + next + " <0-3 /0.4/> {out.n" + n + " = 1;}\n" +
            "  | /1/ \"quoted phrase " + n + "\"!en-GB [please] (yes | no)<1->\n" +
            "  | $<other.grxml#r" + n + "> // a comment\n  ;\n";
  }
  return text;
}

const std::string& grammar() {
  static const std::string text = generatedGrammar();
  return text;
}

const std::string& producedXml() {
  static const std::string xml = abnf2xml::convertAbnf(grammar()).xml;
  return xml;
}

void BM_Convert(benchmark::State& state) {
  for (auto _ : state) {
    abnf2xml::Conversion result = abnf2xml::convertAbnf(grammar());
    if (!result.ok) state.SkipWithError(result.message.c_str());
    benchmark::DoNotOptimize(result.xml.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(grammar().size()));
}

void BM_ParseProduced(benchmark::State& state) {
  const std::string& xml = producedXml();
  for (auto _ : state) {
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
    if (!parsed) state.SkipWithError(parsed.description());
    benchmark::DoNotOptimize(doc.first_child());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(xml.size()));
}

BENCHMARK(BM_Convert)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_ParseProduced)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// Keeps the medians to print their ratio after the run.
class MedianReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs)
      if (run.aggregate_name == "median") medians_.push_back({run.run_name.function_name, run.GetAdjustedRealTime()});
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    double convert = 0, parse = 0;
    for (const auto& [name, time] : medians_) (name == "BM_Convert" ? convert : parse) = time;
    std::printf("\ngrammar: %d rules, %zu bytes in, %zu bytes of XML out\n", kRules, grammar().size(),
                producedXml().size());
    if (convert > 0 && parse > 0)
      std::printf("median convert %.2f ms, pugixml parse %.2f ms: convert / parse = %.1f\n", convert, parse,
                  convert / parse);
  }

private:
  std::vector<std::pair<std::string, double>> medians_;
};

}  // namespace

int main(int argc, char** argv) {
  mallopt(M_MMAP_THRESHOLD, 1 << 30);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  benchmark::Initialize(&argc, argv);
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
