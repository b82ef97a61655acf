// The grammar converter on a generated grammar of 2,000 rules, beside
// parsing the XML it produces with pugixml alone.
//
//   build-bench/bench/bench_abnf2xml [--rounds=N]
//
//   convert = abnf2xml's work on the grammar's bytes in memory: decode,
//             parse, check the references, write the XML form
//   parse   = pugixml parsing the produced XML
// The converter runs as a program of its own, once per grammar, so each
// timed run is the first one of a fresh child process of this bench, with
// the allocator settings the program has (none of its own); the two
// alternate round by round. The end gives min, median and max of each and
// the ratio of the medians.
#include "Abnf2Xml.h"
#include "alternating.h"

#include <QCoreApplication>
#include <QProcess>
#include <pugixml.hpp>

#include <cstdio>
#include <cstring>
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

// The child: one timed run of `measure` on data built beforehand; prints
// its seconds, or fails.
int oneRun(const char* measure) {
  if (std::strcmp(measure, "convert") == 0) {
    const std::string& text = grammar();
    abnf2xml::Conversion result;
    const double seconds = bench::timed([&] { result = abnf2xml::convertAbnf(text); });
    if (!result.ok) {
      std::fprintf(stderr, "%s\n", result.message.c_str());
      return 1;
    }
    std::printf("%.9f\n", seconds);
    return 0;
  }
  const std::string& xml = producedXml();
  pugi::xml_document doc;
  pugi::xml_parse_result parsed;
  const double seconds = bench::timed([&] { parsed = doc.load_buffer(xml.data(), xml.size()); });
  if (!parsed) return 1;
  std::printf("%.9f\n", seconds);
  return 0;
}

double inFreshProcess(const char* measure) {
  QProcess child;
  child.start(QCoreApplication::applicationFilePath(), {QString("--one-run=") + measure});
  if (!child.waitForFinished(300000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) return -1;
  bool ok = false;
  const double seconds = child.readAllStandardOutput().trimmed().toDouble(&ok);
  return ok ? seconds : -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strncmp(argv[1], "--one-run=", 10) == 0) return oneRun(argv[1] + 10);
  QCoreApplication app(argc, argv);
  const int roundCount = bench::roundsArgument(argc, argv, 9);
  benchmark::Initialize(&argc, argv);
  std::vector<bench::Contender> measures = {
      {"convert_2000_rules", [] { return inFreshProcess("convert"); }, {}},
      {"pugixml_parse_of_its_xml", [] { return inFreshProcess("parse"); }, {}},
  };
  if (!bench::runAlternating(measures, roundCount)) return 1;
  bench::registerTimes(measures);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("\ngrammar: %d rules, %zu bytes in, %zu bytes of XML out; %d alternating rounds, each the first run of\n"
              "a fresh process:\n",
              kRules, grammar().size(), producedXml().size(), roundCount);
  bench::printSpreads(measures);
  return 0;
}
