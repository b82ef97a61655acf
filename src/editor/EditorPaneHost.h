#pragma once
// What the editor panes need of the main window: the caret status and Back
// (whose own hosts this one extends) and the mouse handling (hover texts,
// click expansions, the context menu): its editors and tabs, the macro and
// prompt lookups of the compiled documents, the view options, and the
// commands the context menu leads to. The editing side answers all of it
// through this one interface.
#include "editor/BackNavigation.h"
#include "editor/CaretStatus.h"
#include "editor/EditorCommands.h"

#include <QString>

namespace vxa {

class CodeEditor;

class EditorPaneHost : public CaretStatusHost, public BackNavigationHost {
public:
  // --- Editors and tabs ------------------------------------------------------------
  virtual int selectedTab() = 0;  // -1 when none
  // True while the tab shows the phrase-server document of tab 2.
  virtual bool isPhraseTab(int tab) = 0;
  // The server path of an extra tab's file; "" for another tab.
  virtual QString extraTabPath(int tab) = 0;
  // The main window's macro pane, and whether it is in view.
  virtual CodeEditor* macroPane() = 0;

  // --- Lookups in the compiled documents ---------------------------------------------
  virtual QString strFetchMacro(const QString& name) = 0;
  // The prompt's wave-file path ("" when none); its wording into *wording
  // when bGetText (that can fetch the prompt list from the server).
  virtual QString strFetchPrompt(const QString& name, QString* wording, bool bGetText) = 0;
  // Whether a word names a state of the state list, in any case.
  virtual bool isStateName(const QString& word) = 0;

  // --- View options --------------------------------------------------------------------
  virtual bool showMacroToolTips() = 0;    // "Show macros in tool tip"
  virtual bool showMacroExpansions() = 0;  // "Show macro expansions in window"
  virtual bool useBookmarks() = 0;         // "Bookmarks"

  // --- What the handlers hand on ---------------------------------------------------------
  // The text of the editor's tool in the main window's tooltip object.
  virtual void setToolText(CodeEditor* editor, const QString& text) = 0;
  // The selection-change handler of the editor, after its caret was moved.
  virtual void selectionChanged(CodeEditor* editor) = 0;
  virtual void OpenRemoteFile(const QString& serverPath) = 0;
};

}  // namespace vxa
