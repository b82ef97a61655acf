/*
 * Finds open documents by server path or file name through one scan of the tab strip, and reads an
 * open file's lines from its editor.
 */
#include "editor/OpenFileLookup.h"

#include "editor/ActiveEditor.h"
#include "editor/EditorTabStrip.h"
#include "platform/codeeditor.h"
#include "remote/ServerPaths.h"
#include "shell/ProgramVariables.h"

#include <functional>

namespace vxa {
namespace {

int firstTabWhosePath(const EditorTabStrip& tabs, const std::function<bool(const QString&)>& matches) {
  // The outer loop over document kinds sets the priority: a phrase tab beats a script tab with the
  // same path, and a script tab beats an extra tab, even when the extra tab comes earlier in the
  // strip.
  for (TabDocument document : {TabDocument::Phrase, TabDocument::Script, TabDocument::Extra}) {
    // Tabs are numbered from 1 to tabCount, leaving 0 free to mean no match.
    for (int tab = 1; tab <= tabs.tabCount(); ++tab) {
      if (tabs.document(tab) != document) continue;
      const QString path = tabs.serverPath(tab);
      if (!path.isEmpty() && matches(path)) return tab;
    }
  }
  return 0;
}

}  // namespace

int tabOfServerPath(const EditorTabStrip& tabs, const QString& serverPath) {
  return firstTabWhosePath(
      tabs, [&](const QString& path) { return path.compare(serverPath, Qt::CaseInsensitive) == 0; });
}

int tabOfFileName(const EditorTabStrip& tabs, const QString& fileName) {
  return firstTabWhosePath(
      tabs, [&](const QString& path) { return remoteFileName(path).compare(fileName, Qt::CaseInsensitive) == 0; });
}

QStringList openServerPaths(const EditorTabStrip& tabs) {
  const ProgramVariables& g = programVariables();
  // The script and phrase paths come from the program variables, not the tab strip, so they are
  // listed even when empty.
  QStringList paths{g.strCurrentScriptPath, g.strCurrentPhrasePath};
  for (int tab = 1; tab <= tabs.tabCount(); ++tab)
    if (tabs.document(tab) == TabDocument::Extra && !tabs.serverPath(tab).isEmpty()) paths << tabs.serverPath(tab);
  return paths;
}

QStringList editorLines(const CodeEditor& editor) {
  QStringList lines;
  for (int line = 0; line < editor.lineCount(); ++line) lines << editor.lineText(line);
  return lines;
}

std::optional<QStringList> linesOfOpenFile(const EditorTabStrip& tabs, const QString& serverPath) {
  const CodeEditor* editor = editorOfTab(tabs, tabOfServerPath(tabs, serverPath));
  // A missing editor gives nothing, which callers can tell apart from an open file with no lines.
  if (!editor) return std::nullopt;
  return editorLines(*editor);
}

}  // namespace vxa
