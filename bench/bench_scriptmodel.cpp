// Loading a large compiled conversation into the model and the state list,
// beside parsing the same file with pugixml alone.
//
//   build-bench/bench/bench_scriptmodel [--benchmark_filter=REGEX] [--phase=default|steady]
//
// Every benchmark runs twice in one process: first with the allocator as it
// comes, then in a steady state where freed memory stays with the process
// (so the figures show the work itself rather than the kernel handing out
// fresh pages). The end of the output compares the medians:
//   parse = pugixml parsing the file's bytes (already in memory)
//   load  = LoadTreeDataFromXML: read the file, prepare it, parse it, fill the
//           state list (clearing the previous one) and size its columns
#include "generatedconversation.h"
#include "medianreporter.h"
#include "platform/grid.h"
#include "scriptmodel/CompiledXml.h"
#include "scriptmodel/RelatedFiles.h"
#include "scriptmodel/ScriptModel.h"
#include "scriptmodel/StateList.h"

#include <QApplication>
#include <QFile>
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

using bench::kScriptPath;
using bench::kStates;
using bench::NoServer;
using bench::stateName;
using Fixture = bench::GeneratedFile;

Fixture& fixture() {
  static Fixture f;
  return f;
}

// pugixml alone on the file's bytes, as any program would parse them.
void Parse(benchmark::State& state) {
  const QByteArray& bytes = fixture().bytes;
  for (auto _ : state) {
    pugi::xml_document document;
    benchmark::DoNotOptimize(document.load_buffer(bytes.constData(), size_t(bytes.size())));
  }
  state.SetLabel(std::to_string(bytes.size() / 1024) + " KiB");
}

// pugixml reading the file itself.
void ParseFile(benchmark::State& state) {
  const QByteArray path = QFile::encodeName(fixture().xmlPath);
  for (auto _ : state) {
    pugi::xml_document document;
    benchmark::DoNotOptimize(document.load_file(path.constData()));
  }
}

// The document part of the load: read, prepare, parse.
void ReadAndParse(benchmark::State& state) {
  for (auto _ : state) {
    pugi::xml_document document;
    benchmark::DoNotOptimize(vxa::bLoadCompiledXml(document, fixture().xmlPath));
  }
}

// The whole load, as the main window runs it after a compile.
void Load(benchmark::State& state) {
  vxa::Grid gridList, inherited, included;
  vxa::setUpStateListColumns(gridList);
  vxa::setUpFileListColumns(inherited);
  vxa::setUpFileListColumns(included);
  NoServer server(fixture().dir.filePath(QStringLiteral("LocalRoot")));
  vxa::RelatedFiles related(inherited, included, server);
  vxa::ScriptModel model;
  for (auto _ : state) {
    model.LoadTreeDataFromXML(fixture().xmlPath, {gridList, related, kScriptPath, {}});
    benchmark::DoNotOptimize(gridList.rows());
  }
  // The load must have done all of its work, not only been quick.
  if (gridList.rows() != kStates + 1 || gridList.text(kStates, vxa::statelist::kState) != stateName(kStates - 1) ||
      inherited.rows() != 1 || !model.xmlDocScript.child("Script"))
    state.SkipWithError("the load is incomplete");
}

struct Entry {
  const char* name;
  void (*run)(benchmark::State&);
};
const Entry kEntries[] = {{"Parse", Parse}, {"ParseFile", ParseFile}, {"ReadAndParse", ReadAndParse}, {"Load", Load}};
const char* const kPhases[] = {"default", "steady"};

// Freed memory is kept for the next load instead of going back to the
// system: what a long-running program reaches after a few loads.
void enterSteadyState() {
  mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);  // glibc's upper limit
  mallopt(M_TRIM_THRESHOLD, 1024 * 1024 * 1024);
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);

  // Our own defaults (repetitions for medians); a filter applies within each phase.
  std::string filter = ".*", onlyPhase;
  std::vector<char*> args;
  std::string repetitions = "--benchmark_repetitions=7";
  std::string aggregates = "--benchmark_report_aggregates_only=true";
  args.push_back(argv[0]);
  args.push_back(repetitions.data());
  args.push_back(aggregates.data());
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--benchmark_filter=", 0) == 0)
      filter = arg.substr(std::string("--benchmark_filter=").size());
    else if (arg.rfind("--phase=", 0) == 0)
      onlyPhase = arg.substr(std::string("--phase=").size());
    else
      args.push_back(argv[i]);
  }
  int count = int(args.size());
  benchmark::Initialize(&count, args.data());

  for (const char* phase : kPhases)
    for (const Entry& entry : kEntries)
      benchmark::RegisterBenchmark((std::string(phase) + "/" + entry.name).c_str(), entry.run)
          ->Unit(benchmark::kMillisecond);

  fixture();
  bench::MedianKeeper reporter;
  for (const char* phase : kPhases) {
    if (std::string(phase) == "steady") enterSteadyState();
    if (!onlyPhase.empty() && onlyPhase != phase) continue;
    benchmark::RunSpecifiedBenchmarks(&reporter, "^" + std::string(phase) + "/(" + filter + ")$");
  }
  benchmark::Shutdown();

  std::printf("\nmedians          parse     load    load/parse\n");
  for (const char* phase : kPhases) {
    const std::string p = phase;
    const auto parse = reporter.medians.find(p + "/Parse"), load = reporter.medians.find(p + "/Load");
    if (parse == reporter.medians.end() || load == reporter.medians.end()) continue;
    std::printf("%-14s %6.2f ms %6.2f ms  %6.1fx\n", phase, parse->second, load->second, load->second / parse->second);
  }
  return 0;
}
