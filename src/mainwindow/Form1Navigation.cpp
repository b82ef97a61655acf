// Form1: the state navigation's menus and popup, wired to the state tree,
// the jumps and the references window of the script model, the tree
// export, the compiled-XML view and the graph tool. The window only answers
// what the navigation asks (StateNavigationHost).
#include "editor/Editing.h"
#include "compile/CompiledXmlView.h"
#include "compile/GraphTool.h"
#include "editor/EditorTabStrip.h"
#include "mainwindow/ExplorerPane.h"
#include "mainwindow/Form1.h"
#include "platform/codeeditor.h"
#include "platform/forms.h"
#include "platform/grid.h"
#include "scriptmodel/StateJumps.h"
#include "scriptmodel/StateNavigationHost.h"
#include "scriptmodel/StateTree.h"
#include "scriptmodel/TreeExport.h"
#include "shell/ProgramVariables.h"
#include "shell/frmTextView.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QToolBar>

namespace vxa {
namespace {

QAction* namedItem(QMenu* menu, const char* name, const QString& caption) {
  QAction* item = menu->addAction(caption);
  item->setObjectName(QString::fromLatin1(name));
  return item;
}

// A server file or compile result shown in the program's own read-only
// text window, never handed to the desktop.
void showInTextView(const QString& path) {
  frmTextView& view = textView();
  view.CodeMaxMacro()->loadFile(path);
  view.showModeless();
}

class Form1NavigationHost : public StateNavigationHost {
public:
  explicit Form1NavigationHost(Form1& form) : form_(form) {}

  int PositionCodeView(QString& strRemoteFilePath, int& lLineNo, const QString& strStateName,
                       const CodeViewOptions& options) override {
    return form_.editing().PositionCodeView(strRemoteFilePath, lLineNo, strStateName, options);
  }
  int tabCount() const override { return form_.tabNewCodeView()->tabCount(); }
  void selectTab(int iTab) override {
    if (iTab > 0 && iTab <= tabCount()) form_.tabNewCodeView()->selectTab(iTab);
  }
  bool alwaysShowPhraseServerCode() const override { return form_.mnuAlwaysShowPhraseServerCode()->isChecked(); }
  void setStatusPanel(int iPanel, const QString& strText) override { form_.editing().setStatusPanel(iPanel, strText); }
  void beep() override { QApplication::beep(); }
  bool stateListShowing() const override { return form_.tabExplore()->Tab() == ExplorerPane::List; }
  void showTreePage() override { form_.tabExplore()->setTab(ExplorerPane::Tree); }
  bool bAnyEditorModified() const override { return form_.editing().bAnyEditorModified(); }
  void LoadUpFile(const QString& strServerPath) override { form_.editing().opening.LoadUpFile(strServerPath); }
  QString strCurrentScriptPath() const override { return programVariables().strCurrentScriptPath; }
  QString strConversationRoot() const override { return programVariables().strConversationRoot; }

private:
  Form1& form_;
};

}  // namespace

void Form1::createNavigationCommands() {
  navigationHost_ = std::make_unique<Form1NavigationHost>(*this);
  jumps_ = std::make_unique<StateJumps>(*navigationHost_, *gridList_, *gridTree_, model_, serverFiles());

  mnuPopupNewTree_ = new QMenu(QStringLiteral("PopupNewTree"), this);
  mnuPopupNewTree_->setObjectName(QStringLiteral("mnuPopupNewTree"));
  mnuAddToDoForState_ = namedItem(mnuPopupNewTree_, "mnuAddToDoForState", QStringLiteral("Add To  Do for this state"));
  mnuStartNewTreeWithThisState_ =
      namedItem(mnuPopupNewTree_, "mnuStartNewTreeWithThisState", QStringLiteral("Start new tree with this state"));
  mnuViewAllStatesThatReferenceSelectedState_ =
      namedItem(mnuPopupNewTree_, "mnuViewAllStatesThatReferenceSelectedState",
                QStringLiteral("View all states that reference this state"));
  mnuLoadConversation_ = namedItem(mnuPopupNewTree_, "mnuLoadConversation", QStringLiteral("Load this conversation"));
  connect(mnuStartNewTreeWithThisState_, &QAction::triggered, this,
          [this] { jumps_->mnuStartNewTreeWithThisState_Click(); });
  connect(mnuViewAllStatesThatReferenceSelectedState_, &QAction::triggered, this,
          [this] { jumps_->mnuViewAllStatesThatReferenceSelectedState_Click(); });
  connect(mnuLoadConversation_, &QAction::triggered, this, [this] { jumps_->mnuLoadConversation_Click(); });
  connect(gridList_, &Grid::mouseDown, this, [this](int button, int, int, int) { gridList_MouseDown(button); });
  connect(gridTree_, &StateTree::rightMouseDown, this, &Form1::gridTree_MouseDown);

  mnuFindUnusedStates_ = namedItem(mnuEdit_, "mnuFindUnusedStates", QStringLiteral("Find Unused States"));
  connect(mnuFindUnusedStates_, &QAction::triggered, this, [this] { jumps_->mnuFindUnusedStates_Click(); });

  // The File menu's views of the compiled conversation stand together.
  mnuExportTreeViewToFile_ = new QAction(QStringLiteral("Export tree view to file"), this);
  mnuExportTreeViewToFile_->setObjectName(QStringLiteral("mnuExportTreeViewToFile"));
  mnuShowXML_ = new QAction(QStringLiteral("Show raw XML for script"), this);
  mnuShowXML_->setObjectName(QStringLiteral("mnuShowXML"));
  mnuFile_->insertActions(mnuShowGraph_, {mnuExportTreeViewToFile_, mnuShowXML_});
  connect(mnuExportTreeViewToFile_, &QAction::triggered, this, &Form1::ExportTreeViewToFile);
  connect(mnuShowXML_, &QAction::triggered, this, &Form1::GetXML);
  connect(mnuShowGraph_, &QAction::triggered, this, &Form1::mnuShowGraph_Click);
}

void Form1::showStatePopup() {
  mnuLoadConversation_->setVisible(jumps_->bSelectedStateRunsConversation());
  mnuPopupNewTree_->popup(QCursor::pos());
}

void Form1::gridList_MouseDown(int button) {
  constexpr int kRightButton = 2;
  if (button == kRightButton && jumps_->gridList_RightMouseDown()) showStatePopup();
}

void Form1::gridTree_MouseDown() { showStatePopup(); }

void Form1::mnuPopupJumpToThisState_Click(const QString& strWord) { jumps_->mnuPopupJumpToThisState_Click(strWord); }

void Form1::ExportTreeViewToFile() {
  vxa::ExportTreeViewToFile(
      {*gridTree_, tabNewCodeView_->tabCount(), programVariables().strCurrentScriptPath, showInTextView});
}

void Form1::GetXML() {
  CompiledXmlViewHost host;
  const CodeEditor* active = editing_->activeEditor();
  host.bUnsavedEdits = active && active->modified() && !editing_->busy.busy();
  host.saveActiveFile = [this] { editing_->saving.SaveFile(true); };
  host.strCurrentScriptPath = [] { return programVariables().strCurrentScriptPath; };
  host.CheckScriptSyntax = [this] { CheckScriptSyntax(); };
  host.showReadOnly = showInTextView;
  vxa::GetXML(host);
}

void Form1::mnuShowGraph_Click() { ShowGraph(programVariables().strGraphToolPath, programFolder()); }

}  // namespace vxa
