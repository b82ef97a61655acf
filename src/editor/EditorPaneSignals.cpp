#include "editor/EditorPaneSignals.h"

#include "editor/CaretStatus.h"
#include "editor/EditorContextMenu.h"
#include "editor/EditorHover.h"
#include "editor/EditorPaneHost.h"
#include "platform/codeeditor.h"

namespace vxa {

void connectEditorPane(CodeEditor* editor, const EditorPaneHandlers& h) {
  editor->setBuiltInContextMenu(false);
  CaretStatus* status = &h.status;
  EditorContextMenu* menu = &h.contextMenu;
  EditorHover* hover = &h.hover;
  QObject::connect(editor, &CodeEditor::selChanged, h.context, [status, editor] { status->selectionChangedIn(editor); });
  const bool mainPane = editor == h.host.scriptEditor() || editor == h.host.phraseEditor();
  if (editor == h.host.scriptEditor()) {
    QObject::connect(editor, &CodeEditor::mouseDown, h.context,
                     [menu](int b, int s, int x, int y) { menu->scriptEditor_MouseDown(b, s, x, y); });
  } else if (editor == h.host.phraseEditor()) {
    QObject::connect(editor, &CodeEditor::mouseDown, h.context,
                     [menu](int b, int s, int x, int y) { menu->phraseEditor_MouseDown(b, s, x, y); });
  } else {
    QObject::connect(editor, &CodeEditor::mouseDown, h.context,
                     [menu, editor](int b, int s, int x, int y) { menu->codeMaxBonus_MouseDown(editor, b, s, x, y); });
  }
  // Text dropped on the script or phrase pane names a file to open.
  if (mainPane) {
    QObject::connect(editor, &CodeEditor::textDropped, h.context, [menu](const QString& text, bool* handled) {
      *handled = true;
      menu->textEvent(text);
    });
  }
  QObject::connect(editor, &CodeEditor::mouseMove, h.context,
                   [hover](int b, int s, int x, int y) { hover->CodeViewMouseMove(b, s, x, y); });
}

}  // namespace vxa
