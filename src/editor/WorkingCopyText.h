#pragma once
// An editor shows a server file's working copy. A copy that holds text the
// server has not got (what a save whose upload failed leaves) is a changed
// document however it is reached, so the tab's mark, Save All, the Exit
// question and the question before an open that closes the tabs all see it.
#include <QString>

namespace vxa {

class CodeEditor;
class ServerFiles;

// Loads the copy at local into the editor (CodeEditor::loadFile) and marks
// the editor modified when the copy holds text the server lacks. The
// caller refreshes the marks once its tab is in place.
void loadWorkingCopy(CodeEditor& editor, const QString& local, ServerFiles& files, const QString& serverPath);

}  // namespace vxa
