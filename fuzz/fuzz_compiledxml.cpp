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
#include <cstring>

using namespace vxa;

namespace {

// Every name the document gives, asked back through the lookups.
void askEveryName(const pugi::xml_document& document) {
  static const NamedElement kinds[] = {NamedElement::Macro, NamedElement::Prompt, NamedElement::Phrase};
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

// Every state the script holds, asked back by its name, finds the first
// state of that name.
void askEveryState(const CompiledStates& states) {
  for (qsizetype i = 0; i < states.size() && i < 64; ++i) {
    const char* utf8 = states.utf8(states[i].name);
    const QString name = QString::fromUtf8(utf8);
    const qsizetype found = states.find(name);
    // A name that does not survive decoding (an encoded surrogate) is not checked.
    if (name.toUtf8() == utf8)
      VXA_FUZZ_CHECK(found >= 0 && found <= i && std::strcmp(states.utf8(states[found].name), utf8) == 0);
    if (const qsizetype withTransitions = states.findWithTransitions(name); withTransitions >= 0)
      VXA_FUZZ_CHECK(states[withTransitions].hasTransitions);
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
  askEveryState(model.xmlDocScript.states());
  model.LoadPhraseServerXMLData(path, false);
  model.LoadPhraseServerXMLData(path, true);
  for (pugi::xml_node macro = firstElementNamed(model.xmlDocScript, "Macro"); macro; macro = macro.next_sibling("Macro"))
    strFetchMacro(model, optionalAttribute(macro, "name"));
  return 0;
}
