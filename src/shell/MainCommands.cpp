/*
 * Builds the main window's toolbar commands from one-line definitions and lays them out from a
 * single table. The constructor makes each Command with its definition, the shared guard and the
 * owner. toolbarEntries lists member pointers and separators in toolbar order, and both all() and
 * addToolbarButtons walk that table. A new command therefore needs a member, a constructor entry
 * and a table row. bookmarkSeparator() stays null until addToolbarButtons has run.
 */
#include "shell/MainCommands.h"

#include <QAction>
#include <QToolBar>
#include <QWidget>

namespace vxa {
namespace {

// Document, compile and transfer commands run one at a time.
constexpr bool kOneAtATime = true;
// Names the checkable flag so the definitions read by meaning, not as bare booleans.
constexpr bool kCheckable = true;
using Item = Command::Definition::MenuItem;
using G = MenuGroup;
// Builds a Ctrl chord: ctrl(Qt::Key_S) is Ctrl+S.
QKeySequence ctrl(Qt::Key key) { return QKeySequence(Qt::CTRL | key); }

// Each command's facts: its key, the name of its picture in the toolbar
// image list, its tip, its menu item and, without a tip, its description.
Command::Definition plain(const char* key, const char* image, const char* toolTip, Item menu = {},
                          const char* description = "") {
  // The definition's fields are key, tip, description, the checkable flag, the one-at-a-time flag,
  // image name and menu item, in that order. plain sets neither flag.
  return {key, toolTip, description, false, false, image, menu};
}
Command::Definition guarded(const char* key, const char* image, const char* toolTip, Item menu = {},
                            const char* description = "") {
  // Differs from plain only in the fifth field, so the command shares the guard's one-at-a-time
  // rule.
  return {key, toolTip, description, false, kOneAtATime, image, menu};
}
Command::Definition checkable(const char* key, const char* image, const char* toolTip, Item menu = {}) {
  // Sets only the checkable flag; checkable commands take no description.
  return {key, toolTip, "", kCheckable, false, image, menu};
}

}  // namespace

// Members are built in declaration order, guard_ first, whatever the order of this list, and each
// command takes guard_ by reference. In every definition the key and the image name are the same
// string. The bookmark commands and compileABNF pass no Item and so get no menu item. fileSearch
// and viewArchives have an empty tip and a description instead. quickOpen's menu item is named
// "mnuQuickView", not after its key.
MainCommands::MainCommands(QObject* owner)
    : back(plain("Back", "Back", "Back", {"mnuBack", "Back", G::EditBack, ctrl(Qt::Key_B)}), guard_, owner),
      openFile(guarded("OpenFile", "OpenFile", "Open File", {"mnuOpenFile", "Open File", G::FileOpen, ctrl(Qt::Key_O)}), guard_, owner),
      newFile(guarded("NewFile", "NewFile", "New File", {"mnuNewFile", "New File", G::FileOpen, ctrl(Qt::Key_N)}), guard_, owner),
      quickOpen(guarded("QuickOpen", "QuickOpen", "Quick Open", {"mnuQuickView", "Add quick view file", G::FileDocuments}), guard_, owner),
      save(guarded("Save", "Save", "Save", {"mnuSave", "Save", G::FileDocuments, ctrl(Qt::Key_S)}), guard_, owner),
      saveAll(guarded("SaveAll", "SaveAll", "Save All", {"mnuSaveAll", "Save All", G::FileDocuments}), guard_, owner),
      cut(plain("Cut", "Cut", "Cut Selected Text", {"mnuCut", "Cut", G::EditClipboard}), guard_, owner),
      copy(plain("Copy", "Copy", "Copy selected text", {"mnuCopy", "Copy", G::EditClipboard}), guard_, owner),
      paste(plain("Paste", "Paste", "Paste", {"mnuPaste", "Paste", G::EditClipboard}), guard_, owner),
      search(plain("Search", "Search", "Search", {"mnuFind", "Find", G::EditFind, ctrl(Qt::Key_F)}), guard_, owner),
      replace(plain("Replace", "Replace", "Replace", {"mnuReplace", "Replace", G::EditFind, ctrl(Qt::Key_H)}), guard_, owner),
      fileSearch(plain("FileSearch", "FileSearch", "",
                       {"mnuFindInFiles", "Find across files (Meta search)", G::EditSearchFiles, ctrl(Qt::Key_M)},
                       "Search across files"), guard_, owner),
      indent(plain("Indent", "Indent", "Indent text", {"mnuIndent", "Indent", G::EditBlocks}), guard_, owner),
      unIndent(plain("UnIndent", "UnIndent", "Unindent text", {"mnuUnindent", "Unindent", G::EditBlocks}), guard_, owner),
      undo(plain("Undo", "Undo", "Undo", {"mnuUndo", "Undo", G::EditBlocks}), guard_, owner),
      redo(plain("Redo", "Redo", "Redo", {"mnuRedo", "Redo", G::EditBlocks}), guard_, owner),
      commentBlock(plain("CommentBlock", "CommentBlock", "Comment selected line",
                         {"mnuCommentBlock", "Comment block", G::EditBlocks}), guard_, owner),
      unCommentBlock(plain("UnCommentBlock", "UnCommentBlock", "Uncomment selected line",
                           {"mnuUncommentBlock", "Uncomment block", G::EditBlocks}), guard_, owner),
      setBookmark(plain("SetBookmark", "SetBookmark", "Toggle bookmark"), guard_, owner),
      clearBookmarks(plain("ClearBookmarks", "ClearBookmarks", "Clear all bookmarks"), guard_, owner),
      nextBookmark(plain("NextBookmark", "NextBookmark", "Next bookmark"), guard_, owner),
      previousBookmark(plain("PreviousBookmark", "PreviousBookmark", "Previous bookmark"), guard_, owner),
      toggleLineNumbers(checkable("ToggleLineNumbers", "ToggleLineNumbers", "Toggle line numbers",
                                  {"mnuShowLineNumbers", "Line numbers", G::ViewDisplay}), guard_, owner),
      syntaxCheck(guarded("SyntaxCheck", "SyntaxCheck", "Conversation syntax check",
                          {"mnuCheckScriptSyntax", "Check full conversation syntax", G::EditScriptCheck}), guard_, owner),
      compileABNF(guarded("CompileABNF", "CompileABNF", "Compile ABNF Files"), guard_, owner),
      javaScript(guarded("JavaScript", "JavaScript", "Java script syntax check",
                         {"mnuCheckJavaScriptSyntax", "Check JavaScript syntax ", G::FileChecks, ctrl(Qt::Key_J)}), guard_, owner),
      showXML(plain("ShowXML", "ShowXML", "Show raw XML for script",
                    {"mnuShowXML", "Show raw XML for script", G::FileCompiledXml}), guard_, owner),
      stayOnTop(checkable("StayOnTop", "StayOnTop", "Stay on top", {"mnuStayOnTop", "Stay on top", G::OptionsWindow}), guard_, owner),
      viewArchives(guarded("ViewArchives", "ViewArchives", "",
                           {"mnuViewArchives", "View archives for current file", G::FileArchives},
                           "View archives for current file"), guard_, owner),
      fileHistory(guarded("FileHistory", "FileHistory", "File Change History",
                          {"mnuFileChangeHistory", "View file change history", G::FileHistory, QKeySequence(Qt::Key_F12)}), guard_, owner),
      tailwick(plain("Tailwick", "Tailwick", "Debug Tailwick",
                     {"mnuTailwick", "Watch TlCsMgr diag output file", G::FileLogViewer}), guard_, owner),
      phraseServerUtility(plain("PhraseServerUtility", "PhraseServerUtility", "Phrase Server Utility",
                                {"mnuPlayPhrase", "Play Phrase Utility", G::FileTester}), guard_, owner) {
  // A new window holds no document: nothing to go back to, save or undo.
  back.setEnabled(false);
  for (Command* command : {&save, &undo, &redo}) command->setWorkPending(false);
}

const std::vector<ToolbarEntry>& toolbarEntries() {
  using M = MainCommands;
  // Built once, on the first call. Row order is both the toolbar's left-to-right order and all()'s
  // order. Separator rows carry the key used as the separator's object name. Only
  // "BookmarkSeperator" sets the third field; the rest default it to false.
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
      // Remembered so the bookmark display code can show and hide this separator together with the
      // bookmark buttons.
      if (entry.endsBookmarks) bookmarkSeparator_ = separator;
      continue;
    }
    Command& command = this->*entry.command;
    QAction& button = command.button();
    // The image callback is given the definition's image name, which equals the command's key in
    // every definition here.
    button.setIcon(image(QString::fromLatin1(command.definition().imageName())));
    toolbar.addAction(&button);
    // widgetForAction can return null. Then the object and accessible names are not set, but the
    // button is still on the toolbar. The accessible description is empty except for the two
    // commands defined with a description.
    if (QWidget* widget = toolbar.widgetForAction(&button)) {
      widget->setObjectName(button.objectName());
      widget->setAccessibleName(button.text());
      widget->setAccessibleDescription(QString::fromLatin1(command.definition().description));
    }
  }
}

}  // namespace vxa
