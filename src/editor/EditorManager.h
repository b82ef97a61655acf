#pragma once
// The editing side as the rest of the program sees it: the editors and
// which of them is active, showing a file at a line, whether anything is
// unsaved, and what happens to the documents. Each question is declared
// here or in the interfaces this one extends, and nowhere else on the
// editing side.
#include "editor/EditorCommands.h"
#include "scriptmodel/CodeViewOptions.h"
#include "shell/StartupPorts.h"

#include <QString>

namespace vxa {

struct Documents;

class EditorManager : public DocumentsPort, public virtual EditorCommandHost {
public:
  // Shows a file (or tab options.tab), line and state: see CodeViewPlan for
  // the line conventions. Opens a file that no tab holds in a new extra tab
  // (then returns 0 without positioning), records the position being left
  // in the Back history, and returns the tab it positioned, 0 when none.
  // Both by-reference arguments may be changed for the caller.
  virtual int PositionCodeView(QString& strRemoteFilePath, int& lLineNo, const QString& strStateName = QString(),
                               const CodeViewOptions& options = {}) = 0;
  // What happens to the documents of the tabs, for whoever follows them.
  virtual Documents& documents() = 0;
};

}  // namespace vxa
