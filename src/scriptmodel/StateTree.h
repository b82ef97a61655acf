#pragma once
// The navigation tree gridTree: a conversation as it unfolds from one state.
// The root is a state; the children of a node are its state's transitions,
// each "event: target", built one level at a time when the node is first
// expanded. A node whose state already stands on its path from the root is
// not unfolded again, so a loop in the transitions ends there.
//
// The tree reads the compiled script's states, which are indexed by name,
// so every expansion is a few hash lookups; whoever reloads the script
// builds a new tree or clears this one (clearTree) before the next
// expansion.
#include "scriptmodel/CompiledScript.h"

#include <QStringList>
#include <QTreeWidget>

namespace vxa {

namespace statetree {
// The image keys of ImageListTree, in index order from 1.
inline const QString kUtility = QStringLiteral("Utility");
inline const QString kPlayPhrase = QStringLiteral("PlayPhrase");
inline const QString kBackend = QStringLiteral("Backend");
inline const QString kJavaScript = QStringLiteral("JavaScript");
inline const QString kRunConversation = QStringLiteral("RunConversation");
inline const QString kReturn = QStringLiteral("Return");
inline const QString kStop = QStringLiteral("Stop");
inline const QString kError = QStringLiteral("Error");

// The placeholder child of a node not yet expanded.
inline const QString kDummy = QStringLiteral("dummy");
// The single child of a state without transitions.
inline const QString kDefaultNull = QStringLiteral("Default: NULL");

inline const QString kRootMissingText = QStringLiteral("Error, could not find state name=");
inline const QString kStateMissingText = QStringLiteral("Could not find state name in compiled output=");
}  // namespace statetree

// The image key of an index from 1 to 8; "" for any other.
QString treeImageKey(int iImageIndex);
QIcon treeImage(const QString& key);

// What FetchStateInfo finds out about a state.
struct StateInfo {
  QString strStateName;  // "NULL" for the null state
  int iImageIndex = 0;
  QString strGosub;
  bool bExpandable = false;
};

// The state a node stands for: its text behind the first ": ", trimmed, or
// the whole text trimmed when it holds none.
QString strGetStateNameFromNode(const QTreeWidgetItem* myNode);
// True when the node's parent or any node above it stands for the state
// (any case); false for a node without parent.
bool bIsAncestor(const QString& strStateName, const QTreeWidgetItem* node);

class StateTree : public QTreeWidget {
  Q_OBJECT
public:
  explicit StateTree(const CompiledScript& xmlDocScript, QWidget* parent = nullptr);

  // Empties the tree and builds it anew from the state.
  void ConstructNewTree(const QString& strStateName);
  // Looks the state up; false (after a message) when the script lacks it.
  bool FetchStateInfo(const QString& strStateName, StateInfo& info);
  // Replaces a node's placeholder by its transitions (or stops a node that
  // repeats an ancestor); also runs for every expansion by the user.
  void gridTree_Expand(QTreeWidgetItem* node);
  // Empties the tree.
  void clearTree();

  // The node's image key ("" when it has none).
  static QString imageKey(const QTreeWidgetItem* node);
  QTreeWidgetItem* selectedNode() const { return currentItem(); }

signals:
  // A left click on a node.
  void nodeClick(QTreeWidgetItem* node);
  // A right press while a node is selected; the press does not change the
  // selection, so the popup acts on the selected node.
  void rightMouseDown();

protected:
  void mousePressEvent(QMouseEvent* event) override;

private:
  static void setImage(QTreeWidgetItem* node, const QString& key);
  // A transition's node: "event: target", the target's image and, when the
  // target can be unfolded, its placeholder.
  void describeTransition(QTreeWidgetItem* child, const CompiledStates::Transition& transition);

  const CompiledScript& doc_;
};

}  // namespace vxa
