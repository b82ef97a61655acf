/*
 * Builds the editors' right-click menu once, then decides what each mouse press does in the
 * script, phrase or an extra editor. Button 2 moves the caret to the pressed point. It then
 * enables the jump and prompt entries to suit the word under the press, and pops up the menu. Any
 * other button pressed in the bookmark margin toggles that line's bookmark, but only while
 * bookmarks are in use. All remaining presses go to the hover handling. The pressed word, and the
 * state name when a jump is offered, are kept on the object after the press. textEvent opens the
 * server file named on the first line of the text it receives.
 */
#include "editor/EditorContextMenu.h"

#include "editor/MainWindowSteps.h"
#include "editor/EditorHover.h"
#include "editor/EditorPaneHost.h"
#include "platform/codeeditor.h"
#include "platform/codeeditorcommands.h"
#include "platform/errorstep.h"
#include "platform/menuitems.h"
#include "shell/ProgramVariables.h"

#include <QCursor>
#include <QMenu>

namespace vxa {
namespace {

ProcedureName procedure(const char* name, const char* prefix = "Error ") {
  return mainWindowProcedure(QString::fromLatin1(name), QString::fromLatin1(prefix));
}

}  // namespace

// Quotes are removed first, and the match ignores case. A line GOSUB="Init" becomes GOSUB=Init,
// which contains the form "gosub=" followed by Init. This is a substring test: the word must
// directly follow one of the eight spacings around '=', and it may be only the start of a longer
// name.
bool bIsJumpLineTo(const QString& lineText, const QString& word) {
  static const char* const kForms[] = {"goto = ", "goto= ", "goto =", "goto=",
                                       "gosub = ", "gosub= ", "gosub=", "gosub ="};
  QString line = lineText;
  line.remove(QLatin1Char('"'));
  for (const char* form : kForms)
    if (line.contains(QString::fromLatin1(form) + word, Qt::CaseInsensitive)) return true;
  return false;
}

// The menu's parent is the window, and the menu is built without any handlers. The jump entry
// starts disabled and is enabled only by a right press that offers a jump.
EditorContextMenu::EditorContextMenu(EditorPaneHost& host, EditorHover& hover, QWidget* window)
    : host_(host), hover_(hover) {
  QMenu* m = new QMenu(window);
  m->setObjectName(QStringLiteral("mnuPopupCodePage"));
  menu_.mnuPopupCodePage = m;
  menu_.mnuPopupJumpToThisState = addNamedItem(m, "mnuPopupJumpToThisState", "Jump to this state");
  menu_.mnuPopupJumpToThisState->setEnabled(false);
  m->addSeparator();
  menu_.mnuPopupFetchPromptText = addNamedItem(m, "mnuPopupFetchPromptText", "Fetch prompt text");
  menu_.mnuPopupPlayWavFile = addNamedItem(m, "mnuPopupPlayWavFile", "Play prompt file");
  menu_.mnuPopupEditPromptFile = addNamedItem(m, "mnuPopupEditPromptFile", "Edit prompt file");
  menu_.mnuViewRawPromptINI = addNamedItem(m, "mnuViewRawPromptINI", "View raw PROMPT.INI file");
  menu_.mnuPopupInsertWavFile = addNamedItem(m, "mnuPopupInsertWavFile", "Insert prompt file");
  m->addSeparator();
  menu_.mnuPopupToggleBookmark = addNamedItem(m, "mnuPopupToggleBookmark", "Toggle bookmark");
  menu_.mnuPopupAddToDo = addNamedItem(m, "mnuPopupAddToDo", "Add To-Do");
  m->addSeparator();
  menu_.mnuPopupSearchAcrossfiles = addNamedItem(m, "mnuPopupSearchAcrossfiles", "Search across files");
  m->addSeparator();
  // The template submenu is created empty. Its action gets its own object name, separate from the
  // submenu's.
  menu_.popupTemplateList = m->addMenu(QStringLiteral("Insert Code Template"));
  menu_.popupTemplateList->setObjectName(QStringLiteral("popupTemplateList"));
  menu_.popupTemplateList->menuAction()->setObjectName(QStringLiteral("mnuPopupInsertCodeTemplate"));
  m->addSeparator();
  menu_.mnuPopupPaste = addNamedItem(m, "mnuPopupPaste", "Paste");
}

void EditorContextMenu::scriptEditor_MouseDown(int button, int shift, int x, int y) {
  mouseDown(Kind::Script, host_.scriptEditor(), button, shift, x, y);
}

void EditorContextMenu::phraseEditor_MouseDown(int button, int shift, int x, int y) {
  mouseDown(Kind::Phrase, host_.phraseEditor(), button, shift, x, y);
}

void EditorContextMenu::codeMaxBonus_MouseDown(CodeEditor* editor, int button, int shift, int x, int y) {
  mouseDown(Kind::Extra, editor, button, shift, x, y);
}

// The last mouse position is stored before any check, so it is updated even when no editor is
// passed.
void EditorContextMenu::mouseDown(Kind kind, CodeEditor* editor, int button, int shift, int x, int y) {
  lLastMouseX = x;
  lLastMouseY = y;
  if (!editor) return;
  if (button == 2) {
    rightPress(kind, *editor, x, y);
    return;
  }
  // The margin is only tested while bookmarks are in use. Otherwise a press left of the margin
  // width goes to the hover handling like any other press.
  if (host_.useBookmarks() && x < CodeEditor::kBookmarkMarginWidth) {
    marginPress(*editor, x, y);
    return;
  }
  hover_.codePageMouseDown(button, shift, x, y);
}

// The caret is moved to the pressed line, column 1, before the toggle, so the bookmark lands on
// that line. Refresh then redraws the margin.
void EditorContextMenu::marginPress(CodeEditor& editor, int x, int y) {
  const ProcedureName where = procedure("codePageMouseDown");
  runStep(where, [&] {
    const EditorPosition at = editor.positionFromPoint(QPoint(x, y));
    editor.setCaretPosition(at.line, 1);
    editor.execute(EditorCommand::ToggleBookmark);
    editor.refresh();
  });
}

// An empty word is never offered. Otherwise the word qualifies if it is in the state list, or if
// the pressed line is a goto or gosub to it.
bool EditorContextMenu::offersJump(CodeEditor& editor, int line, const QString& word) {
  if (word.isEmpty()) return false;
  return host_.isStateName(word) || bIsJumpLineTo(editor.lineText(line), word);
}

void EditorContextMenu::offerJump(CodeEditor& editor, int line, const QString& word) {
  const bool offered = offersJump(editor, line, word);
  menu_.mnuPopupJumpToThisState->setEnabled(offered);
  pressedStateName_ = offered ? word : QString();
}

// Each stage runs in its own step, so a failure in one stage (positioning, for example) does not
// stop the later stages. The menu still pops up at the end.
void EditorContextMenu::rightPress(Kind kind, CodeEditor& editor, int x, int y) {
  const char* name = kind == Kind::Script   ? "CodeMaxVXA_MouseDown"
                     : kind == Kind::Phrase ? "CodeMaxPhrase_MouseDown"
                                            : "codeMaxBonus_MouseDown";
  const ProcedureName where = procedure(name, kind == Kind::Phrase ? "(error):" : "Error ");
  EditorPosition at;
  QString word;
  // Cleared first so that a state name from an earlier press does not survive a step that fails.
  pressedStateName_.clear();
  runStep(where, [&] { menu_.mnuPopupJumpToThisState->setEnabled(false); });
  runStep(where, [&] {
    at = editor.positionFromPoint(QPoint(x, y));
    if (kind == Kind::Script && at.line > editor.lineCount()) at.line = editor.lineCount();
  });
  runStep(where, [&] {
    editor.setCaretPosition(at.line, at.column);
    host_.selectionChanged(&editor);
  });
  runStep(where, [&] { word = editor.wordAt(at); });
  pressedWord_ = word;

  switch (kind) {
    case Kind::Script:
      runStep(where, [&] { offerJump(editor, at.line, word); });
      // The script editor offers jumps but never prompt entries.
      disablePromptEntries();
      break;
    case Kind::Phrase:
      runStep(where, [&] {
        // Phrase editor: prompt entries are set only when there are at least two tabs and no
        // errors are counted. Otherwise they are all disabled.
        if (host_.tabCount() < 2 || programVariables().iErrorCount > 0)
          disablePromptEntries();
        else
          setPromptEntries(word);
      });
      break;
    case Kind::Extra:
      runStep(where, [&] {
        // An extra editor gets prompt entries only when the hover finds that the selected tab
        // holds a phrase file.
        if (hover_.bIsPhraseFile(host_.selectedTab()))
          setPromptEntries(word);
        else
          disablePromptEntries();
      });
      runStep(where, [&] { offerJump(editor, at.line, word); });
      break;
  }
  runStep(where, [&] { menu_.mnuPopupCodePage->popup(QCursor::pos()); });
}

// Insert needs only write access. Play and fetch need the word to have a prompt path. Edit and raw
// INI need both. For example, in read-only mode with a known prompt, only play and fetch are
// enabled.
void EditorContextMenu::setPromptEntries(const QString& word) {
  const bool writable = !programVariables().bReadOnlyMode;
  menu_.mnuPopupInsertWavFile->setEnabled(writable);
  const bool isPrompt = !host_.strFetchPrompt(word, nullptr, false).isEmpty();
  menu_.mnuPopupPlayWavFile->setEnabled(isPrompt);
  menu_.mnuPopupFetchPromptText->setEnabled(isPrompt);
  menu_.mnuPopupEditPromptFile->setEnabled(isPrompt && writable);
  menu_.mnuViewRawPromptINI->setEnabled(isPrompt && writable);
}

void EditorContextMenu::disablePromptEntries() {
  for (QAction* a : {menu_.mnuPopupPlayWavFile, menu_.mnuPopupEditPromptFile, menu_.mnuViewRawPromptINI,
                     menu_.mnuPopupInsertWavFile, menu_.mnuPopupFetchPromptText})
    a->setEnabled(false);
}

void EditorContextMenu::textEvent(const QString& text) {
  QString path;
  // Only the first line is used: "a\nb" gives "a". Both steps run silently, so a failure is not
  // reported.
  runSilently([&] { path = text.section(QLatin1Char('\n'), 0, 0); });
  runSilently([&] { host_.OpenRemoteFile(path); });
}

}  // namespace vxa
