#include "platform/editorfactory.h"

#include "platform/codeeditor.h"
#include "platform/codeeditorglobals.h"

namespace vxa {

EditorFactory::EditorFactory(QObject* parent) : QObject(parent), defaultProfile_(defaultEditorProfile()) {}

CodeEditor* EditorFactory::create(const QString& objectName, QWidget* parent, const EditorSetup& setup) {
  auto* editor = new CodeEditor(parent);
  editor->setObjectName(objectName);
  setUp(editor, setup);
  editors_.removeAll(nullptr);
  editors_.append(editor);
  return editor;
}

void EditorFactory::setUp(CodeEditor* editor, const EditorSetup& setup) const {
  editor->setUndoLimit(setup.undoLimit);
  editor->setBookmarkMargin(false);
  editor->clearUndo();
  editor->setReadOnly(setup.readOnly);
  editor->setBuiltInContextMenu(setup.builtInContextMenu);
  editor->setBraceMatching(QsciScintilla::SloppyBraceMatch);
  editor->setCaretLineVisible(true);
  editor->setCaretLineBackgroundColor(QColor(0xF2, 0xF6, 0xFC));
  editor->setWrapMode(QsciScintilla::WrapNone);
  editor->setBackspaceUnindents(true);
  editor->setProfile(defaultProfile_);
  editor->setLanguage(setup.language);
}

QList<CodeEditor*> EditorFactory::editors() const {
  QList<CodeEditor*> alive;
  for (const auto& editor : editors_)
    if (editor) alive << editor;
  return alive;
}

void EditorFactory::saveGlobals(EditorProfileStore& store) const { editorGlobals().save(store); }

void EditorFactory::loadGlobals(const EditorProfileStore& store) { editorGlobals().load(store); }

}  // namespace vxa
