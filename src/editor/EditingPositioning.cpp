// Every jump to code ends here: the file's tab is found or opened, the
// position being left is recorded for Back, and the plan is applied.
#include "editor/ActiveEditor.h"
#include "editor/CodePositioning.h"
#include "editor/Editing.h"
#include "editor/EditorTabStrip.h"
#include "editor/OpenFileLookup.h"
#include "platform/codeeditor.h"
#include "platform/errorstep.h"
#include "platform/interaction.h"
#include "remote/ServerFiles.h"
#include "shell/Module1Helpers.h"
#include "shell/ProcedureNames.h"

#include <QFileInfo>
#include <algorithm>

namespace vxa {
namespace {

const ProcedureName kPositionCodeView = mainWindowProcedure(QStringLiteral("PositionCodeView"));

}  // namespace

int Editing::PositionCodeView(QString& strRemoteFilePath, int& lLineNo, const QString& strStateName,
                            const CodeViewOptions& options) {
  const int iTabNumber = options.tab;
  auto step = [](const std::function<void()>& work) { return runStep(kPositionCodeView, work); };

  QString local;
  step([&] {
    strNormalizeFilePath(strRemoteFilePath);
    if (!strRemoteFilePath.isEmpty()) local = bench_.files.strGetLocalPathFromRemotePath(strRemoteFilePath);
  });
  // A file without a working copy is fetched into a new extra tab first.
  step([&] {
    if (strRemoteFilePath.isEmpty() || (!local.isEmpty() && QFileInfo::exists(local))) return;
    int firstLine = 0;
    extras_.OpenNewBonusTab(strRemoteFilePath, firstLine, false);
  });
  if (iTabNumber == -1 && strRemoteFilePath.isEmpty()) return 0;
  if (iTabNumber == -1 && (local.isEmpty() || !QFileInfo::exists(local))) {
    msgBox(QStringLiteral("Can't open file: ") + local);
    return 0;
  }

  const bool withState = namesAState(strStateName);
  // Without a state -1 reaches line 0; anything lower means the same.
  if (!withState && lLineNo < -1) lLineNo = -1;

  int tab = iTabNumber;
  if (iTabNumber == -1) {
    tab = tabOfServerPath(bench_.tabs, strRemoteFilePath);
    if (tab == 0 && options.createTabOnTheFly) {
      step([&] {
        int line = std::max(lLineNo, 0);
        extras_.OpenNewBonusTab(strRemoteFilePath, line, false);
        if (!options.moveTab && lLineNo >= 0) lLineNo = line;
      });
      // A caller that selects the tab itself finds the new tab unselected
      // and unpositioned. A jump that brings its tab to the front shows the
      // file it had to open as it shows one already open: the user sees
      // the target at once, not the editor being left.
      if (!options.moveTab) return 0;
      tab = tabOfServerPath(bench_.tabs, strRemoteFilePath);
      if (tab == 0) return 0;
    }
    if (tab == 0) {
      tab = 1;
      lLineNo = 0;
    }
  }
  CodeEditor* editor = editorOfTab(bench_.tabs, tab);
  if (!editor) {
    reportError(errnum::kSubscriptOutOfRange, kPositionCodeView);
    return 0;
  }

  if (options.addJumpHistory) {
    step([&] {
      const int current = bench_.tabs.selectedTab();
      const CodeEditor* shown = editorOfTab(bench_.tabs, current);
      back_.AddJump(current, shown ? shown->selection(true).startLine : -1);
    });
  }

  step([&] {
    const int lines = editor->lineCount();
    const CodeViewPlan plan =
        planCodeView([editor](int line) { return editor->lineText(line); }, lines, lLineNo, strStateName);
    if (plan.firstVisibleLine >= 0) editor->setFirstVisibleLine(plan.firstVisibleLine);
    if (options.selectLine && plan.selectLine >= 0) editor->selectLine(plan.selectLine, true);
  });
  if (options.moveTab) step([&] { bench_.tabs.selectTab(tab); });
  return tab;
}

}  // namespace vxa
