#include "scriptmodel/FunctionRows.h"

#include "platform/codeeditor.h"
#include "platform/errorstep.h"
#include "platform/grid.h"
#include "scriptmodel/StateList.h"
#include "shell/modCommon.h"

namespace vxa {

QList<FunctionDefinition> functionDefinitions(int lineCount, const std::function<QString(int)>& lineAt) {
  static const QString kFunction = QStringLiteral("Function ");
  QList<FunctionDefinition> found;
  for (int i = 0; i < lineCount; ++i) {
    const QString text = strStripWhitespace(lineAt(i), true, false);
    if (!text.startsWith(kFunction, Qt::CaseInsensitive)) continue;
    const qsizetype paren = text.indexOf(u'(', 7);
    if (paren < 0) continue;
    found.append({text.mid(8, paren - 8).trimmed(), i});
  }
  return found;
}

QList<FunctionDefinition> functionDefinitions(const QStringList& lines) {
  return functionDefinitions(int(lines.size()), [&lines](int i) { return lines[i]; });
}

void LoadFunctionCallsFromEditor(Grid& gridList, const CodeEditor* editor, const QString& strFilePath) {
  runSilently([&] {
    if (!editor || editor->lineCount() == 0) return;
    // A line at a time: the lines of a large script gathered into a list
    // would take several times its size, in small blocks scattered over
    // the heap that stay its high-water mark after they are freed.
    const QList<FunctionDefinition> found =
        functionDefinitions(editor->lineCount(), [editor](int line) { return editor->lineText(line); });
    StateList list(gridList);
    for (const FunctionDefinition& function : found) list.appendFunction(function.name, function.lineIndex, strFilePath);
  });
}

void LoadFunctionCalls(Grid& gridList, const QList<OpenEditor>& openEditors) {
  gridList.setRedraw(false);
  for (const OpenEditor& open : openEditors) LoadFunctionCallsFromEditor(gridList, open.editor, open.strFilePath);
}

}  // namespace vxa
