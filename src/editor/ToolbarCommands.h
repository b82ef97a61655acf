#pragma once
// The main window's toolbar: its buttons, left to right, and the one click
// handler that sends each button's key to the same procedures the menus
// use. Document, compile and transfer buttons are run one at a time: while
// one of them runs (and processes window events as it waits), all of them
// are disabled, so a second click cannot start a second save or delete the
// result files a running compile waits for.
#include <QString>
#include <QStringView>
#include <functional>
#include <vector>

class QAction;
class QActionGroup;
class QIcon;
class QObject;
class QToolBar;

namespace vxa {

class EditorCommands;

struct ToolbarButton {
  const char* key;
  const char* toolTip;      // "" for none
  const char* description;  // what assistive tools read when there is no tip
  bool separator = false;
  bool checkable = false;
  // Document, compile and transfer commands, run one at a time.
  bool oneAtATime = false;
};

const std::vector<ToolbarButton>& toolbarButtons();

// The editing command a toolbar key names: one table for every toolbar that
// edits text, so the main window's and the phrase tester's buttons of the
// same key run the same command. Keys compare exactly.
using EditingCommand = void (EditorCommands::*)();
struct EditingKey {
  const char* key;
  EditingCommand command;
};
const std::vector<EditingKey>& editingKeys();
// The command of a key; nullptr when the key names no editing command.
EditingCommand editingCommandOf(QStringView key);

// Adds the buttons; every button's action and tool button carry its key as
// object name and its tip (or description) as accessible name.
void addToolbarButtons(QToolBar* toolbar, const std::function<QIcon(const QString& key)>& image);

// Disables a set of actions while a command runs. Nested and re-entered
// commands count; an action's own enabled state (Save follows the editor,
// say) is kept underneath and shows again when the last command ends.
class CommandBusyGuard {
public:
  explicit CommandBusyGuard(QObject* owner);
  void guard(QAction* action);
  bool busy() const { return depth_ > 0; }
  // Runs a guarded command, unless one runs already (a click that reaches
  // it meanwhile, by the keyboard or queued before the buttons went grey,
  // is dropped); false when dropped.
  bool runOneAtATime(const std::function<void()>& command);

  // Entered for as long as a guarded command runs.
  class Scope {
  public:
    explicit Scope(CommandBusyGuard& guard);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

  private:
    CommandBusyGuard& guard_;
  };

private:
  QActionGroup* group_;
  int depth_ = 0;
};

// What the toolbar's keys call in the main window itself.
class ToolbarCommandHost {
public:
  virtual ~ToolbarCommandHost() = default;
  virtual void openFile() = 0;       // the discard question, then the remote file picker
  virtual void newFile() = 0;        // mnuNewFile_Click
  virtual void quickOpen() = 0;      // mnuQuickView_Click
  virtual void save() = 0;           // SaveFile with archiving
  virtual void saveAll() = 0;        // SaveAll with archiving
  virtual void toggleLineNumbers() = 0;
  virtual void syntaxCheck() = 0;    // CheckScriptSyntax
  virtual void stayOnTop() = 0;
  virtual void viewArchives() = 0;
  virtual void jumpBack() = 0;       // JumpBack
  virtual void nextBookmark() = 0;
  virtual void previousBookmark() = 0;
  virtual void showXml() = 0;                // GetXML
  virtual void searchAcrossFiles() = 0;      // frmSearchFiles, modeless
  virtual void compileGrammars() = 0;        // the grammar compile, not silent
  virtual void showFileChangeHistory() = 0;  // frmFileChangeHistory
  virtual void startLogViewer() = 0;         // mnuTailwick_Click
  virtual void showPhraseTester() = 0;       // frmPlayPhrase, modeless
  virtual void checkJavaScript() = 0;        // mnuCheckJavaScriptSyntax_Click
};

class ToolbarDispatch {
public:
  ToolbarDispatch(ToolbarCommandHost& host, EditorCommands& commands, CommandBusyGuard& busy)
      : host_(host), commands_(commands), busy_(busy) {}

  // Toolbar1_ButtonClick: keys compare exactly; an unknown key is shown.
  void Toolbar1_ButtonClick(const QString& key);

private:
  void dispatch(const QString& key);

  ToolbarCommandHost& host_;
  EditorCommands& commands_;
  CommandBusyGuard& busy_;
};

}  // namespace vxa
