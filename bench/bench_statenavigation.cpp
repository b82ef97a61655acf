// The state tree and the unused-states report on the generated 5,000-state
// conversation, each beside loading the model it reads.
//
//   build-bench/bench/bench_statenavigation [--rounds=N]
//
//   Load         = LoadTreeDataFromXML: read, prepare and parse the file, fill
//                  the state list; the tree is not built
//   FullTree     = a new tree from the root, then every node unfolded whose
//                  state was not unfolded before anywhere in the tree (each
//                  state's transitions are read once: 5,000 expansions,
//                  20,000 nodes; the tree's own loop stop applies as well)
//   UnusedStates = the "Find Unused States" window filled: every state of the
//                  list against every state's transitions, written as the
//                  coloured report
// The three alternate round by round in one running program, as they run in
// the IDE; the end gives min, median and max of each and the ratios of the
// load's median to the others'.
#include "alternating.h"
#include "generatedconversation.h"
#include "platform/grid.h"
#include "platform/interaction.h"
#include "scriptmodel/RelatedFiles.h"
#include "scriptmodel/ScriptModel.h"
#include "scriptmodel/StateList.h"
#include "scriptmodel/CodeViewPort.h"
#include "scriptmodel/StateTree.h"
#include "scriptmodel/frmStateReferencesList.h"

#include <QApplication>
#include <QSet>
#include <QTextEdit>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace {

using bench::kStates;

class NoWindow : public vxa::CodeViewPort {
public:
  int PositionCodeView(QString&, int&, const QString&, const vxa::CodeViewOptions&) override { return 0; }
  int tabCount() override { return 2; }
  void selectTab(int) override {}
  void setStatusPanel(int, const QString&) override {}
  bool anyEditorModified() override { return false; }
  bool saveAll(bool) override { return true; }
  void LoadUpFile(const QString&) override {}
};

struct Loaded {
  bench::GeneratedFile file;
  vxa::Grid gridList, inherited, included;
  bench::NoServer server{file.dir.filePath(QStringLiteral("LocalRoot"))};
  vxa::RelatedFiles related{inherited, included, server};
  vxa::ScriptModel model;
  Loaded() {
    vxa::setUpStateListColumns(gridList);
    vxa::setUpFileListColumns(inherited);
    vxa::setUpFileListColumns(included);
  }
  void load() { model.LoadTreeDataFromXML(file.xmlPath, {gridList, related, bench::kScriptPath, [](const QString&) {}}); }
};

Loaded& loaded() {
  static Loaded l;
  return l;
}

// Each measure is one timed run that checks its own result: seconds, or -1
// when the work was incomplete.
double Load() {
  Loaded& l = loaded();
  const double seconds = bench::timed([&] { l.load(); });
  return l.gridList.rows() == kStates + 1 ? seconds : -1;
}

double FullTree() {
  Loaded& l = loaded();
  l.load();
  int nodes = 0;
  const double seconds = bench::timed([&] {
    vxa::StateTree tree(l.model.xmlDocScript);
    tree.ConstructNewTree(l.model.strRootState());
    QSet<QString> unfolded{tree.topLevelItem(0)->text(0)};
    std::deque<QTreeWidgetItem*> waiting;
    for (int i = 0; i < tree.topLevelItem(0)->childCount(); ++i) waiting.push_back(tree.topLevelItem(0)->child(i));
    nodes = 1;
    while (!waiting.empty()) {
      QTreeWidgetItem* node = waiting.front();
      waiting.pop_front();
      ++nodes;
      const QString name = vxa::strGetStateNameFromNode(node);
      if (unfolded.contains(name)) continue;
      unfolded.insert(name);
      node->setExpanded(true);
      for (int i = 0; i < node->childCount(); ++i) waiting.push_back(node->child(i));
    }
  });
  if (nodes == 1 + kStates * bench::kTransitionsPerState) return seconds;
  std::fprintf(stderr, "the tree is incomplete: %d nodes\n", nodes);
  return -1;
}

double UnusedStates() {
  Loaded& l = loaded();
  l.load();
  QStringList names;
  for (int row = 1; row < l.gridList.rows(); ++row) names << l.gridList.text(row, vxa::statelist::kState);
  NoWindow host;
  qsizetype length = 0;
  const double seconds = bench::timed([&] {
    vxa::frmStateReferencesList window(l.model.xmlDocScript, names, host);
    window.bCheckAllStates = true;
    window.Form_Load();
    length = window.txtOutput()->document()->characterCount();
  });
  // Every state is reached by the four states before it.
  return length >= kStates * 60 ? seconds : -1;
}

// The report window answers its own messages through the seam; a bench has
// nobody to ask.
class Silent : public vxa::Interaction {
public:
  vxa::Answer message(const vxa::MessageRequest&) override { return vxa::Answer::OK; }
  std::optional<QString> input(const QString&, const QString&, const QString&) override { return {}; }
  QString openFileName(const QString&, const QString&, const QString&) override { return {}; }
  QString saveFileName(const QString&, const QString&, const QString&) override { return {}; }
  QString folder(const QString&, const QString&) override { return {}; }
  std::optional<QColor> colour(const QColor&, const QString&) override { return {}; }
  bool choosePrinter(QPrinter&, QWidget*) override { return false; }
  void showModal(QWidget*) override {}
};

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir registry;
  if (qEnvironmentVariableIsEmpty("VXA_REGISTRY_DIR")) qputenv("VXA_REGISTRY_DIR", registry.path().toLocal8Bit());
  QApplication app(argc, argv);
  vxa::setInteraction(std::make_shared<Silent>());

  const int roundCount = bench::roundsArgument(argc, argv, 9);
  benchmark::Initialize(&argc, argv);
  std::vector<bench::Contender> measures = {
      {"Load", &Load, {}}, {"FullTree", &FullTree, {}}, {"UnusedStates", &UnusedStates, {}}};
  if (!bench::runAlternating(measures, roundCount)) return 1;
  bench::registerTimes(measures);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  std::printf("\n%d alternating rounds in one running program, %d states:\n", roundCount, kStates);
  bench::printSpreads(measures);
  return 0;
}
