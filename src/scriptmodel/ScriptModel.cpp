#include "scriptmodel/ScriptModel.h"

#include "platform/errorstep.h"
#include "platform/grid.h"
#include "platform/interaction.h"
#include "scriptmodel/CompiledXml.h"
#include "scriptmodel/RelatedFiles.h"
#include "scriptmodel/StateList.h"

#include <QFileInfo>

namespace vxa {
namespace {

ProcedureName inForm1(const char* procedure) {
  return {QString::fromLatin1(procedure), QStringLiteral("Form"), QStringLiteral("Form1")};
}

// An attribute every State carries. A missing one is reported as reading it
// always was, and its cell stays empty; the row is still listed.
QString stateAttribute(const pugi::xml_node& state, const char* name, const ProcedureName& where) {
  const pugi::xml_attribute attribute = state.attribute(name);
  if (!attribute) {
    reportError(94, QStringLiteral("Invalid use of Null"), where);
    return QString();
  }
  return QString::fromUtf8(attribute.value());
}

// Drawing is switched off while rows are added and back on once at the end,
// also when a step fails.
class DrawingPaused {
public:
  explicit DrawingPaused(std::initializer_list<Grid*> grids) : grids_(grids) {
    for (Grid* grid : grids_) grid->setRedraw(false);
  }
  ~DrawingPaused() {
    for (Grid* grid : grids_) grid->setRedraw(true);
  }

private:
  std::vector<Grid*> grids_;
};

}  // namespace

void ScriptModel::LoadTreeDataFromXML(const QString& strPath, StateListTargets targets) {
  const ProcedureName where = inForm1("LoadTreeDataFromXML");
  Grid& gridList = targets.gridList;
  runStep(where, [&] {
    gridList.setRows(gridList.fixedRows());
    targets.related.clearLists();
  });

  if (!QFileInfo(strPath).isFile()) {
    msgBox(kBadTreeFileText + strPath);
    return;
  }
  if (!bLoadCompiledXml(xmlDocScript, strPath)) {
    msgBox(kScriptXmlFailedText);
    return;
  }

  QString root;
  {
    DrawingPaused paused{&gridList, &targets.related.gridInheritedStates(), &targets.related.gridIncludedFiles()};
    runStep(where, [&] {
      const pugi::xml_attribute rootState = xmlDocScript.child("Script").attribute("RootState");
      if (!rootState) throw RuntimeError(94, QStringLiteral("Invalid use of Null"));
      root = QString::fromUtf8(rootState.value());
    });

    StateList list(gridList);
    for (pugi::xml_node state = firstElementNamed(xmlDocScript, "State"); state;
         state = state.next_sibling("State")) {
      StateRow row;
      row.name = stateAttribute(state, "name", where);
      row.type = stateAttribute(state, "type", where);
      row.file = stateAttribute(state, "file", where);
      if (state.attribute("line"))
        row.lineNumber = strSignedNumberText(leadingNumber(QString::fromUtf8(state.attribute("line").value())) - 1);
      else
        reportError(94, QStringLiteral("Invalid use of Null"), where);
      row.gosub = stateAttribute(state, "gosub", where);
      row.goTo = stateAttribute(state, "goto", where);
      row.phraseID = optionalAttribute(state, "phraseid");
      if (row.phraseID.isEmpty()) row.phraseID = row.name;

      const int added = list.appendState(row);
      if (row.file.compare(targets.strCurrentScriptPath, Qt::CaseInsensitive) != 0) {
        list.markOtherFile(added);
        runStep(where, [&] { targets.related.AddInheritedFile(row.name, row.file); });
      }
      if (!root.isEmpty() && row.name.compare(root, Qt::CaseInsensitive) == 0) list.markRootState(added);
    }

    runStep(where, [&] {
      gridList.autoSize(gridList.colIndex(statelist::kState));
      gridList.autoSize(gridList.colIndex(statelist::kType));
    });
    runStep(where, [&] { targets.related.finishListLayout(); });
  }
  if (targets.ConstructNewTree) targets.ConstructNewTree(root);
}

void ScriptModel::LoadPhraseServerXMLData(const QString& strPath, bool bCommon) {
  pugi::xml_document& target = bCommon ? xmlDocCommonPhrase : xmlDocPhrase;
  target.reset();
  if (!QFileInfo(strPath).isFile()) {
    msgBox(kBadPhraseFileText + strPath);
    return;
  }
  if (!bLoadCompiledXml(target, strPath)) msgBox(bCommon ? kCommonPhraseXmlFailedText : kPhraseXmlFailedText);
}

void ScriptModel::LoadInheritedPhraseStates(const QString& strPath, RelatedFiles& related,
                                            const QString& strCurrentPhrasePath) {
  const ProcedureName where = inForm1("LoadInheritedPhraseStates");
  if (!QFileInfo(strPath).isFile()) return;
  if (!bLoadCompiledXml(xmlDocPhrase, strPath)) {
    msgBox(kInheritedPhraseXmlFailedText);
    return;
  }
  for (pugi::xml_node phrase = firstElementNamed(xmlDocPhrase, "Phrase"); phrase;
       phrase = phrase.next_sibling("Phrase")) {
    runStep(where, [&] {
      const QString file = requiredAttribute(phrase, "file");
      if (file.compare(strCurrentPhrasePath, Qt::CaseInsensitive) != 0)
        related.AddInheritedFile(requiredAttribute(phrase, "name"), file);
    });
  }
}

QString ScriptModel::strRootState() const {
  return QString::fromUtf8(xmlDocScript.child("Script").attribute("RootState").value());
}

}  // namespace vxa
