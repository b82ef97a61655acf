#pragma once
// "Lock file for changes": while the mark is set every editor of the tabs is
// read-only, and setting it ends their undo histories. Unsaved edits stay
// marked, so Save All and the exit question still see them.
#include <QList>

namespace vxa {

class CodeEditor;

// Every editor takes the mark's read-only state, whoever set the mark.
void applyFileLock(const QList<CodeEditor*>& editors, bool locked);
// What setting the mark does beyond the read-only state.
void forgetUndoForLock(const QList<CodeEditor*>& editors);

}  // namespace vxa
