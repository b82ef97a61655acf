#include "scriptmodel/StateJumps.h"

#include "platform/errorstep.h"
#include "platform/grid.h"
#include "platform/interaction.h"
#include "remote/ServerFiles.h"
#include "scriptmodel/CodeViewPort.h"
#include "scriptmodel/CompiledXml.h"
#include "scriptmodel/ConversationFinder.h"
#include "scriptmodel/ScriptModel.h"
#include "scriptmodel/StateList.h"
#include "scriptmodel/StateNavigationHost.h"
#include "scriptmodel/StateTree.h"
#include "scriptmodel/frmStateReferencesList.h"
#include "shell/ProcedureNames.h"

#include <QFileInfo>
#include <cmath>

namespace vxa {
namespace {

using namespace statelist;

ProcedureName procedure(const char* name, const char* prefix = "(error):") {
  return mainWindowProcedure(QString::fromLatin1(name), QString::fromLatin1(prefix));
}

bool isPlayPhrase(const QString& type) { return type.compare(QLatin1String("playphrase"), Qt::CaseInsensitive) == 0; }
bool isNull(const QString& state) { return state.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0; }

}  // namespace

StateJumps::StateJumps(StateNavigationHost& host, CodeViewPort& editors, Grid& gridList, StateTree& gridTree, const ScriptModel& model,
                       ServerFiles& files)
    : host_(host), editors_(editors), gridList_(gridList), gridTree_(gridTree), model_(model), files_(files) {
  QObject::connect(&gridList_, &Grid::click, &gridList_, [this] { ChangeGridList(); });
  QObject::connect(&gridList_, &Grid::afterRowColChange, &gridList_, [this] { ChangeGridList(); });
  QObject::connect(&gridTree_, &StateTree::nodeClick, &gridTree_,
                   [this](QTreeWidgetItem* node) { gridTree_NodeClick(node); });
}

int StateJumps::rowOfState(const QString& strStateName) const { return stateListRow(gridList_, strStateName); }

void StateJumps::showRow(int row, const QString& strPositionName, const QString& strPhraseName,
                         bool bReportMissingPhrase, bool bTrimFile) {
  QString file = gridList_.text(row, kFileName);
  if (bTrimFile) file = file.trimmed();
  int line = int(leadingNumber(gridList_.text(row, kLineNumber)));
  const int stateTab = editors_.PositionCodeView(file, line, strPositionName, {.moveTab = false});
  if (!isPlayPhrase(gridList_.text(row, kType)) || editors_.tabCount() < 2) {
    editors_.selectTab(stateTab);
    return;
  }
  const int phraseTab = MoveCodeToSelectedPhrase(strPhraseName);
  if (bReportMissingPhrase && phraseTab < 1) {
    host_.beep();
    host_.beep();
    editors_.setStatusPanel(2, kPhraseNotFoundStatus + strPhraseName);
  }
  editors_.selectTab(host_.alwaysShowPhraseServerCode() && phraseTab > 0 ? phraseTab : stateTab);
}

void StateJumps::ChangeGridList() {
  runStep(procedure("ChangeGridList"), [&] {
    const int row = gridList_.row();
    if (row < 1 || row >= gridList_.rows()) return;
    QString state = gridList_.text(row, kState);
    QString phrase = gridList_.text(row, kPhraseID);
    if (phrase.isEmpty()) phrase = state;
    // A function row is shown at its line, without a search for a state.
    if (phrase.compare(kFunctionMarker, Qt::CaseInsensitive) == 0) state = kFunctionMarker;
    showRow(row, state, phrase, true, false);
  });
}

bool StateJumps::MoveCodeToSelectedState(const QString& strStateName) {
  bool found = false;
  runStep(procedure("MoveCodeToSelectedState"), [&] {
    const int row = rowOfState(strStateName);
    if (row < 1) return;
    found = true;
    showRow(row, strStateName, strStateName, false, true);
  });
  return found;
}

int StateJumps::MoveCodeToSelectedPhrase(const QString& strPhraseName) {
  int tab = 0;
  runStep(procedure("MoveCodeToSelectedPhrase"), [&] {
    if (strPhraseName.isEmpty()) return;
    pugi::xml_node phrase;
    for (const pugi::xml_document* document : {&model_.xmlDocPhrase, &model_.xmlDocCommonPhrase}) {
      for (const QString& name : {strPhraseName, strPhraseName.toUpper()}) {
        if (!phrase) phrase = findNamedElement(*document, NamedElement::Phrase, name);
      }
    }
    bool isNumber = false;
    const double lineValue = optionalAttribute(phrase, "line").trimmed().toDouble(&isNumber);
    if (!phrase || !isNumber) {
      msgBox(kPhraseLineMissingText);
      return;
    }
    // The compiled line counts from 1 and the view selects the line after
    // the one it is given: two less reaches the definition, for line 1 too.
    int line = int(std::floor(lineValue)) - 2;
    QString file = optionalAttribute(phrase, "file");
    const QString local = files_.strGetLocalPathFromRemotePath(file);
    if (local.isEmpty() || !QFileInfo::exists(local)) {
      msgBox(kPhraseFileMissingText + file);
      return;
    }
    tab = editors_.PositionCodeView(file, line, QString(), {.moveTab = false});
  });
  return tab;
}

void StateJumps::gridTree_NodeClick(QTreeWidgetItem* node) {
  runStep(procedure("gridTree_NodeClick"), [&] {
    const QString state = strGetStateNameFromNode(node);
    if (state.isEmpty() || isNull(state)) return;
    const int row = rowOfState(state);
    if (row < 1) return;
    QString phrase = gridList_.text(row, kPhraseID);
    if (phrase.isEmpty()) phrase = state;
    showRow(row, state, phrase, true, false);
  });
}

bool StateJumps::gridList_RightMouseDown() {
  const int current = gridList_.row();
  if (current < 1 || current >= gridList_.rows()) return false;
  // Where no data row lies under the pointer the selection stays and no
  // popup is shown.
  const int under = gridList_.mouseRow();
  if (under < 1 || under >= gridList_.rows()) return false;
  gridList_.select(under, 1);
  return true;
}

bool StateJumps::bSelectedStateRunsConversation() const {
  if (host_.stateListShowing()) {
    const int row = gridList_.row();
    return row >= 1 && row < gridList_.rows() &&
           gridList_.text(row, kType).compare(QLatin1String("Runconversation"), Qt::CaseInsensitive) == 0;
  }
  return StateTree::imageKey(gridTree_.selectedNode()) == statetree::kRunConversation;
}

QString StateJumps::strSelectedStateName() const {
  if (host_.stateListShowing()) {
    const int row = gridList_.row();
    return row >= 1 && row < gridList_.rows() ? gridList_.text(row, kState) : QString();
  }
  return strGetStateNameFromNode(gridTree_.selectedNode());
}

void StateJumps::mnuPopupJumpToThisState_Click(const QString& strWord) {
  runStep(procedure("mnuPopupJumpToThisState_Click"), [&] {
    const int row = rowOfState(strWord);
    if (row < 1) {
      // Not a state: the word is taken to name a conversation.
      LoadConversation(QString(), strWord);
      return;
    }
    if (row == gridList_.row())
      ChangeGridList();
    else
      gridList_.select(row, 1);  // the move runs ChangeGridList
    gridList_.showCell(row, 1);
  });
}

void StateJumps::mnuLoadConversation_Click() {
  const QString state = strSelectedStateName();
  if (!state.isEmpty()) LoadConversation(state, QString());
}

void StateJumps::LoadConversation(const QString& strStateName, const QString& strConversation) {
  runStep(procedure("mnuLoadConversation_Click"), [&] {
    QString destination = strConversation;
    if (destination.isEmpty()) {
      int row = 0;
      if (host_.stateListShowing()) {
        row = gridList_.row();
      } else {
        if (strStateName.isEmpty()) return;
        gridList_.select(0, 0);
        if (const int found = rowOfState(strStateName); found > 0) gridList_.select(found, 1);
        row = gridList_.row();
      }
      if (row < 1 || row >= gridList_.rows()) return;
      destination = gridList_.text(row, kGosub);
      if (destination.isEmpty()) destination = gridList_.text(row, kGoTo);
      if (destination.isEmpty()) {
        msgBox(kNoDestinationText);
        return;
      }
    }
    const QString script = strFindConversationScript(files_, host_.strConversationRoot(), destination);
    if (script.isEmpty()) {
      msgBox(kDestinationMissingText + destination);
      return;
    }
    openConversation(script);
  });
}

bool StateJumps::openConversation(const QString& strScriptPath) {
  if (editors_.anyEditorModified() && msgBox(kJumpLosesEditsQuestion, Buttons::YesNo) == Answer::Yes) return false;
  // The user has agreed to give the edits up: the load replaces them.
  editors_.LoadUpFile(strScriptPath);
  return host_.strCurrentScriptPath() == strScriptPath;
}

void StateJumps::JumpToNewconversationFile(const QString& strScriptPath, const QString& strFilePath, int lLine) {
  runStep(procedure("JumpToNewconversationFile", "Error "), [&] {
    if (!openConversation(strScriptPath)) return;
    QString file = strFilePath;
    int line = lLine;
    editors_.PositionCodeView(file, line, QString(), {.createTabOnTheFly = false});
  });
}

void StateJumps::mnuStartNewTreeWithThisState_Click() {
  runStep(procedure("mnuStartNewTreeWithThisState_Click"), [&] {
    const QString state = strSelectedStateName();
    if (state.isEmpty()) return;
    gridTree_.ConstructNewTree(state);
    host_.showTreePage();
  });
}

void StateJumps::showReferences(const QString& strStateName, bool bCheckAllStates) {
  QStringList names;
  for (int row = gridList_.fixedRows(); row < gridList_.rows(); ++row) names << gridList_.text(row, kState);
  frmStateReferencesList window(model_.xmlDocScript, names, editors_);
  window.strMainStateName = strStateName;
  window.bCheckAllStates = bCheckAllStates;
  window.setWindowTitle(bCheckAllStates ? kFindUnusedStatesCaption : strStateName);
  window.Form_Load();
  interaction().showModal(&window);
}

void StateJumps::mnuViewAllStatesThatReferenceSelectedState_Click() {
  const QString state = strSelectedStateName();
  if (!state.isEmpty()) showReferences(state, false);
}

void StateJumps::mnuFindUnusedStates_Click() { showReferences(QString(), true); }

}  // namespace vxa
