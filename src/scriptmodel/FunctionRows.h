#pragma once
// Function definitions of the open editors as rows of the state list, so a
// function can be picked and jumped to like a state.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace vxa {

class CodeEditor;
class Grid;

// A line "Function name(" (any case, after leading blanks, control
// characters and ": ; = ( )") defines a function.
struct FunctionDefinition {
  QString name;
  int lineIndex = 0;  // counted from 0
};
QList<FunctionDefinition> functionDefinitions(const QStringList& lines);
// The same over `lineCount` lines read one at a time by `lineAt`.
QList<FunctionDefinition> functionDefinitions(int lineCount, const std::function<QString(int)>& lineAt);

// An open editor tab: its editor and the server path of its file.
struct OpenEditor {
  const CodeEditor* editor = nullptr;
  QString strFilePath;
};

// Appends a function row per definition in one editor.
void LoadFunctionCallsFromEditor(Grid& gridList, const CodeEditor* editor, const QString& strFilePath);

// Appends the function rows of the given editors in their order (script,
// phrase server, extra tabs). The caller passes the editors of the tabs
// that exist, so an unused spare editor is never scanned. Drawing of the
// list is switched off and left off: the caller finishes the list.
void LoadFunctionCalls(Grid& gridList, const QList<OpenEditor>& openEditors);

}  // namespace vxa
