// Loading a large compiled conversation into the model and the state list,
// beside parsing the same file with pugixml alone.
//
//   build/bench/bench_scriptmodel
#include "platform/grid.h"
#include "remote/LocalMirror.h"
#include "scriptmodel/CompiledXml.h"
#include "scriptmodel/RelatedFiles.h"
#include "scriptmodel/ScriptModel.h"
#include "scriptmodel/ServerFiles.h"
#include "scriptmodel/StateList.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kStates = 5000;
constexpr int kTransitionsPerState = 4;  // 20,000 in all
const QString kScriptPath = QStringLiteral("/opt/quarnel/sombreline/share/tui/Big.vxa");
const QString kHeaderPath = QStringLiteral("/opt/quarnel/sombreline/share/tui/Big.vxh");

QString stateName(int i) { return QStringLiteral("State%1").arg(i, 5, 10, QLatin1Char('0')); }

// The compiled XML as the server's compiler writes it: every 50th state
// comes from a header, about a third of them name a phrase.
QByteArray compiledConversation() {
  QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  xml += "<Script Name=\"" + kScriptPath.toUtf8() + "\" RootState=\"State00000\" PhraseServer=\"Big\">\n";
  xml += "  <Macros>\n    <Macro name=\"MAX_RETRIES\">3</Macro>\n  </Macros>\n  <States>\n";
  const char* types[] = {"PlayPhrase", "Backend", "JavaState", "RunConversation"};
  for (int i = 0; i < kStates; ++i) {
    const QByteArray file = (i % 50 == 49 ? kHeaderPath : kScriptPath).toUtf8();
    xml += "    <State name=\"" + stateName(i).toUtf8() + "\" type=\"" + types[i % 4] + "\" file=\"" + file +
           "\" line=\"" + QByteArray::number(i * 7 + 3) + "\" gosub=\"\" goto=\"\"";
    if (i % 3 == 0) xml += " phraseid=\"Phrase" + QByteArray::number(i) + "\"";
    xml += ">\n      <Transitions>\n";
    for (int t = 0; t < kTransitionsPerState; ++t)
      xml += "        <Transition event=\"Event" + QByteArray::number(t) + "\" state=\"" +
             stateName((i + t + 1) % kStates).toUtf8() + "\" />\n";
    xml += "      </Transitions>\n    </State>\n";
  }
  xml += "  </States>\n</Script>\n";
  return xml;
}

// No server: files are "missing", the mirror mapping is the real one.
class NoServer : public vxa::ServerFiles {
public:
  explicit NoServer(const QString& mirror) : mirror_(mirror) {}
  bool bRemoteFileExists(const QString&) override { return false; }
  bool bRemoteFolderExists(const QString&) override { return false; }
  bool myCopyFileRemoteToLocal(const QString&, const QString&, bool, bool, bool) override { return false; }
  QString strOpenRemoteFileLocally(const QString&, bool, bool) override { return {}; }
  QString strGetLocalPathFromRemotePath(const QString& p) override { return vxa::mirrorPathFromServerPath(mirror_, p); }
  QString strGetRemotePathFromLocalPath(const QString& p) override { return vxa::serverPathFromMirrorPath(mirror_, p); }
  QList<vxa::SftpEntry> listFolder(const QString&) override { return {}; }
  void FlushLocalFiles() override {}

private:
  QString mirror_;
};

struct Fixture {
  QTemporaryDir dir;
  QString xmlPath;
  Fixture() {
    xmlPath = dir.filePath(QStringLiteral("XMLConvCompile.XML"));
    QFile file(xmlPath);
    file.open(QIODevice::WriteOnly);
    file.write(compiledConversation());
  }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

void BM_PugixmlParseFile(benchmark::State& state) {
  const QByteArray path = fixture().xmlPath.toLocal8Bit();
  for (auto _ : state) {
    pugi::xml_document document;
    benchmark::DoNotOptimize(document.load_file(path.constData()));
  }
  state.SetLabel(std::to_string(QFile(fixture().xmlPath).size() / 1024) + " KiB");
}
BENCHMARK(BM_PugixmlParseFile)->Unit(benchmark::kMillisecond);

void BM_PugixmlParseBuffer(benchmark::State& state) {
  QFile file(fixture().xmlPath);
  file.open(QIODevice::ReadOnly);
  const QByteArray bytes = file.readAll();
  for (auto _ : state) {
    pugi::xml_document document;
    benchmark::DoNotOptimize(document.load_buffer(bytes.constData(), size_t(bytes.size())));
  }
}
BENCHMARK(BM_PugixmlParseBuffer)->Unit(benchmark::kMillisecond);

// The document part of the load: read, prepare, parse.
void BM_ReadAndParseCompiledXml(benchmark::State& state) {
  for (auto _ : state) {
    pugi::xml_document document;
    benchmark::DoNotOptimize(vxa::bLoadCompiledXml(document, fixture().xmlPath));
  }
}
BENCHMARK(BM_ReadAndParseCompiledXml)->Unit(benchmark::kMillisecond);

void BM_LoadTreeDataFromXML(benchmark::State& state) {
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
  if (gridList.rows() != kStates + 1) state.SkipWithError("the state list is incomplete");
}
BENCHMARK(BM_LoadTreeDataFromXML)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
