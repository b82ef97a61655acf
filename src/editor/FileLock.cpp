#include "editor/FileLock.h"

#include "editor/MainWindowSteps.h"
#include "platform/codeeditor.h"
#include "platform/errorstep.h"

namespace vxa {
namespace {

// An editor that fails is reported and the others are still locked.
const ProcedureName kLockFile = mainWindowProcedure(QStringLiteral("mnuLockFile_Click"));

}  // namespace

void applyFileLock(const QList<CodeEditor*>& editors, bool locked) {
  for (CodeEditor* editor : editors) runStep(kLockFile, [&] { editor->setReadOnly(locked); });
}

void forgetUndoForLock(const QList<CodeEditor*>& editors) {
  for (CodeEditor* editor : editors) runStep(kLockFile, [&] { editor->clearUndo(); });
}

}  // namespace vxa
