#pragma once
// The active editor (the editor of the selected tab) and the modified state
// of all editors: the " *" marks of the tab captions, the Save, Undo and
// Redo buttons, and whether anything holds unsaved changes. Every answer is
// worked out again from the editors' own flags, so calling these any number
// of times gives the same picture.
#include <QString>

namespace vxa {

class CodeEditor;
class Command;
class EditorTabStrip;

inline const QString kModifiedMark = QStringLiteral(" *");

// The editor a tab is linked to; nullptr when there is no such tab.
CodeEditor* editorOfTab(const EditorTabStrip& tabs, int tab);
// nullptr when no tab is selected.
CodeEditor* activeEditor(const EditorTabStrip& tabs);

// Server path of the active editor's file; "" when no tab is selected.
QString strGetActiveFilePath(const EditorTabStrip& tabs);
// The active editor's first visible line (its index); 0 when no tab is
// selected. A full check keeps it to scroll back there after the rebuild.
int lGetActiveLineCount(const EditorTabStrip& tabs);
// Start of the active editor's selection (the upper end); both arguments
// stay as they were when no tab is selected.
void GetActiveSelection(const EditorTabStrip& tabs, int& lLine, int& lColumn);
// Puts the active editor's caret there; nothing when no tab is selected.
void SetActiveSelection(const EditorTabStrip& tabs, int lLine, int lColumn);

// The script and phrase editors are asked even while their tabs are absent;
// then every extra tab's editor.
bool bAnyEditorModified(const EditorTabStrip& tabs, const CodeEditor* script, const CodeEditor* phrase);

// Save's button follows the active editor; each tab's caption carries " *"
// exactly while its editor is modified, and a caption is written only when
// its mark has to come or go. With no tab selected the button is greyed.
void CheckSave(EditorTabStrip& tabs, Command& save);
// Undo's and Redo's buttons follow the active editor; both greyed with no
// tab selected.
void UpdateUndoRedoButtons(const EditorTabStrip& tabs, Command& undo, Command& redo);

}  // namespace vxa
