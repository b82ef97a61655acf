#pragma once
// What the state navigation (jumps, tree clicks, the references window)
// asks of the main window: positioning the code view, its tab strip and
// status bar, its option and explorer pane, and loading another
// conversation.
#include "scriptmodel/CodeViewOptions.h"

#include <QString>

namespace vxa {

class StateNavigationHost {
public:
  virtual ~StateNavigationHost() = default;

  // Shows a file, line and state (see Form1::PositionCodeView); returns the
  // tab it positioned, 0 when none.
  virtual int PositionCodeView(QString& strRemoteFilePath, int& lLineNo, const QString& strStateName,
                               const CodeViewOptions& options) = 0;
  // Number of editor tabs; tabs count from 1.
  virtual int tabCount() const = 0;
  // Selects a tab; 0 selects nothing.
  virtual void selectTab(int iTab) = 0;
  // The View option "Always show phrase code for PlayPhrase states".
  virtual bool alwaysShowPhraseServerCode() const = 0;
  virtual void setStatusPanel(int iPanel, const QString& strText) = 0;
  virtual void beep() = 0;
  // True while the explorer pane shows the state list, false for the tree.
  virtual bool stateListShowing() const = 0;
  // Shows the explorer pane's "Tree" page.
  virtual void showTreePage() = 0;

  // --- Opening another conversation ---------------------------------------------------
  virtual bool bAnyEditorModified() const = 0;
  // Loads a server script in tab 1 without asking; unsaved edits are dropped.
  virtual void LoadUpFile(const QString& strServerPath) = 0;
  // Server path of the script in tab 1 ("" when none).
  virtual QString strCurrentScriptPath() const = 0;
  // The server's conversation folder, ending in "/".
  virtual QString strConversationRoot() const = 0;
};

}  // namespace vxa
