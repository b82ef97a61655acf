#include "scriptmodel/NavigationCommands.h"

#include "shell/Command.h"
#include "platform/grid.h"
#include "platform/menuitems.h"
#include "scriptmodel/StateJumps.h"
#include "scriptmodel/StateTree.h"
#include "scriptmodel/TreeExport.h"
#include "shell/ProgramVariables.h"
#include "shell/frmTextView.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMainWindow>
#include <QMenu>

namespace vxa {
namespace {

// A written file shown in the program's own read-only text window, never
// handed to the desktop.
void showInTextView(const QString& path) { showFileInTextView(path, {}); }

}  // namespace

NavigationCommands::NavigationCommands(const Workbench& bench, const NavigationParts& parts)
    : parts_(parts),
      jumps_(std::make_unique<StateJumps>(*this, parts.editors, parts.stateList, parts.tree, parts.model, bench.files)),
      mnuPopupNewTree_(new QMenu(QStringLiteral("PopupNewTree"), &bench.window)) {
  mnuPopupNewTree_->setObjectName(QStringLiteral("mnuPopupNewTree"));
  mnuAddToDoForState_ = addNamedItem(mnuPopupNewTree_, "mnuAddToDoForState", QStringLiteral("Add To  Do for this state"));
  QAction* newTree =
      addNamedItem(mnuPopupNewTree_, "mnuStartNewTreeWithThisState", QStringLiteral("Start new tree with this state"));
  QAction* references = addNamedItem(mnuPopupNewTree_, "mnuViewAllStatesThatReferenceSelectedState",
                                  QStringLiteral("View all states that reference this state"));
  mnuLoadConversation_ = addNamedItem(mnuPopupNewTree_, "mnuLoadConversation", QStringLiteral("Load this conversation"));
  connectCommand(*newTree, mainWindowClick("mnuStartNewTreeWithThisState"),
                 [this] { jumps_->mnuStartNewTreeWithThisState_Click(); }, nullptr, this);
  connectCommand(*references, mainWindowClick("mnuViewAllStatesThatReferenceSelectedState"),
                 [this] { jumps_->mnuViewAllStatesThatReferenceSelectedState_Click(); }, nullptr, this);
  // Loading a conversation opens it: one at a time with the document commands.
  connectCommand(*mnuLoadConversation_, mainWindowClick("mnuLoadConversation"),
                 [this] { jumps_->mnuLoadConversation_Click(); }, &bench.commands.guard(), this);

  // A right press on the state list or the tree: the state popup.
  connect(&parts.stateList, &Grid::mouseDown, this, [this](int button, int, int, int) {
    constexpr int kRightButton = 2;
    if (button == kRightButton && jumps_->gridList_RightMouseDown()) showStatePopup();
  });
  connect(&parts.tree, &StateTree::rightMouseDown, this, &NavigationCommands::showStatePopup);

  QAction* unused = newNamedItem(&bench.window, "mnuFindUnusedStates", QStringLiteral("Find Unused States"));
  bench.menus.add(MenuGroup::EditUnusedStates, unused);
  connectCommand(*unused, mainWindowClick("mnuFindUnusedStates"), [this] { jumps_->mnuFindUnusedStates_Click(); },
                 nullptr, this);

  QAction* exportTree = newNamedItem(&bench.window, "mnuExportTreeViewToFile", QStringLiteral("Export tree view to file"));
  bench.menus.add(MenuGroup::FileTreeExport, exportTree);
  connectCommand(*exportTree, mainWindowClick("mnuExportTreeViewToFile"), [this] { ExportTreeViewToFile(); }, nullptr,
                 this);
}

NavigationCommands::~NavigationCommands() = default;

void NavigationCommands::showStatePopup() {
  mnuLoadConversation_->setVisible(jumps_->bSelectedStateRunsConversation());
  mnuPopupNewTree_->popup(QCursor::pos());
}

void NavigationCommands::ExportTreeViewToFile() {
  vxa::ExportTreeViewToFile({parts_.tree, parts_.editors.tabCount(), programVariables().strCurrentScriptPath, showInTextView});
}

// --- StateNavigationHost ------------------------------------------------------------------------

bool NavigationCommands::alwaysShowPhraseServerCode() const { return parts_.alwaysShowPhraseServerCode.isChecked(); }

void NavigationCommands::beep() { QApplication::beep(); }

bool NavigationCommands::stateListShowing() const { return parts_.stateListShowing(); }

void NavigationCommands::showTreePage() { parts_.showTreePage(); }

QString NavigationCommands::strCurrentScriptPath() const { return programVariables().strCurrentScriptPath; }

QString NavigationCommands::strConversationRoot() const { return programVariables().strConversationRoot; }

std::unique_ptr<NavigationCommands> installNavigationCommands(const Workbench& bench, const NavigationParts& parts) {
  return std::make_unique<NavigationCommands>(bench, parts);
}

}  // namespace vxa
