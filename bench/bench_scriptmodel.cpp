// Loading a large compiled conversation into the model and the state list,
// beside parsing the same bytes with pugixml alone, at 5,000, 20,000 and
// 50,000 states.
//
//   build-bench/bench/bench_scriptmodel [--rounds=N] [--sizes=5000,20000] [--phase=default|steady]
//
// The measures of one size run in turn, round after round (parse, read and
// parse, fill, load, parse, ...), so that whatever else the machine does
// falls on all of them alike; the end of the output gives each one's median
// over the rounds:
//   parse  = pugixml parsing the file's bytes (already in memory)
//   read   = read the file, prepare it and parse it, as the load does
//   fill   = LoadTreeDataFromXML: read and parse, drop the previous rows and
//            fill the state list in document order, size its columns
//   load   = the whole load the main window does after a compile: fill,
//            the function rows (no editors here), the sort by state name,
//            drawing back on
// Every round runs twice in one process: first with the allocator as it
// comes, then in a steady state where freed memory stays with the process
// (the figures then show the work itself rather than the kernel handing out
// fresh pages; where page faults are dear, as in a virtual machine, the
// first phase mostly times them, and differently for each measure).
#include "generatedconversation.h"
#include "platform/grid.h"
#include "remote/LocalMirror.h"
#include "remote/ServerFiles.h"
#include "scriptmodel/CompiledXml.h"
#include "scriptmodel/FunctionRows.h"
#include "scriptmodel/RelatedFiles.h"
#include "scriptmodel/ScriptModel.h"
#include "scriptmodel/StateList.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using bench::kScriptPath;
using bench::NoServer;

// State names as authors write them, in an order that is not the sorted
// one (the list is sorted after the load, and that sort must do real work):
// a verb and a noun picked by a scramble of the number, in mixed case, and
// the number to keep them apart.
QString stateName(int i) {
  static const char* const verbs[] = {"Play", "ask", "Check", "confirm", "Get", "Transfer", "Say", "Lookup"};
  static const char* const nouns[] = {"Greeting", "account", "Balance", "PIN", "menu", "Agent", "Date", "Amount"};
  const unsigned scramble = unsigned(i) * 2654435761u;
  return QStringLiteral("%1%2_%3")
      .arg(QLatin1String(verbs[(scramble >> 8) % 8]), QLatin1String(nouns[(scramble >> 16) % 8]))
      .arg((scramble >> 4) % 100000u * 7 + unsigned(i) % 7);
}

// One compiled conversation of a size, as bytes and as the file the load reads.
struct Conversation {
  int states;
  QTemporaryDir dir;
  QString xmlPath;
  QByteArray bytes;
  explicit Conversation(int n) : states(n) {
    xmlPath = dir.filePath(QStringLiteral("XMLConvCompile.XML"));
    bytes = bench::compiledConversation(n, stateName);
    QFile file(xmlPath);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
  }
};

// The main window's lists and model, kept from run to run: each load drops
// the rows of the one before, as a reload after a compile does.
struct MainWindowLists {
  vxa::Grid gridList, inherited, included;
  NoServer server;
  vxa::RelatedFiles related{inherited, included, server};
  vxa::ScriptModel model;
  explicit MainWindowLists(const QString& mirror) : server(mirror) {
    vxa::setUpStateListColumns(gridList);
    vxa::setUpFileListColumns(inherited);
    vxa::setUpFileListColumns(included);
  }
  void fill(const Conversation& c) { model.LoadTreeDataFromXML(c.xmlPath, {gridList, related, kScriptPath, {}}); }
};

// Both parse into one document kept from run to run, as the model keeps
// its own: each parse drops the one before.
void Parse(benchmark::State& state, const Conversation& c) {
  pugi::xml_document document;
  for (auto _ : state)
    benchmark::DoNotOptimize(document.load_buffer(c.bytes.constData(), size_t(c.bytes.size())));
  state.SetLabel(std::to_string(c.bytes.size() / 1024) + " KiB");
}

void ReadAndParse(benchmark::State& state, const Conversation& c) {
  pugi::xml_document document;
  for (auto _ : state) benchmark::DoNotOptimize(vxa::bLoadCompiledXml(document, c.xmlPath));
}

// The load must have done all of its work, not only been quick.
bool complete(MainWindowLists& lists, const Conversation& c, bool sorted) {
  const vxa::Grid& grid = lists.gridList;
  if (grid.rows() != c.states + 1 || lists.inherited.rows() != 1 || !lists.model.xmlDocScript.child("Script"))
    return false;
  if (!sorted) return grid.text(c.states, vxa::statelist::kState) == stateName(c.states - 1);
  const int col = grid.colIndex(vxa::statelist::kState);
  for (int row = 2; row < grid.rows(); ++row)
    if (grid.textMatrix(row - 1, col).compare(grid.textMatrix(row, col), Qt::CaseInsensitive) > 0) return false;
  return true;
}

void Fill(benchmark::State& state, const Conversation& c, MainWindowLists& lists) {
  for (auto _ : state) {
    lists.fill(c);
    benchmark::DoNotOptimize(lists.gridList.rows());
  }
  if (!complete(lists, c, false)) state.SkipWithError("the load is incomplete");
}

// As the main window runs it once a compile has filled the model.
void Load(benchmark::State& state, const Conversation& c, MainWindowLists& lists) {
  vxa::Grid& gridList = lists.gridList;
  for (auto _ : state) {
    lists.fill(c);
    vxa::LoadFunctionCalls(gridList, {});
    if (gridList.cols() > 0 && gridList.rows() > gridList.fixedRows()) gridList.sort(0);
    gridList.setRedraw(true);
    benchmark::DoNotOptimize(gridList.rows());
  }
  if (!complete(lists, c, true)) state.SkipWithError("the load is incomplete or unsorted");
}

const char* const kMeasures[] = {"Parse", "ReadAndParse", "Fill", "Load"};
const char* const kPhases[] = {"default", "steady"};

// Shows the runs as usual and keeps every run's time per iteration.
class RunKeeper : public benchmark::ConsoleReporter {
public:
  std::map<std::string, std::vector<double>> times;  // name -> ms per run
  void ReportRuns(const std::vector<Run>& reports) override {
    for (const Run& run : reports)
      if (!run.error_occurred && run.run_type == Run::RT_Iteration)
        times[run.run_name.function_name].push_back(run.GetAdjustedRealTime());
    ConsoleReporter::ReportRuns(reports);
  }
  double median(const std::string& name) const {
    const auto found = times.find(name);
    if (found == times.end() || found->second.empty()) return -1;
    std::vector<double> t = found->second;
    std::sort(t.begin(), t.end());
    return t.size() % 2 ? t[t.size() / 2] : (t[t.size() / 2 - 1] + t[t.size() / 2]) / 2;
  }
};

// Freed memory is kept for the next load instead of going back to the
// system: what a long-running program reaches after a few loads.
void enterSteadyState() {
  mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);  // glibc's upper limit
  mallopt(M_TRIM_THRESHOLD, 1024 * 1024 * 1024);
}

std::string nameOf(const std::string& phase, const char* measure, int states) {
  return phase + "/" + measure + "/" + std::to_string(states);
}

std::vector<int> parseSizes(const std::string& text) {
  std::vector<int> sizes;
  size_t at = 0;
  while (at < text.size()) {
    const size_t comma = text.find(',', at);
    sizes.push_back(std::stoi(text.substr(at, comma - at)));
    at = comma == std::string::npos ? text.size() : comma + 1;
  }
  return sizes;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);

  int rounds = 9;
  std::vector<int> sizes = {5000, 20000, 50000};
  std::string onlyPhase;
  std::vector<char*> args{argv[0]};
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--rounds=", 0) == 0)
      rounds = std::max(1, std::stoi(arg.substr(9)));
    else if (arg.rfind("--sizes=", 0) == 0)
      sizes = parseSizes(arg.substr(8));
    else if (arg.rfind("--phase=", 0) == 0)
      onlyPhase = arg.substr(8);
    else
      args.push_back(argv[i]);
  }
  int count = int(args.size());
  benchmark::Initialize(&count, args.data());

  std::vector<std::unique_ptr<Conversation>> conversations;
  for (const int states : sizes) conversations.push_back(std::make_unique<Conversation>(states));
  QTemporaryDir mirror;

  RunKeeper reporter;
  for (const char* phase : kPhases) {
    if (std::string(phase) == "steady") enterSteadyState();
    if (!onlyPhase.empty() && onlyPhase != phase) continue;
    for (const auto& conversation : conversations) {
      const Conversation& c = *conversation;
      MainWindowLists lists(mirror.path());
      benchmark::ClearRegisteredBenchmarks();
      for (int round = 0; round < rounds; ++round) {
        const auto add = [&](const char* measure, auto run) {
          benchmark::RegisterBenchmark(nameOf(phase, measure, c.states).c_str(), run)
              ->Unit(benchmark::kMillisecond)
              ->MinTime(0.2);
        };
        add(kMeasures[0], [&](benchmark::State& s) { Parse(s, c); });
        add(kMeasures[1], [&](benchmark::State& s) { ReadAndParse(s, c); });
        add(kMeasures[2], [&](benchmark::State& s) { Fill(s, c, lists); });
        add(kMeasures[3], [&](benchmark::State& s) { Load(s, c, lists); });
      }
      benchmark::RunSpecifiedBenchmarks(&reporter);
    }
  }
  benchmark::Shutdown();

  std::printf("\nmedians of %d alternating rounds (ms)\n", rounds);
  std::printf("%-8s %7s %8s %8s %8s %8s %10s %12s\n", "phase", "states", "parse", "read", "fill", "load",
              "load/parse", "load/state");
  for (const char* phase : kPhases)
    for (const int states : sizes) {
      double m[4];
      for (int i = 0; i < 4; ++i) m[i] = reporter.median(nameOf(phase, kMeasures[i], states));
      if (m[0] <= 0 || m[3] <= 0) continue;
      std::printf("%-8s %7d %8.2f %8.2f %8.2f %8.2f %9.2fx %9.2f us\n", phase, states, m[0], m[1], m[2], m[3],
                  m[3] / m[0], m[3] * 1000 / states);
    }
  return 0;
}
