#include "scriptmodel/StateTree.h"

#include "platform/errorstep.h"
#include "platform/interaction.h"
#include "platform/labeltile.h"
#include "shell/ProcedureNames.h"

#include <QMouseEvent>
#include <string_view>

namespace vxa {
namespace {

using namespace statetree;

constexpr int kImageKeyRole = Qt::UserRole + 1;

ProcedureName procedure(const char* name) {
  return mainWindowProcedure(QString::fromLatin1(name), QStringLiteral("(error):"));
}

int imageIndexOfType(std::string_view type) {
  // Compared with case, as the compiler writes them.
  if (type == "Backend") return 3;
  if (type == "PlayPhrase") return 2;
  if (type == "RunConversation") return 5;
  if (type == "JavaState") return 4;
  return 1;
}

}  // namespace

QString treeImageKey(int iImageIndex) {
  static const QStringList keys{kUtility, kPlayPhrase, kBackend, kJavaScript, kRunConversation, kReturn, kStop, kError};
  return iImageIndex >= 1 && iImageIndex <= keys.size() ? keys[iImageIndex - 1] : QString();
}

QIcon treeImage(const QString& key) {
  // Drawn once each: a large tree sets thousands of them.
  static const auto* const images = new QHash<QString, QIcon>{
      {kUtility, labelTile(QStringLiteral("U"), QColor(0x60, 0x60, 0x60))},
      {kPlayPhrase, labelTile(QStringLiteral("P"), QColor(0x1F, 0x5F, 0xAF))},
      {kBackend, labelTile(QStringLiteral("B"), QColor(0x8B, 0x3A, 0x8B))},
      {kJavaScript, labelTile(QStringLiteral("JS"), QColor(0xC0, 0x90, 0x00))},
      {kRunConversation, labelTile(QStringLiteral("RC"), QColor(0x2E, 0x8B, 0x57))},
      {kReturn, labelTile(QStringLiteral("\u21A9"), QColor(0x30, 0x50, 0x80), true)},
      {kStop, labelTile(QStringLiteral("\u25A0"), QColor(0xC0, 0x30, 0x30), true)},
      {kError, labelTile(QStringLiteral("!"), QColor(0xC0, 0x00, 0x00))},
  };
  return images->value(key);
}

namespace {

// The state part of a node's text, without copying it.
QStringView stateNameOf(const QString& text) {
  const qsizetype colon = text.indexOf(QStringLiteral(": "));
  return (colon < 0 ? QStringView(text) : QStringView(text).mid(colon + 2)).trimmed();
}

}  // namespace

QString strGetStateNameFromNode(const QTreeWidgetItem* myNode) {
  return myNode ? stateNameOf(myNode->text(0)).toString() : QString();
}

bool bIsAncestor(const QString& strStateName, const QTreeWidgetItem* node) {
  // Walked at every expansion, as deep as the tree has grown.
  for (const QTreeWidgetItem* above = node ? node->parent() : nullptr; above; above = above->parent()) {
    const QString text = above->text(0);
    if (stateNameOf(text).compare(strStateName, Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

StateTree::StateTree(const CompiledScript& xmlDocScript, QWidget* parent) : QTreeWidget(parent), doc_(xmlDocScript) {
  setObjectName(QStringLiteral("gridTree"));
  setAccessibleName(QStringLiteral("State tree"));
  setHeaderHidden(true);
  setColumnCount(1);
  setRootIsDecorated(true);
  connect(this, &QTreeWidget::itemExpanded, this, &StateTree::gridTree_Expand);
  connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) { emit nodeClick(node); });
}

void StateTree::clearTree() { clear(); }

QString StateTree::imageKey(const QTreeWidgetItem* node) {
  return node ? node->data(0, kImageKeyRole).toString() : QString();
}

void StateTree::setImage(QTreeWidgetItem* node, const QString& key) {
  node->setData(0, kImageKeyRole, key);
  node->setIcon(0, treeImage(key));
}

bool StateTree::FetchStateInfo(const QString& strStateName, StateInfo& info) {
  if (strStateName.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0) {
    info = {QStringLiteral("NULL"), 6, QString(), false};
    return true;
  }
  const CompiledStates& states = doc_.states();
  const qsizetype found = states.find(strStateName);
  if (found < 0) {
    msgBox(kStateMissingText + strStateName);
    return false;
  }
  const CompiledStates::State& state = states[found];
  info.strGosub = states.text(state.gosub);
  info.strStateName = strStateName;
  info.iImageIndex = imageIndexOfType(states.utf8(state.type));
  info.bExpandable = true;
  return true;
}

void StateTree::ConstructNewTree(const QString& strStateName) {
  clearTree();
  auto* root = new QTreeWidgetItem(this, QStringList{strStateName});
  StateInfo info;
  if (!FetchStateInfo(strStateName, info)) {
    msgBox(kRootMissingText + strStateName);
    return;
  }
  setImage(root, treeImageKey(info.iImageIndex));
  // Built here, so the expansion the view reports finds them built.
  gridTree_Expand(root);
  root->setExpanded(true);
}

void StateTree::describeTransition(QTreeWidgetItem* child, const CompiledStates::Transition& transition) {
  const CompiledStates& states = doc_.states();
  const QString target = states.text(transition.state);
  child->setText(0, states.text(transition.event) + QStringLiteral(": ") + target);
  StateInfo info;
  if (!FetchStateInfo(target, info)) {
    setImage(child, kError);
    return;
  }
  setImage(child, treeImageKey(info.iImageIndex));
  if (info.bExpandable) new QTreeWidgetItem(child, QStringList{kDummy});
}

void StateTree::gridTree_Expand(QTreeWidgetItem* node) {
  if (!node) return;
  runStep(procedure("gridTree_Expand"), [&] {
    // The placeholder becomes the first child rather than being removed:
    // a removal costs the view a walk over every node it keeps expanded.
    QTreeWidgetItem* placeholder = nullptr;
    if (node->childCount() > 0) {
      // Built before: collapsing and expanding again changes nothing.
      if (node->child(0)->text(0).compare(kDummy, Qt::CaseInsensitive) != 0) return;
      placeholder = node->child(0);
    }
    const QString name = strGetStateNameFromNode(node);
    if (bIsAncestor(name, node)) {
      delete placeholder;
      setImage(node, kStop);
      return;
    }
    std::span<const CompiledStates::Transition> transitions;
    if (const qsizetype state = doc_.states().findWithTransitions(name); state >= 0)
      transitions = doc_.states().transitionsOf(state);
    QTreeWidgetItem* first = placeholder ? placeholder : new QTreeWidgetItem(node);
    if (transitions.empty()) {
      first->setText(0, kDefaultNull);
      setImage(first, kReturn);
      return;
    }
    describeTransition(first, transitions.front());
    // The rest of the level is built apart and joins the tree in one step.
    QList<QTreeWidgetItem*> rest;
    for (size_t i = 1; i < transitions.size(); ++i) {
      rest << new QTreeWidgetItem();
      describeTransition(rest.last(), transitions[i]);
    }
    node->addChildren(rest);
  });
}

void StateTree::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    // The popup acts on the selected node, whichever node the pointer is over.
    if (currentItem()) emit rightMouseDown();
    event->accept();
    return;
  }
  QTreeWidget::mousePressEvent(event);
}

}  // namespace vxa
