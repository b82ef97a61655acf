// Compiled XML from the server's compiler: parsed, walked by the lookups and
// loaded into the state list, as opening a compiled conversation does. The
// server is one that holds no files, so states of other files are only
// listed, never fetched.
#include "fuzzsupport.h"

#include "platform/grid.h"
#include "scriptmodel/CompiledXml.h"
#include "scriptmodel/PromptLookup.h"
#include "scriptmodel/RelatedFiles.h"
#include "scriptmodel/ScriptModel.h"
#include "scriptmodel/StateList.h"
#include "support/noserverfiles.h"

#include <QFileInfo>

using namespace vxa;

namespace {

// Every name the document gives, asked back through the lookups.
void askEveryName(const pugi::xml_document& document) {
  static const NamedElement kinds[] = {NamedElement::State, NamedElement::StateTransitions, NamedElement::Macro,
                                       NamedElement::Prompt, NamedElement::Phrase};
  static const char* const elements[] = {"State", "Macro", "Prompt", "Phrase", "Transition"};
  int asked = 0;
  for (const char* element : elements) {
    for (pugi::xml_node node = firstElementNamed(document, element); node && asked < 64;
         node = node.next_sibling(element), ++asked) {
      const QString name = optionalAttribute(node, "name");
      for (NamedElement kind : kinds) findNamedElement(document, kind, name);
      for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) attributeNumber(a);
      leadingNumber(elementText(node));
    }
  }
}

// The state list and the two file lists, made once: building widgets and
// loading their fonts is start-up work, not the parser's.
struct Lists {
  Grid gridList, inherited, included;
  test::NoServerFiles server;
  RelatedFiles related{inherited, included, server};
  Lists() {
    setUpStateListColumns(gridList);
    setUpFileListColumns(inherited);
    setUpFileListColumns(included);
  }
};
Lists* lists = nullptr;

void loadIntoTheLists(const QString& path, ScriptModel& model, QString& treeRoot) {
  model.LoadTreeDataFromXML(path, {lists->gridList, lists->related, QStringLiteral("/opt/x/MainMenu.vxa"),
                                   [&](const QString& root) { treeRoot = root; }});
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::startApplication(argc, argv);
  lists = new Lists;
  const char warmUp[] = R"(<Script RootState="a"><States><State name="a" type="t" file="/f" line="1" gosub="" goto=""/></States></Script>)";
  const QString path = fuzz::writeScratchFile(QStringLiteral("XMLConvCompile.XML"),
                                              reinterpret_cast<const uint8_t*>(warmUp), sizeof warmUp - 1);
  ScriptModel model;
  QString treeRoot;
  loadIntoTheLists(path, model, treeRoot);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  pugi::xml_document parsed;
  if (bParseCompiledXml(parsed, QString::fromUtf8(bytes))) askEveryName(parsed);

  const QString path = fuzz::writeScratchFile(QStringLiteral("XMLConvCompile.XML"), data, size);
  ScriptModel model;
  QString treeRoot;
  loadIntoTheLists(path, model, treeRoot);
  VXA_FUZZ_CHECK(treeRoot == model.strRootState() ||
                 lists->gridList.rows() == lists->gridList.fixedRows());
  model.LoadPhraseServerXMLData(path, false);
  model.LoadPhraseServerXMLData(path, true);
  for (pugi::xml_node macro = firstElementNamed(model.xmlDocScript, "Macro"); macro; macro = macro.next_sibling("Macro"))
    strFetchMacro(model, optionalAttribute(macro, "name"));
  return 0;
}
