#pragma once
// The editor tabs as the features ask them: show a file at a line, how many
// tabs there are, select one, open a conversation script, say something in
// the status bar (StatusPanelText), and (DocumentsPort) whether anything is
// unsaved. The state navigation is the lowest layer that asks the others,
// so they are declared here once; the editing side's EditorManager answers them for
// every feature, and its own parts' hosts inherit (virtually) the ones
// they ask.
#include "scriptmodel/CodeViewOptions.h"
#include "shell/StartupPorts.h"
#include "shell/WindowQuestions.h"

#include <QString>

namespace vxa {

class TabCount {
public:
  virtual ~TabCount() = default;
  // Number of editor tabs; tabs count from 1.
  virtual int tabCount() = 0;
};

class CodeViewPort : public DocumentsPort, public virtual TabCount, public virtual StatusPanelText {
public:
  // Shows a file (or tab options.tab), line and state: see CodeViewPlan for
  // the line conventions. Opens a file that no tab holds in a new extra tab
  // (then returns 0 without positioning), records the position being left
  // in the Back history, and returns the tab it positioned, 0 when none.
  // Both by-reference arguments may be changed for the caller.
  virtual int PositionCodeView(QString& strRemoteFilePath, int& lLineNo, const QString& strStateName = QString(),
                               const CodeViewOptions& options = {}) = 0;
  // Selects a tab; 0 or a tab that does not exist selects nothing.
  virtual void selectTab(int tab) = 0;
  // Opens a server script in tab 1 without asking: unsaved edits are
  // dropped, so callers ask first (anyEditorModified).
  virtual void LoadUpFile(const QString& strServerPath) = 0;
};

}  // namespace vxa
