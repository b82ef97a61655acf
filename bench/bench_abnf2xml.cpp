// The grammar converter on a generated grammar of 2,000 rules, beside
// parsing the XML it produces with pugixml alone; and the converter on the
// largest grammar it accepts, in the shapes that cost it most, with the
// peak memory of the process.
//
//   build-bench/bench/bench_abnf2xml [--rounds=N]
//
//   convert = abnf2xml's work on the grammar's bytes in memory: decode,
//             parse, check the references, write the XML form
//   parse   = pugixml parsing the produced XML
//   largest = the converter on one shape repeated up to the largest grammar
//             it accepts (kMaxGrammarBytes, or kMaxExpansions for the dense
//             shapes): the IDE gives it 60 s and the machine should not lose
//             1 GiB to it
//   trivial_program = the built converter program run on a grammar of one
//             rule, start to exit, with the program's peak memory: what
//             every compile of a small grammar costs beyond its own work
//   ide_compile = what the IDE's compile does with the largest grammar of
//             the shapes that write the most: the built converter program
//             run on it, then the output's line ends made DOS ones; with
//             the peak memory of the converter and of the bench's process
// The converter runs as a program of its own, once per grammar, so each
// timed run is the first one of a fresh child process of this bench, with
// the allocator settings the program has (none of its own); the measures
// alternate round by round. The end gives min, median and max of each, the
// ratio of the first two medians, and each largest grammar's peak memory.
#include "Abnf2Xml.h"
#include "AbnfParser.h"
#include "alternating.h"
#include "compile/GrammarConverter.h"
#include "remote/LineEnds.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <pugixml.hpp>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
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

// The shapes that give the converter the most to hold or to write per
// byte of input: each unit is repeated between an opening and a closing up
// to the largest grammar the converter accepts, by its bytes or by the
// expansions it counts (cost per unit; fixed for the rest of the grammar).
struct DenseShape {
  const char* name;
  std::string open;
  const char* unit;
  std::string close;
  size_t cost;
  size_t fixed;
};

// "$a = x" counts five expansions: the rule two, its alternatives, its
// sequence and "x".
const std::string kRuleStart = "$a = x";
constexpr size_t kRuleCost = 5;
// Nesting as deep as the XML form allows: each group is an item level of
// its own, below the grammar and the rule, and counts three expansions
// (the group, its alternatives and its sequence).
constexpr int kDeepGroups = 250;

const std::vector<DenseShape>& denseShapes() {
  static const std::vector<DenseShape> shapes = {
      {"alternatives", kRuleStart, "|a", ";\n", 2, kRuleCost},
      {"optionals", kRuleStart, "[a]", ";\n", 4, kRuleCost},
      {"grouped_alternatives", kRuleStart, "(a|b)", ";\n", 6, kRuleCost},
      {"repeats", kRuleStart, " a<2>", ";\n", 3, kRuleCost},
      {"tagged_names", kRuleStart, "|Main Street {out=\"MAIN\";}", ";\n", 4, kRuleCost},
      {"deep_tags", kRuleStart + std::string(kDeepGroups, '('), "{}", std::string(kDeepGroups, ')') + ";\n", 1,
       kRuleCost + 3 * kDeepGroups},
      {"one_line_examples", "/**", " @example a", "\n*/\n" + kRuleStart + ";\n", 1, kRuleCost},
  };
  return shapes;
}

std::string largestGrammar(const DenseShape& shape) {
  const std::string head = "#ABNF 1.0;\n" + shape.open;
  const size_t units =
      std::min((abnf2xml::kMaxGrammarBytes - head.size() - shape.close.size()) / std::strlen(shape.unit),
               (abnf2xml::kMaxExpansions - shape.fixed) / shape.cost);
  std::string text = head;
  text.reserve(abnf2xml::kMaxGrammarBytes);
  for (size_t i = 0; i < units; ++i) text += shape.unit;
  return text + shape.close;
}

long peakKibibytes(int who = RUSAGE_SELF) {
  rusage usage{};
  getrusage(who, &usage);
  return usage.ru_maxrss;
}

// What the IDE's compile does with the grammar: the converter program run
// on it as a process of its own, then the output's line ends made DOS
// ones in the IDE. Prints the seconds of both and the peak memory of the
// converter's process and of this one (standing in for the IDE's).
int oneIdeCompile(const DenseShape& shape) {
  QTemporaryDir folder;
  if (!folder.isValid()) return 1;
  const QString input = folder.filePath("ABNFTemp.abnf"), output = folder.filePath("ABNFOutput.grxml");
  {
    QFile file(input);
    const std::string text = largestGrammar(shape);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), qint64(text.size())) != qint64(text.size()))
      return 1;
  }
  qputenv("VXA_PROGRAM_FOLDER", VXA_BUILD_PROGRAM_DIR);
  bool converted = false;
  const double seconds = bench::timed([&] {
    converted = vxa::GrammarConverter::convert(input, output, 60000) == vxa::GrammarConverter::End::Finished &&
                QFile::exists(output);
    if (converted) vxa::convertFileUnixToDos(output);
  });
  if (!converted) {
    std::fprintf(stderr, "%s was not converted within 60 s\n", shape.name);
    return 1;
  }
  std::printf("%.9f %ld %ld\n", seconds, peakKibibytes(RUSAGE_CHILDREN), peakKibibytes());
  return 0;
}

// The converter program on a grammar of one rule, as a process of its own;
// prints its seconds and its peak memory.
int oneTrivialProgram() {
  QTemporaryDir folder;
  if (!folder.isValid()) return 1;
  const QByteArray input = QFile::encodeName(folder.filePath("ABNFTemp.abnf"));
  const QByteArray output = QFile::encodeName(folder.filePath("ABNFOutput.grxml"));
  {
    QFile file(QString::fromLocal8Bit(input));
    if (!file.open(QIODevice::WriteOnly) || file.write("#ABNF 1.0;\npublic $yes = yes | sure;\n") < 0) return 1;
  }
  const QByteArray program = VXA_BUILD_PROGRAM_DIR "/ABNFCompile/abnf2xml";
  int status = -1;
  const double seconds = bench::timed([&] {
    const pid_t child = ::fork();
    if (child == 0) {
      ::execl(program.constData(), program.constData(), input.constData(), output.constData(), nullptr);
      ::_exit(127);
    }
    if (child > 0) ::waitpid(child, &status, 0);
  });
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return 1;
  std::printf("%.9f %ld\n", seconds, peakKibibytes(RUSAGE_CHILDREN));
  return 0;
}

// The child: one timed run of `measure` on data built beforehand; prints
// its seconds (and, for the largest grammars, the peak memory), or fails.
int oneRun(const char* measure) {
  for (const DenseShape& shape : denseShapes()) {
    if (std::string("ide_compile_") + shape.name == measure) return oneIdeCompile(shape);
    if (std::string("largest_") + shape.name != measure) continue;
    const std::string text = largestGrammar(shape);
    abnf2xml::Conversion result;
    const double seconds = bench::timed([&] { result = abnf2xml::convertAbnf(text); });
    if (!result.ok) {
      std::fprintf(stderr, "%s\n", result.message.c_str());
      return 1;
    }
    std::printf("%.9f %ld\n", seconds, peakKibibytes());
    return 0;
  }
  if (std::strcmp(measure, "trivial_program") == 0) return oneTrivialProgram();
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

// The peak memory of each largest-grammar run, by measure and process.
std::map<QString, std::vector<double>>& peaks() {
  static std::map<QString, std::vector<double>> byMeasure;
  return byMeasure;
}

double inFreshProcess(const QString& measure) {
  const QList<double> figures = bench::figuresInFreshChild({"--one-run=" + measure});
  if (figures.isEmpty()) return -1;
  if (figures.size() == 2) peaks()[measure].push_back(figures[1] / 1024);
  if (figures.size() == 3) {
    peaks()[measure + " (converter)"].push_back(figures[1] / 1024);
    peaks()[measure + " (IDE)"].push_back(figures[2] / 1024);
  }
  return figures[0];
}

// The shapes whose output the IDE's compile is also measured on: the ones
// that write the most per byte read.
bool measuredInTheIde(const DenseShape& shape) {
  return std::strcmp(shape.name, "deep_tags") == 0 || std::strcmp(shape.name, "one_line_examples") == 0;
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
      {"trivial_program", [] { return inFreshProcess("trivial_program"); }, {}},
  };
  for (const DenseShape& shape : denseShapes()) {
    const QString measure = QString("largest_") + shape.name;
    measures.push_back({measure, [measure] { return inFreshProcess(measure); }, {}});
    if (!measuredInTheIde(shape)) continue;
    const QString inIde = QString("ide_compile_") + shape.name;
    measures.push_back({inIde, [inIde] { return inFreshProcess(inIde); }, {}});
  }
  if (!bench::runAlternating(measures, roundCount)) return 1;
  bench::registerTimes(measures);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("\ngrammar: %d rules, %zu bytes in, %zu bytes of XML out; %d alternating rounds, each the first run of\n"
              "a fresh process:\n",
              kRules, grammar().size(), producedXml().size(), roundCount);
  bench::printSpreads(measures);
  std::printf("\nlargest grammars (at most %zu bytes or %zu expansions) and the trivial grammar's program run; peak\n"
              "memory of the converting process:\n",
              abnf2xml::kMaxGrammarBytes, abnf2xml::kMaxExpansions);
  for (const auto& [measure, mebibytes] : peaks()) {
    const bench::Spread s = bench::spreadOf(mebibytes);
    std::printf("  %-56s min %9.1f MiB median %9.1f MiB max %9.1f MiB\n", qPrintable(measure), s.min, s.median,
                s.max);
  }
  return 0;
}
