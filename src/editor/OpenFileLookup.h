#pragma once
// Which tab holds a file: one search for every caller, whether it knows the
// file's server path or only its name. The phrase server is tried first,
// then the script, then the extra tabs in tab order; names and paths
// compare without regard to case, and a tab without a server path holds
// nothing to find. Readers of an open file take its editor's lines, which
// may hold edits not yet saved.
#include <QStringList>
#include <optional>

namespace vxa {

class CodeEditor;
class EditorTabStrip;

// 0 when no tab holds that server path.
int tabOfServerPath(const EditorTabStrip& tabs, const QString& serverPath);
// 0 when no tab's file has that name, wherever its folder.
int tabOfFileName(const EditorTabStrip& tabs, const QString& fileName);

// The server paths of the open documents: the script's and the phrase
// server's (either may be ""), then every extra tab's in tab order.
QStringList openServerPaths(const EditorTabStrip& tabs);

// An editor's lines, without their line ends.
QStringList editorLines(const CodeEditor& editor);
// The lines of the editor holding that server path; nothing when no tab
// holds it.
std::optional<QStringList> linesOfOpenFile(const EditorTabStrip& tabs, const QString& serverPath);

}  // namespace vxa
