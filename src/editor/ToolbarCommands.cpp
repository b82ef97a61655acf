#include "editor/ToolbarCommands.h"

#include "editor/EditorCommands.h"
#include "editor/MainWindowSteps.h"
#include "platform/errorstep.h"
#include "platform/forms.h"
#include "platform/interaction.h"

#include <QAction>
#include <QActionGroup>
#include <QToolBar>
#include <QWidget>

namespace vxa {
namespace {

const ProcedureName kButtonClick =
    mainWindowProcedure(QStringLiteral("Toolbar1_ButtonClick"), QStringLiteral("(error):"));

}  // namespace

const std::vector<ToolbarButton>& toolbarButtons() {
  static const std::vector<ToolbarButton> buttons = {
      {"Back", "Back", ""},
      {"OpenFile", "Open File", "", false, false, true},
      {"NewFile", "New File", "", false, false, true},
      {"QuickOpen", "Quick Open", "", false, false, true},
      {"Save", "Save", "", false, false, true},
      {"SaveAll", "Save All", "", false, false, true},
      {"Cut", "Cut Selected Text", ""},
      {"Copy", "Copy selected text", ""},
      {"Paste", "Paste", ""},
      {"Search", "Search", ""},
      {"Replace", "Replace", ""},
      {"FileSearch", "", "Search across files"},
      {"IndentSeperator", "", "", true},
      {"Indent", "Indent text", ""},
      {"UnIndent", "Unindent text", ""},
      {"UndoSeperator", "", "", true},
      {"Undo", "Undo", ""},
      {"Redo", "Redo", ""},
      {"CommentBlock", "Comment selected line", ""},
      {"UnCommentBlock", "Uncomment selected line", ""},
      {"CommentSeperator", "", "", true},
      {"SetBookmark", "Toggle bookmark", ""},
      {"ClearBookmarks", "Clear all bookmarks", ""},
      {"NextBookmark", "Next bookmark", ""},
      {"PreviousBookmark", "Previous bookmark", ""},
      {"BookmarkSeperator", "", "", true},
      {"ToggleLineNumbers", "Toggle line numbers", "", false, true},
      {"LineNumberSeperator", "", "", true},
      {"SyntaxCheck", "Conversation syntax check", "", false, false, true},
      {"CompileABNF", "Compile ABNF Files", "", false, false, true},
      {"JavaScript", "Java script syntax check", "", false, false, true},
      {"XMLSeperator", "", "", true},
      {"ShowXML", "Show raw XML for script", ""},
      {"StayOnTop", "Stay on top", "", false, true},
      {"ViewArchives", "", "View archives for current file", false, false, true},
      {"FileHistory", "File Change History", "", false, false, true},
      {"Tailwick", "Debug Tailwick", ""},
      {"PhraseServerUtility", "Phrase Server Utility", ""},
  };
  return buttons;
}

void addToolbarButtons(QToolBar* toolbar, const std::function<QIcon(const QString& key)>& image) {
  for (const ToolbarButton& b : toolbarButtons()) {
    const QString key = QString::fromLatin1(b.key);
    if (b.separator) {
      toolbar->addSeparator()->setObjectName(key);
      continue;
    }
    const QString tip = QString::fromLatin1(b.toolTip);
    const QString name = tip.isEmpty() ? QString::fromLatin1(b.description) : tip;
    QAction* button = toolbar->addAction(image(key), name);
    button->setObjectName(key);
    button->setToolTip(tip);
    button->setCheckable(b.checkable);
    if (QWidget* widget = toolbar->widgetForAction(button)) {
      widget->setObjectName(key);
      widget->setAccessibleName(name);
      widget->setAccessibleDescription(QString::fromLatin1(b.description));
    }
  }
}

// --- One command at a time ---------------------------------------------------------------

CommandBusyGuard::CommandBusyGuard(QObject* owner) : group_(new QActionGroup(owner)) {
  group_->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
}

void CommandBusyGuard::guard(QAction* action) {
  // Joining an enabled group would enable an action that was disabled
  // before; its own state is set again explicitly.
  const bool enabled = action->isEnabled();
  group_->addAction(action);
  action->setEnabled(enabled);
}

bool CommandBusyGuard::runOneAtATime(const std::function<void()>& command) {
  if (busy()) return false;
  Scope running(*this);
  command();
  return true;
}

CommandBusyGuard::Scope::Scope(CommandBusyGuard& guard) : guard_(guard) {
  if (guard_.depth_++ == 0) guard_.group_->setEnabled(false);
}

CommandBusyGuard::Scope::~Scope() {
  if (--guard_.depth_ == 0) guard_.group_->setEnabled(true);
}

// --- Click handler ------------------------------------------------------------------------------

void ToolbarDispatch::Toolbar1_ButtonClick(const QString& key) {
  bool oneAtATime = false;
  for (const ToolbarButton& b : toolbarButtons())
    if (key == QLatin1String(b.key)) oneAtATime = b.oneAtATime;
  auto click = [&] { runStep(kButtonClick, [&] { dispatch(key); }); };
  if (oneAtATime)
    busy_.runOneAtATime(click);
  else
    click();
}

void ToolbarDispatch::dispatch(const QString& key) {
  using Action = std::function<void()>;
  const std::pair<const char*, Action> actions[] = {
      {"OpenFile", [&] { host_.openFile(); }},
      {"NewFile", [&] { host_.newFile(); }},
      {"Save", [&] { host_.save(); }},
      {"SaveAll", [&] { host_.saveAll(); }},
      {"Search", [&] { commands_.mnuFind_Click(); }},
      {"Replace", [&] { commands_.mnuReplace_Click(); }},
      {"Undo", [&] { commands_.mnuUndo_Click(); }},
      {"Redo", [&] { commands_.mnuRedo_Click(); }},
      {"Indent", [&] { commands_.IndentBlock(true); }},
      {"UnIndent", [&] { commands_.IndentBlock(false); }},
      {"CommentBlock", [&] { commands_.CommentBlock(true); }},
      {"UnCommentBlock", [&] { commands_.CommentBlock(false); }},
      {"Cut", [&] { commands_.mnuCut_Click(); }},
      {"Copy", [&] { commands_.mnuCopy_Click(); }},
      {"Paste", [&] { commands_.mnuPaste_Click(); }},
      {"ToggleLineNumbers", [&] { host_.toggleLineNumbers(); }},
      {"SyntaxCheck",
       [&] {
         WaitCursor hourglass;
         doEvents();
         host_.syntaxCheck();
       }},
      {"ShowXML", [&] { host_.showXml(); }},
      {"SetBookmark", [&] { commands_.SetBookmark(); }},
      {"ClearBookmarks", [&] { commands_.ClearBookmarks(); }},
      {"NextBookmark", [&] { host_.nextBookmark(); }},
      {"PreviousBookmark", [&] { host_.previousBookmark(); }},
      {"StayOnTop", [&] { host_.stayOnTop(); }},
      {"ViewArchives", [&] { host_.viewArchives(); }},
      {"FileSearch", [&] { host_.searchAcrossFiles(); }},
      {"Back", [&] { host_.jumpBack(); }},
      {"CompileABNF", [&] { host_.compileGrammars(); }},
      {"FileHistory", [&] { host_.showFileChangeHistory(); }},
      {"QuickOpen", [&] { host_.quickOpen(); }},
      {"JavaScript", [&] { host_.checkJavaScript(); }},
      {"Tailwick", [&] { host_.startLogViewer(); }},
      {"PhraseServerUtility", [&] { host_.showPhraseTester(); }},
  };
  for (const auto& [name, action] : actions) {
    if (key == QLatin1String(name)) {
      action();
      return;
    }
  }
  msgBox(key);
}

}  // namespace vxa
