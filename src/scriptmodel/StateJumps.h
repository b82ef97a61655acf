#pragma once
// From a state to its code: the state list's rows, the tree's nodes and a
// state name under the pointer in an editor show the file and line that
// define the state, and, for a state that plays a phrase, the phrase's code;
// a state that runs another conversation opens that conversation's script.
// Also the commands of the state popup that act on the selected state.
#include <QString>

class QTreeWidgetItem;

namespace vxa {

class Grid;
class ScriptModel;
class ServerFiles;
class CodeViewPort;
class StateNavigationHost;
class StateTree;

inline const QString kPhraseNotFoundStatus = QStringLiteral("PlayPhrase could not be found:");
inline const QString kPhraseLineMissingText = QStringLiteral("Could not fine line for phrase in .PS file in XML");
inline const QString kPhraseFileMissingText = QStringLiteral("Could not find phrase file on hard drive:");
inline const QString kNoDestinationText =
    QStringLiteral("no destination conversation name listed in compiled output for this state.");
inline const QString kDestinationMissingText =
    QStringLiteral("The destination conversation is not available to load as a script:");
// Asked before another conversation replaces edited files; Yes keeps them
// and ends the jump.
inline const QString kJumpLosesEditsQuestion = QStringLiteral(
    "There are unsaved changes in the current conversation files that will be lost.  Cancel the jump action?");

class StateJumps {
public:
  // Runs ChangeGridList on every click and move of the list's current cell,
  // and the node click on every click of a tree node.
  StateJumps(StateNavigationHost& host, CodeViewPort& editors, Grid& gridList, StateTree& gridTree, const ScriptModel& model,
             ServerFiles& files);

  // The state list's current row to its code.
  void ChangeGridList();
  // A state by name to its code; false when no row of the list names it.
  bool MoveCodeToSelectedState(const QString& strStateName);
  // A phrase's code; the tab that shows it, 0 when it is not shown.
  int MoveCodeToSelectedPhrase(const QString& strPhraseName);
  void gridTree_NodeClick(QTreeWidgetItem* node);

  // A right press in the list: makes the row under the pointer current.
  // True when the state popup is to be shown.
  bool gridList_RightMouseDown();
  // Whether "Load this conversation" belongs in the popup: the selected
  // state runs a conversation.
  bool bSelectedStateRunsConversation() const;
  // The list's current state while the list shows, else the tree's
  // selected node's state; "" when none.
  QString strSelectedStateName() const;

  // A word of an editor (the one under its last right-click): its state,
  // or else the conversation of that name.
  void mnuPopupJumpToThisState_Click(const QString& strWord);
  void mnuLoadConversation_Click();
  void LoadConversation(const QString& strStateName, const QString& strConversation);
  // Opens a conversation, then shows a place in it.
  void JumpToNewconversationFile(const QString& strScriptPath, const QString& strFilePath, int lLine);
  void mnuStartNewTreeWithThisState_Click();
  // The references window for the selected state, and the report over all.
  void mnuViewAllStatesThatReferenceSelectedState_Click();
  void mnuFindUnusedStates_Click();
  // The state list's data row of a state (any case), or 0.
  int rowOfState(const QString& strStateName) const;

private:
  // Positions a data row's state and then, for a PlayPhrase state, its phrase.
  void showRow(int row, const QString& strPositionName, const QString& strPhraseName, bool bReportMissingPhrase,
               bool bTrimFile);
  void showReferences(const QString& strStateName, bool bCheckAllStates);
  // Loads another conversation script; unsaved edits are saved or given up
  // by the user first. True when it is the open script afterwards.
  bool openConversation(const QString& strScriptPath);

  StateNavigationHost& host_;
  CodeViewPort& editors_;
  Grid& gridList_;
  StateTree& gridTree_;
  const ScriptModel& model_;
  ServerFiles& files_;
};

}  // namespace vxa
