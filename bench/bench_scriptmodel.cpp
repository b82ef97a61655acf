// Loading a large compiled conversation into the model and the state list,
// beside parsing the same bytes with pugixml alone, at 5,000, 20,000 and
// 50,000 states.
//
//   build-bench/bench/bench_scriptmodel [--rounds=N] [--sizes=5000,20000] [--memory-rounds=N]
//
// The measures of one size run in turn, round after round (parse, read,
// script, fill, load, parse, ...), so that whatever else the machine does
// falls on all of them alike; the end of the output gives each one's min,
// median and max over the rounds:
//   parse  = pugixml parsing the file's bytes (already in memory)
//   read   = read the file, prepare it and parse it into one document
//   script = the read as the model keeps the script: the states apart in
//            their compact form, the rest of the document as a document
//   fill   = LoadTreeDataFromXML: read the script, drop the previous rows and
//            fill the state list in document order, size its columns
//   load   = the whole load the main window does after a compile: fill,
//            the function rows (no editors here), the sort by state name,
//            drawing back on
// Only the steady phase is timed: each size's measures run once untimed
// first, as a program that has loaded a conversation before, and then the
// rounds. The allocator keeps the settings the program itself runs with
// (glibc's defaults: the program sets none), so the figures include what
// the program pays for memory, not a tuned allocator's figures.
//
// Idle memory comes first: the resident memory of a process that shows the
// main window's side of a compile (the state list, the tree and the file
// lists shown, the script open in its editor with the script language)
// empty, beside one that has opened the largest conversation and compiled
// it again 10 times, each compile's load run as the window runs it (load,
// tree, word lists, function rows, sort) and the window then drawn and left
// idle a moment. The figures are taken after the first compile and after
// the 1st, 3rd and 10th recompile, each with whatever the loads before it
// left the allocator holding. Each round is a fresh process, empty and
// loaded in turn; the difference over the states gives KiB a state, beside
// the goal of at most 1 KiB a state after any number of recompiles.
#include "alternating.h"
#include "idlememory.h"
#include "generatedconversation.h"
#include "platform/grid.h"
#include "remote/LocalMirror.h"
#include "remote/ServerFiles.h"
#include "scriptmodel/CompiledXml.h"
#include "scriptmodel/FunctionRows.h"
#include "scriptmodel/RelatedFiles.h"
#include "scriptmodel/ScriptModel.h"
#include "scriptmodel/StateList.h"
#include "scriptmodel/StateTree.h"
#include "scriptmodel/WordLists.h"
#include "platform/codeeditor.h"
#include "platform/codeeditorlanguage.h"

#include <QApplication>
#include <QFile>
#include <QEventLoop>
#include <QGridLayout>
#include <QTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <unistd.h>
#include <array>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using bench::kScriptPath;
using bench::NoServer;

using bench::authoredStateName;

// One compiled conversation of a size, as bytes and as the file the load reads.
struct Conversation {
  int states;
  QTemporaryDir dir;
  QString xmlPath;
  QByteArray bytes;
  explicit Conversation(int n) : states(n) {
    xmlPath = dir.filePath(QStringLiteral("XMLConvCompile.XML"));
    bytes = bench::compiledConversation(n, authoredStateName);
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
  void fill(const Conversation& c) { model.LoadTreeDataFromXML(c.xmlPath, {gridList, related, kScriptPath, [](const QString&) {}}); }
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

// The read as the model keeps the script: states apart, the rest a document.
void ReadScript(benchmark::State& state, const Conversation& c) {
  vxa::CompiledScript script;
  for (auto _ : state) benchmark::DoNotOptimize(vxa::bLoadCompiledXml(script, c.xmlPath));
}

// The load must have done all of its work, not only been quick.
bool complete(MainWindowLists& lists, const Conversation& c, bool sorted) {
  const vxa::Grid& grid = lists.gridList;
  if (grid.rows() != c.states + 1 || lists.inherited.rows() != 1 || !lists.model.xmlDocScript.child("Script"))
    return false;
  if (!sorted) return grid.text(c.states, vxa::statelist::kState) == authoredStateName(c.states - 1);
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

// What the main window has besides the lists: the tree, the script's
// editor and the languages whose word lists a compile refills.
struct WindowParts {
  vxa::StateTree& tree;
  vxa::EditorLanguage& lang;
  vxa::EditorLanguage& phraseLang;
  vxa::CodeEditor& editor;
};

// As the main window runs it once a compile has filled the model: the tree
// from the root state, the macro word lists, the function rows of the open
// editor, the state word lists, the sort.
void loadAsTheWindowDoes(MainWindowLists& lists, const QString& xmlPath, WindowParts* parts = nullptr) {
  vxa::Grid& gridList = lists.gridList;
  lists.model.LoadTreeDataFromXML(xmlPath, {gridList, lists.related, kScriptPath, [parts](const QString& root) {
                                              if (parts) parts->tree.ConstructNewTree(root);
                                            }});
  QList<vxa::OpenEditor> editors;
  if (parts) {
    vxa::AddMacroLinks(lists.model.xmlDocScript, parts->lang, parts->phraseLang);
    editors.append({&parts->editor, kScriptPath});
  }
  vxa::LoadFunctionCalls(gridList, editors);
  if (parts) vxa::AddStateLinks(gridList, parts->lang, parts->phraseLang);
  if (gridList.cols() > 0 && gridList.rows() > gridList.fixedRows()) gridList.sort(0);
  gridList.setRedraw(true);
}

void Load(benchmark::State& state, const Conversation& c, MainWindowLists& lists) {
  for (auto _ : state) {
    loadAsTheWindowDoes(lists, c.xmlPath);
    benchmark::DoNotOptimize(lists.gridList.rows());
  }
  if (!complete(lists, c, true)) state.SkipWithError("the load is incomplete or unsorted");
}

const char* const kMeasures[] = {"Parse", "ReadAndParse", "ReadScript", "Fill", "Load"};
constexpr int kMeasureCount = int(std::size(kMeasures));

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
  bench::Spread spread(const std::string& name) const;
};

bench::Spread RunKeeper::spread(const std::string& name) const {
  const auto found = times.find(name);
  return found == times.end() ? bench::Spread{} : bench::spreadOf(found->second);
}

// --- Idle memory, a process for each figure ---------------------------------------------------

constexpr const char* kMemoryChild = "--memory-child=";

// The main window's side of a compile as the user sees it: the state list,
// the tree and the file lists shown, the script open in its editor with the
// script language, whose word lists a compile refills.
struct ShownWindow {
  QTemporaryDir sourceDir;
  QWidget window;
  MainWindowLists lists;
  vxa::StateTree tree{lists.model.xmlDocScript};
  vxa::EditorLanguage lang, phraseLang;
  vxa::CodeEditor editor;
  ShownWindow(const QString& mirror, int states) : lists(mirror) {
    lang.loadFile(QStringLiteral(VXA_SOURCE_DIR "/resources/program/VXA.lng"));
    phraseLang.loadFile(QStringLiteral(VXA_SOURCE_DIR "/resources/program/Phrase.lng"));
    auto* layout = new QGridLayout(&window);
    layout->addWidget(&lists.gridList, 0, 0);
    layout->addWidget(&tree, 0, 1);
    layout->addWidget(&lists.inherited, 1, 0);
    layout->addWidget(&lists.included, 1, 1);
    layout->addWidget(&editor, 0, 2, 2, 1);
    window.resize(1400, 900);
    editor.setLanguage(&lang);
    if (states > 0) {
      // Opened from its file, as the window opens a script.
      QFile file(sourceDir.filePath(QStringLiteral("Big.vxa")));
      if (file.open(QIODevice::WriteOnly)) file.write(bench::conversationSource(states));
      file.close();
      editor.loadFile(file.fileName());
    }
    window.show();
    settle();
  }
  // A compile's load, as the main window runs it after the compile run:
  // the state list, the tree, the word lists, the function rows and the
  // sort; then the window draws and goes idle.
  void compile(const QString& xmlPath) {
    WindowParts parts{tree, lang, phraseLang, editor};
    loadAsTheWindowDoes(lists, xmlPath, &parts);
    settle();
  }
  // Draws what changed and idles a moment, as a window does between a
  // user's commands.
  static void settle() {
    QEventLoop idle;
    QTimer::singleShot(50, &idle, &QEventLoop::quit);
    idle.exec();
  }
};

// The child's side: the shown window empty, or with the conversation at
// `xmlPath` opened and compiled again and again.
int memoryChild(const QString& mirror, const QString& xmlPath, int states) {
  ShownWindow shown(mirror, xmlPath.isEmpty() ? 0 : states);
  if (xmlPath.isEmpty()) {
    bench::printEmptyFigure();
    return 0;
  }
  shown.compile(xmlPath);
  bench::printRecompileFigures([&] { shown.compile(xmlPath); }, [&] { return shown.lists.gridList.rows(); });
  return 0;
}

void measureIdleMemory(const Conversation& c, const QString& mirror, int rounds) {
  const auto arguments = [&](const QString& xmlPath) {
    return QStringList{QString::fromLatin1(kMemoryChild) + xmlPath, QStringLiteral("--mirror=") + mirror,
                       QStringLiteral("--states=%1").arg(c.states)};
  };
  bench::measureIdleMemory(arguments(QString()), arguments(c.xmlPath), c.states, rounds,
                           "the lists, tree and script editor shown", "after the first compile");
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
  int memoryRounds = -1;  // as many as the timed rounds
  QString childXml, childMirror;
  int childStates = 0;
  bool child = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind(kMemoryChild, 0) == 0) {
      child = true;
      childXml = QString::fromStdString(arg.substr(std::strlen(kMemoryChild)));
    } else if (arg.rfind("--mirror=", 0) == 0) {
      childMirror = QString::fromStdString(arg.substr(9));
    } else if (arg.rfind("--states=", 0) == 0) {
      childStates = std::stoi(arg.substr(9));
    } else if (arg.rfind("--memory-rounds=", 0) == 0) {
      memoryRounds = std::max(0, std::stoi(arg.substr(16)));
    } else if (arg.rfind("--rounds=", 0) == 0)
      rounds = std::max(1, std::stoi(arg.substr(9)));
    else if (arg.rfind("--sizes=", 0) == 0)
      sizes = parseSizes(arg.substr(8));
    else
      args.push_back(argv[i]);
  }
  if (child) return memoryChild(childMirror, childXml, childStates);
  int count = int(args.size());
  benchmark::Initialize(&count, args.data());

  std::vector<std::unique_ptr<Conversation>> conversations;
  for (const int states : sizes) conversations.push_back(std::make_unique<Conversation>(states));
  QTemporaryDir mirror;

  if (memoryRounds < 0) memoryRounds = rounds;
  if (!conversations.empty() && memoryRounds > 0)
    measureIdleMemory(*conversations.back(), mirror.path(), memoryRounds);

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
      add(kMeasures[2], [&](benchmark::State& s) { ReadScript(s, c); });
      add(kMeasures[3], [&](benchmark::State& s) { Fill(s, c, lists); });
      add(kMeasures[4], [&](benchmark::State& s) { Load(s, c, lists); });
    }
    benchmark::RunSpecifiedBenchmarks(&reporter);
  }
  benchmark::Shutdown();

  std::printf("\nsteady phase, %d alternating rounds: min / median / max (ms), load average %s\n", rounds,
              bench::loadAverage().c_str());
  std::printf("%7s %-13s %26s %26s %26s %26s %26s %12s\n", "states", "", "parse", "read", "script", "fill", "load",
              "load/state");
  for (const int states : sizes) {
    bench::Spread m[kMeasureCount];
    for (int i = 0; i < kMeasureCount; ++i) m[i] = reporter.spread(nameOf(kMeasures[i], states));
    if (m[0].median <= 0 || m[kMeasureCount - 1].median <= 0) continue;
    std::printf("%7d %-13s", states, "");
    for (const auto& s : m) std::printf(" %8.2f %8.2f %8.2f", s.min, s.median, s.max);
    std::printf(" %9.2f us\n", m[kMeasureCount - 1].median * 1000 / states);
  }
  return 0;
}
