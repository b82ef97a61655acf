/*
 * Loads a working copy into an editor and marks the editor modified when the copy holds text the
 * server lacks, so that copy counts as unsaved.
 */
#include "editor/WorkingCopyText.h"

#include "platform/codeeditor.h"
#include "remote/ServerFiles.h"

namespace vxa {

void loadWorkingCopy(CodeEditor& editor, const QString& local, ServerFiles& files, const QString& serverPath) {
  editor.loadFile(local);
  if (files.holdsTextNotOnServer(serverPath)) editor.setModified(true);
}

}  // namespace vxa
