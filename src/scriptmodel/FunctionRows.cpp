#include "scriptmodel/FunctionRows.h"

#include "platform/codeeditor.h"
#include "platform/errorstep.h"
#include "platform/grid.h"
#include "scriptmodel/StateList.h"
#include "shell/modCommon.h"

namespace vxa {

QList<FunctionDefinition> functionDefinitions(const QStringList& lines) {
  static const QString kFunction = QStringLiteral("Function ");
  QList<FunctionDefinition> found;
  for (int i = 0; i < lines.size(); ++i) {
    const QString text = strStripWhitespace(lines[i], true, false);
    if (!text.startsWith(kFunction, Qt::CaseInsensitive)) continue;
    const qsizetype paren = text.indexOf(u'(', 7);
    if (paren < 0) continue;
    found.append({text.mid(8, paren - 8).trimmed(), i});
  }
  return found;
}

void LoadFunctionCallsFromEditor(Grid& gridList, const CodeEditor* editor, const QString& strFilePath) {
  runSilently([&] {
    if (!editor || editor->lineCount() == 0) return;
    QStringList lines;
    lines.reserve(editor->lineCount());
    for (int line = 0; line < editor->lineCount(); ++line) lines << editor->lineText(line);
    StateList list(gridList);
    for (const FunctionDefinition& function : functionDefinitions(lines))
      list.appendFunction(function.name, function.lineIndex, strFilePath);
  });
}

void LoadFunctionCalls(Grid& gridList, const QList<OpenEditor>& openEditors) {
  gridList.setRedraw(false);
  for (const OpenEditor& open : openEditors) LoadFunctionCallsFromEditor(gridList, open.editor, open.strFilePath);
}

}  // namespace vxa
