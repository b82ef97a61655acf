#include "shell/MainCommands.h"

#include <QAction>
#include <QToolBar>
#include <QWidget>

namespace vxa {
namespace {

// Document, compile and transfer commands run one at a time.
constexpr bool kOneAtATime = true;
constexpr bool kCheckable = true;

Command::Definition plain(const char* key, const char* toolTip, const char* description = "") {
  return {key, toolTip, description};
}
Command::Definition guarded(const char* key, const char* toolTip, const char* description = "") {
  return {key, toolTip, description, false, kOneAtATime};
}
Command::Definition checkable(const char* key, const char* toolTip) { return {key, toolTip, "", kCheckable}; }

}  // namespace

MainCommands::MainCommands(QObject* owner)
    : back(plain("Back", "Back"), guard_, owner),
      openFile(guarded("OpenFile", "Open File"), guard_, owner),
      newFile(guarded("NewFile", "New File"), guard_, owner),
      quickOpen(guarded("QuickOpen", "Quick Open"), guard_, owner),
      save(guarded("Save", "Save"), guard_, owner),
      saveAll(guarded("SaveAll", "Save All"), guard_, owner),
      cut(plain("Cut", "Cut Selected Text"), guard_, owner),
      copy(plain("Copy", "Copy selected text"), guard_, owner),
      paste(plain("Paste", "Paste"), guard_, owner),
      search(plain("Search", "Search"), guard_, owner),
      replace(plain("Replace", "Replace"), guard_, owner),
      fileSearch(plain("FileSearch", "", "Search across files"), guard_, owner),
      indent(plain("Indent", "Indent text"), guard_, owner),
      unIndent(plain("UnIndent", "Unindent text"), guard_, owner),
      undo(plain("Undo", "Undo"), guard_, owner),
      redo(plain("Redo", "Redo"), guard_, owner),
      commentBlock(plain("CommentBlock", "Comment selected line"), guard_, owner),
      unCommentBlock(plain("UnCommentBlock", "Uncomment selected line"), guard_, owner),
      setBookmark(plain("SetBookmark", "Toggle bookmark"), guard_, owner),
      clearBookmarks(plain("ClearBookmarks", "Clear all bookmarks"), guard_, owner),
      nextBookmark(plain("NextBookmark", "Next bookmark"), guard_, owner),
      previousBookmark(plain("PreviousBookmark", "Previous bookmark"), guard_, owner),
      toggleLineNumbers(checkable("ToggleLineNumbers", "Toggle line numbers"), guard_, owner),
      syntaxCheck(guarded("SyntaxCheck", "Conversation syntax check"), guard_, owner),
      compileABNF(guarded("CompileABNF", "Compile ABNF Files"), guard_, owner),
      javaScript(guarded("JavaScript", "Java script syntax check"), guard_, owner),
      showXML(plain("ShowXML", "Show raw XML for script"), guard_, owner),
      stayOnTop(checkable("StayOnTop", "Stay on top"), guard_, owner),
      viewArchives(guarded("ViewArchives", "", "View archives for current file"), guard_, owner),
      fileHistory(guarded("FileHistory", "File Change History"), guard_, owner),
      tailwick(plain("Tailwick", "Debug Tailwick"), guard_, owner),
      phraseServerUtility(plain("PhraseServerUtility", "Phrase Server Utility"), guard_, owner) {
  // A new window holds no document: nothing to go back to, save or undo.
  back.setEnabled(false);
  for (Command* command : {&save, &undo, &redo}) command->setWorkPending(false);
}

const std::vector<ToolbarEntry>& toolbarEntries() {
  using M = MainCommands;
  static const std::vector<ToolbarEntry> entries = {
      {&M::back, nullptr},
      {&M::openFile, nullptr},
      {&M::newFile, nullptr},
      {&M::quickOpen, nullptr},
      {&M::save, nullptr},
      {&M::saveAll, nullptr},
      {&M::cut, nullptr},
      {&M::copy, nullptr},
      {&M::paste, nullptr},
      {&M::search, nullptr},
      {&M::replace, nullptr},
      {&M::fileSearch, nullptr},
      {nullptr, "IndentSeperator"},
      {&M::indent, nullptr},
      {&M::unIndent, nullptr},
      {nullptr, "UndoSeperator"},
      {&M::undo, nullptr},
      {&M::redo, nullptr},
      {&M::commentBlock, nullptr},
      {&M::unCommentBlock, nullptr},
      {nullptr, "CommentSeperator"},
      {&M::setBookmark, nullptr},
      {&M::clearBookmarks, nullptr},
      {&M::nextBookmark, nullptr},
      {&M::previousBookmark, nullptr},
      {nullptr, "BookmarkSeperator", true},
      {&M::toggleLineNumbers, nullptr},
      {nullptr, "LineNumberSeperator"},
      {&M::syntaxCheck, nullptr},
      {&M::compileABNF, nullptr},
      {&M::javaScript, nullptr},
      {nullptr, "XMLSeperator"},
      {&M::showXML, nullptr},
      {&M::stayOnTop, nullptr},
      {&M::viewArchives, nullptr},
      {&M::fileHistory, nullptr},
      {&M::tailwick, nullptr},
      {&M::phraseServerUtility, nullptr},
  };
  return entries;
}

std::vector<Command*> MainCommands::all() {
  std::vector<Command*> commands;
  for (const ToolbarEntry& entry : toolbarEntries())
    if (entry.command) commands.push_back(&(this->*entry.command));
  return commands;
}

void MainCommands::addToolbarButtons(QToolBar& toolbar, const std::function<QIcon(const QString& key)>& image) {
  for (const ToolbarEntry& entry : toolbarEntries()) {
    if (!entry.command) {
      QAction* separator = toolbar.addSeparator();
      separator->setObjectName(QString::fromLatin1(entry.separatorKey));
      if (entry.endsBookmarks) bookmarkSeparator_ = separator;
      continue;
    }
    Command& command = this->*entry.command;
    QAction& button = command.button();
    button.setIcon(image(button.objectName()));
    toolbar.addAction(&button);
    if (QWidget* widget = toolbar.widgetForAction(&button)) {
      widget->setObjectName(button.objectName());
      widget->setAccessibleName(button.text());
      widget->setAccessibleDescription(QString::fromLatin1(command.definition().description));
    }
  }
}

}  // namespace vxa
