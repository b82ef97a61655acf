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

// The process's resident memory in KiB.
long residentKiB() {
  QFile statm(QStringLiteral("/proc/self/statm"));
  if (!statm.open(QIODevice::ReadOnly)) return -1;
  const QList<QByteArray> fields = statm.readAll().split(' ');
  return fields.size() > 1 ? fields[1].toLong() * (sysconf(_SC_PAGESIZE) / 1024) : -1;
}

// The machine's load averages, printed beside each figure.
std::string loadAverage() {
  QFile file(QStringLiteral("/proc/loadavg"));
  if (!file.open(QIODevice::ReadOnly)) return "?";
  const QList<QByteArray> fields = file.readAll().split(' ');
  return fields.size() >= 3 ? (fields[0] + " " + fields[1] + " " + fields[2]).toStdString() : "?";
}

// --- Idle memory, a process for each figure ---------------------------------------------------

constexpr const char* kMemoryChild = "--memory-child=";
// The compiles after the first whose idle memory is printed.
constexpr int kRecompilesShown[] = {1, 3, 10};

// The script's source as the editor of tab 1 holds it: a state of seven
// lines where the compiled file says it is.
QString scriptSource(int states) {
  QString text = QStringLiteral("// generated\n\n");
  for (int i = 0; i < states; ++i) {
    text += stateName(i) + QStringLiteral(" = PlayPhrase\n{\n    Tones = 0\n    next = Event0, ") +
            stateName((i + 1) % states) + QStringLiteral("\n    next = Event1, ") + stateName((i + 2) % states) +
            QStringLiteral("\n}\n\n");
  }
  return text;
}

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
      if (file.open(QIODevice::WriteOnly)) file.write(scriptSource(states).toUtf8());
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
// `xmlPath` opened and compiled again and again; prints the resident KiB
// after the first compile and after the later ones of kRecompilesShown.
int memoryChild(const QString& mirror, const QString& xmlPath, int states) {
  ShownWindow shown(mirror, xmlPath.isEmpty() ? 0 : states);
  if (xmlPath.isEmpty()) {
    std::printf("empty %ld\n", residentKiB());
    return 0;
  }
  shown.compile(xmlPath);
  std::printf("first %ld", residentKiB());
  for (int recompile = 1; recompile <= kRecompilesShown[std::size(kRecompilesShown) - 1]; ++recompile) {
    shown.compile(xmlPath);
    if (std::find(std::begin(kRecompilesShown), std::end(kRecompilesShown), recompile) != std::end(kRecompilesShown))
      std::printf(" recompile%d %ld", recompile, residentKiB());
  }
  std::printf(" rows %d\n", shown.lists.gridList.rows());
  return 0;
}

// The numbers a child printed after each of the words, or none when it failed.
std::vector<long> childFigures(const QString& xmlPath, int states, const QString& mirror,
                               const std::vector<std::string>& words) {
  QProcess child;
  child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  child.start(QCoreApplication::applicationFilePath(),
              {QString::fromLatin1(kMemoryChild) + xmlPath, QStringLiteral("--mirror=") + mirror,
               QStringLiteral("--states=%1").arg(states)});
  if (!child.waitForFinished(600000) || child.exitCode() != 0) return {};
  const QList<QByteArray> fields = child.readAllStandardOutput().simplified().split(' ');
  std::vector<long> figures;
  for (const std::string& word : words) {
    const qsizetype at = fields.indexOf(QByteArray::fromStdString(word));
    if (at < 0 || at + 1 >= fields.size()) return {};
    figures.push_back(fields[at + 1].toLong());
  }
  return figures;
}

// Empty and loaded processes in turn; prints KiB a state after the first
// compile and after later ones, min / median / max over the rounds, beside
// the goal.
void measureIdleMemory(const Conversation& c, const QString& mirror, int rounds) {
  std::vector<std::string> words{"first"};
  for (const int recompile : kRecompilesShown) words.push_back("recompile" + std::to_string(recompile));
  words.push_back("rows");
  std::vector<double> empty;
  std::vector<std::vector<double>> perState(words.size() - 1);
  for (int round = 0; round < rounds; ++round) {
    const std::vector<long> none = childFigures(QString(), c.states, mirror, {"empty"});
    const std::vector<long> loaded = childFigures(c.xmlPath, c.states, mirror, words);
    if (none.empty() || loaded.empty() || loaded.back() != c.states + 1) {
      std::fprintf(stderr, "idle memory: a measuring process failed\n");
      return;
    }
    empty.push_back(double(none[0]));
    for (size_t i = 0; i < perState.size(); ++i) perState[i].push_back(double(loaded[i] - none[0]) / c.states);
  }
  const bench::Spread e = bench::spreadOf(empty);
  std::printf("idle memory, %d states, the lists, tree and script editor shown, %d alternating rounds of fresh\n"
              "processes, empty window and loaded window in turn (load average %s):\n",
              c.states, rounds, loadAverage().c_str());
  std::printf("  empty window:          %8.0f %8.0f %8.0f KiB (min / median / max)\n", e.min, e.median, e.max);
  for (size_t i = 0; i < perState.size(); ++i) {
    const bench::Spread s = bench::spreadOf(perState[i]);
    const std::string label = i == 0 ? std::string("after the first compile") : "after " + std::to_string(kRecompilesShown[i - 1]) + " recompile" + (kRecompilesShown[i - 1] > 1 ? "s" : "");
    std::printf("  %-26s %8.2f %8.2f %8.2f KiB a state above the empty window (goal <= 1.00)\n", label.c_str(), s.min,
                s.median, s.max);
  }
  std::printf("\n");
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
              loadAverage().c_str());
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
