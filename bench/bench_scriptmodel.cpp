// Loading a large compiled conversation into the model and the state list,
// beside parsing the same bytes with pugixml alone, at 5,000, 20,000 and
// 50,000 states.
//
//   build-bench/bench/bench_scriptmodel [--rounds=N] [--sizes=5000,20000]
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
// Only the steady phase is timed: each size's measures run once untimed
// first, as a program that has loaded a conversation before, and then the
// rounds. The allocator keeps the settings the program itself runs with
// (glibc's defaults: the program sets none), so the figures include what
// the program pays for memory, not a tuned allocator's figures.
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

#include <algorithm>
#include <unistd.h>
#include <array>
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
  // min, median and max of a measure's rounds; all -1 when it has none.
  std::array<double, 3> spread(const std::string& name) const {
    const auto found = times.find(name);
    if (found == times.end() || found->second.empty()) return {-1, -1, -1};
    std::vector<double> t = found->second;
    std::sort(t.begin(), t.end());
    const double median = t.size() % 2 ? t[t.size() / 2] : (t[t.size() / 2 - 1] + t[t.size() / 2]) / 2;
    return {t.front(), median, t.back()};
  }
};

// The process's resident memory in KiB.
long residentKiB() {
  QFile statm(QStringLiteral("/proc/self/statm"));
  if (!statm.open(QIODevice::ReadOnly)) return -1;
  const QList<QByteArray> fields = statm.readAll().split(' ');
  return fields.size() > 1 ? fields[1].toLong() * (sysconf(_SC_PAGESIZE) / 1024) : -1;
}

std::string nameOf(const char* measure, int states) { return std::string(measure) + "/" + std::to_string(states); }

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
  std::vector<char*> args{argv[0]};
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--rounds=", 0) == 0)
      rounds = std::max(1, std::stoi(arg.substr(9)));
    else if (arg.rfind("--sizes=", 0) == 0)
      sizes = parseSizes(arg.substr(8));
    else
      args.push_back(argv[i]);
  }
  int count = int(args.size());
  benchmark::Initialize(&count, args.data());

  std::vector<std::unique_ptr<Conversation>> conversations;
  for (const int states : sizes) conversations.push_back(std::make_unique<Conversation>(states));
  QTemporaryDir mirror;

  // Idle memory: the lists and model empty, then holding the largest
  // conversation, before any timed work has churned the heap.
  if (!conversations.empty()) {
    const Conversation& c = *conversations.back();
    MainWindowLists lists(mirror.path());
    const long empty = residentKiB();
    lists.fill(c);
    const long loaded = residentKiB();
    std::printf("idle memory: %ld KiB with the lists empty, %ld KiB with %d states loaded: %.2f KiB a state\n",
                empty, loaded, c.states, double(loaded - empty) / c.states);
  }

  RunKeeper reporter;
  for (const auto& conversation : conversations) {
    const Conversation& c = *conversation;
    MainWindowLists lists(mirror.path());
    // The untimed first pass: the steady phase starts after it.
    {
      pugi::xml_document document;
      document.load_buffer(c.bytes.constData(), size_t(c.bytes.size()));
      lists.fill(c);
    }
    benchmark::ClearRegisteredBenchmarks();
    for (int round = 0; round < rounds; ++round) {
      const auto add = [&](const char* measure, auto run) {
        benchmark::RegisterBenchmark(nameOf(measure, c.states).c_str(), run)->Unit(benchmark::kMillisecond)->MinTime(0.2);
      };
      add(kMeasures[0], [&](benchmark::State& s) { Parse(s, c); });
      add(kMeasures[1], [&](benchmark::State& s) { ReadAndParse(s, c); });
      add(kMeasures[2], [&](benchmark::State& s) { Fill(s, c, lists); });
      add(kMeasures[3], [&](benchmark::State& s) { Load(s, c, lists); });
    }
    benchmark::RunSpecifiedBenchmarks(&reporter);
  }
  benchmark::Shutdown();

  std::printf("\nsteady phase, %d alternating rounds: min / median / max (ms)\n", rounds);
  std::printf("%7s %-13s %26s %26s %26s %26s %12s\n", "states", "", "parse", "read", "fill", "load", "load/state");
  for (const int states : sizes) {
    std::array<double, 3> m[4];
    for (int i = 0; i < 4; ++i) m[i] = reporter.spread(nameOf(kMeasures[i], states));
    if (m[0][1] <= 0 || m[3][1] <= 0) continue;
    std::printf("%7d %-13s", states, "");
    for (const auto& s : m) std::printf(" %8.2f %8.2f %8.2f", s[0], s[1], s[2]);
    std::printf(" %9.2f us\n", m[3][1] * 1000 / states);
  }
  return 0;
}
