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

const std::vector<EditingKey>& editingKeys() {
  static const std::vector<EditingKey> keys = {
      {"Search", &EditorCommands::mnuFind_Click},
      {"Replace", &EditorCommands::mnuReplace_Click},
      {"Undo", &EditorCommands::mnuUndo_Click},
      {"Redo", &EditorCommands::mnuRedo_Click},
      {"Indent", &EditorCommands::mnuIndent_Click},
      {"UnIndent", &EditorCommands::mnuUnIndent_Click},
      {"CommentBlock", &EditorCommands::mnuCommentBlock_Click},
      {"UnCommentBlock", &EditorCommands::mnuUncommentBlock_Click},
      {"Cut", &EditorCommands::mnuCut_Click},
      {"Copy", &EditorCommands::mnuCopy_Click},
      {"Paste", &EditorCommands::mnuPaste_Click},
      {"SetBookmark", &EditorCommands::SetBookmark},
      {"ClearBookmarks", &EditorCommands::ClearBookmarks},
  };
  return keys;
}

EditingCommand editingCommandOf(QStringView key) {
  for (const EditingKey& k : editingKeys())
    if (key == QLatin1String(k.key)) return k.command;
  return nullptr;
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

QAction* toolbarButton(const QToolBar& toolbar, const QString& key) {
  for (QAction* action : toolbar.actions())
    if (action->objectName() == key) return action;
  return nullptr;
}

ToolbarDispatch::ToolbarDispatch(EditorCommands& commands, CommandBusyGuard& busy) : busy_(busy) {
  for (const EditingKey& k : editingKeys()) {
    const EditingCommand command = k.command;
    setCommand(QString::fromLatin1(k.key), [&commands, command] { (commands.*command)(); });
  }
}

namespace {

// The command handed in for a key, nullptr for none; const or not, as the
// list is.
template <typename Commands>
auto* commandOf(Commands& commands, QStringView key) {
  decltype(&commands.front().second) found = nullptr;
  for (auto& [known, command] : commands) {
    if (known == key) {
      found = &command;
      break;
    }
  }
  return found;
}

}  // namespace

void ToolbarDispatch::setCommand(const QString& key, std::function<void()> command) {
  if (auto* existing = commandOf(commands_, key))
    *existing = std::move(command);
  else
    commands_.emplace_back(key, std::move(command));
}

bool ToolbarDispatch::hasCommand(QStringView key) const { return commandOf(commands_, key) != nullptr; }

void ToolbarDispatch::Toolbar1_ButtonClick(const QString& key) {
  bool oneAtATime = false;
  for (const ToolbarButton& b : toolbarButtons())
    if (key == QLatin1String(b.key)) oneAtATime = b.oneAtATime;
  auto click = [&] {
    runStep(kButtonClick, [&] {
      if (const auto* command = commandOf(commands_, key))
        (*command)();
      else
        msgBox(key);
    });
  };
  if (oneAtATime)
    busy_.runOneAtATime(click);
  else
    click();
}

}  // namespace vxa
