#pragma once
// Connects one editor pane's signals to the caret status, the context menu
// and the hovers; the pane's role (script, phrase or extra editor) picks
// the handlers.

class QObject;

namespace vxa {

class CaretStatus;
class CodeEditor;
class EditorContextMenu;
class EditorHover;
class EditorPaneHost;

struct EditorPaneHandlers {
  EditorPaneHost& host;
  CaretStatus& status;
  EditorContextMenu& contextMenu;
  EditorHover& hover;
  QObject* context;  // the connections end with it
};

void connectEditorPane(CodeEditor* editor, const EditorPaneHandlers& handlers);

}  // namespace vxa
