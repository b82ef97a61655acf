#pragma once
// Questions that several parts of the editing side ask of the window, each
// declared here alone (or, when a layer below asks it too, in
// CodeViewPort.h: tabCount, setStatusPanel). A part's host inherits
// (virtually) the ones it asks, so the editing side answers each once,
// whatever number of parts ask it.
#include "editor/ExtraFiles.h"
#include "scriptmodel/CodeViewPort.h"

namespace vxa {

class CodeEditor;
class EditorLanguage;

// Which editor the user works in, and the script's.
class TabEditors {
public:
  virtual ~TabEditors() = default;
  // The editor of the selected tab; nullptr when no tab is selected.
  virtual CodeEditor* activeEditor() = 0;
  // The script editor of tab 1, whatever tab is selected.
  virtual CodeEditor* scriptEditor() = 0;
};

class LanguageOfKind {
public:
  virtual ~LanguageOfKind() = default;
  // The window's editor language of a kind; the phrase language is also
  // the one a new extra editor starts with.
  virtual EditorLanguage* languageFor(LanguageKind kind) const = 0;
};

class SaveMarks {
public:
  virtual ~SaveMarks() = default;
  // The tab marks and the Save button follow the editors again.
  virtual void CheckSave() = 0;
};

class UndoRedoButtons {
public:
  virtual ~UndoRedoButtons() = default;
  // Undo and Redo follow the active editor.
  virtual void UpdateUndoRedoButtons() = 0;
};

}  // namespace vxa
