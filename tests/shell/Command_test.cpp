// A command's menu item and toolbar button are two views of one command:
// whatever is done to the command or through either view, both show the
// same, and one guarded command runs at a time whichever view started it.
#include "platform/forms.h"
#include "shell/Command.h"
#include "shell/MainCommands.h"
#include "support/scriptedinteraction.h"

#include <QAction>
#include <QToolBar>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace vxa;

namespace {

struct Views {
  bool itemEnabled, buttonEnabled, itemChecked, buttonChecked;
  bool operator==(const Views&) const = default;
};

Views viewsOf(const Command& command) {
  return {command.menuItem()->isEnabled(), command.button().isEnabled(), command.menuItem()->isChecked(),
          command.button().isChecked()};
}

void PrintTo(const Views& v, std::ostream* os) {
  *os << "item " << (v.itemEnabled ? "on" : "off") << (v.itemChecked ? " [x]" : " [ ]") << ", button "
      << (v.buttonEnabled ? "on" : "off") << (v.buttonChecked ? " [x]" : " [ ]");
}

}  // namespace

TEST(Command, TheMenuItemAndTheButtonShowTheOneState) {
  QObject owner;
  CommandGuard guard;
  Command command({"StayOnTop", "Stay on top", "", true}, guard, &owner);
  command.makeMenuItem("mnuStayOnTop", "Stay on top");
  QStringList marks;
  QObject::connect(&command, &Command::toggled, [&](bool on) { marks << (on ? "on" : "off"); });
  struct Step {
    const char* what;
    std::function<void()> act;
    Views expected;
  } steps[] = {
      {"as made", [] {}, {true, true, false, false}},
      {"command disabled", [&] { command.setEnabled(false); }, {false, false, false, false}},
      {"command checked while disabled", [&] { command.setChecked(true); }, {false, false, true, true}},
      {"command enabled", [&] { command.setEnabled(true); }, {true, true, true, true}},
      {"button pressed", [&] { command.button().trigger(); }, {true, true, false, false}},
      {"menu item chosen", [&] { command.menuItem()->trigger(); }, {true, true, true, true}},
      {"button's mark set by hand", [&] { command.button().setChecked(false); }, {true, true, false, false}},
      {"item's mark set by hand", [&] { command.menuItem()->setChecked(true); }, {true, true, true, true}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    EXPECT_EQ(viewsOf(command), step.expected);
    EXPECT_EQ(command.isChecked(), step.expected.itemChecked);
  }
  // Each change of the mark is announced once, whichever view made it.
  EXPECT_EQ(marks, QStringList({"on", "off", "on", "off", "on"}));
}

TEST(Command, RunningFromOneViewBlocksTheOtherAndEveryGuardedCommand) {
  QObject owner;
  CommandGuard guard;
  Command save({"Save", "Save", "", false, true}, guard, &owner);
  Command compile({"SyntaxCheck", "Conversation syntax check", "", false, true}, guard, &owner);
  Command cut({"Cut", "Cut Selected Text", ""}, guard, &owner);
  for (Command* command : {&save, &compile, &cut}) command->makeMenuItem("mnuX", "X");
  compile.setEnabled(false);  // its own state, kept under the guard's

  QStringList ran, during;
  save.setHandler([&] {
    ran << "save";
    during << QString::number(viewsOf(save) == Views{false, false, false, false})
           << QString::number(save.menuItem()->isEnabled() || compile.button().isEnabled())
           << QString::number(cut.menuItem()->isEnabled() && cut.button().isEnabled());
    // A second save from the other view, and one queued before the views
    // went grey: both dropped. What is not guarded still runs.
    save.menuItem()->trigger();
    EXPECT_FALSE(save.run());
    cut.button().trigger();
  });
  cut.setHandler([&] { ran << "cut"; });
  compile.setHandler([&] { ran << "compile"; });

  save.button().trigger();
  EXPECT_EQ(ran, QStringList({"save", "cut"}));
  EXPECT_EQ(during, QStringList({"1", "0", "1"}));
  EXPECT_FALSE(guard.busy());
  // Afterwards each shows its own state again.
  EXPECT_EQ(viewsOf(save), (Views{true, true, false, false}));
  EXPECT_EQ(viewsOf(compile), (Views{false, false, false, false}));
  compile.setEnabled(true);
  compile.menuItem()->trigger();
  EXPECT_EQ(ran.last(), "compile");
}

TEST(Command, PendingWorkGreysOnlyTheButtonAndAWithheldItemStaysHidden) {
  QObject owner;
  CommandGuard guard;
  Command save({"Save", "Save", "", false, true}, guard, &owner);
  save.makeMenuItem("mnuSave", "Save");
  save.setWorkPending(false);
  // Nothing to save: the button greys, the menu item and its shortcut stay.
  EXPECT_EQ(viewsOf(save), (Views{true, false, false, false}));
  save.setWorkPending(true);
  EXPECT_EQ(viewsOf(save), (Views{true, true, false, false}));

  Command newFile({"NewFile", "New File", "", false, true}, guard, &owner);
  newFile.makeMenuItem("mnuNewFile", "New File");
  newFile.withholdMenuItem();
  int runs = 0;
  newFile.setHandler([&] { ++runs; });
  newFile.setEnabled(true);
  EXPECT_FALSE(newFile.menuItem()->isVisible());
  EXPECT_FALSE(newFile.menuItem()->isEnabled());
  newFile.button().trigger();
  EXPECT_EQ(runs, 1);
}

TEST(Command, EveryToolbarButtonCarriesItsKeyAndAnAccessibleName) {
  QObject owner;
  MainCommands commands(&owner);
  QToolBar toolbar;
  commands.addToolbarButtons(toolbar, [](const QString&) { return QIcon(); });
  QStringList keys;
  for (const QAction* action : toolbar.actions()) keys << action->objectName();
  EXPECT_EQ(keys.size(), 38);
  EXPECT_EQ(keys.indexOf("BookmarkSeperator"), keys.indexOf("PreviousBookmark") + 1);
  EXPECT_EQ(commands.bookmarkSeparator()->objectName(), "BookmarkSeperator");
  for (Command* command : commands.all()) {
    const QString key = command->button().objectName();
    auto* widget = toolbar.findChild<QToolButton*>(key);
    ASSERT_NE(widget, nullptr) << key.toStdString();
    EXPECT_FALSE(widget->accessibleName().isEmpty()) << key.toStdString();
    // Without a tip of its own the button shows its description.
    const QString tip = QString::fromLatin1(command->definition().toolTip);
    const QString shown = tip.isEmpty() ? QString::fromLatin1(command->definition().description) : tip;
    EXPECT_EQ(command->button().toolTip(), shown);
    EXPECT_EQ(widget->accessibleName(), shown);
  }
  EXPECT_EQ(commands.all().size(), 32u);
  EXPECT_EQ(toolbar.findChild<QToolButton*>("FileSearch")->accessibleName(), "Search across files");
  EXPECT_EQ(toolbar.findChild<QToolButton*>("Cut")->accessibleName(), "Cut Selected Text");
  // A new window has nothing to go back to, save or undo.
  EXPECT_FALSE(commands.back.button().isEnabled());
  EXPECT_FALSE(commands.save.button().isEnabled());
  EXPECT_FALSE(commands.redo.button().isEnabled());
  EXPECT_TRUE(commands.saveAll.button().isEnabled());
}

// Whatever a command's handler throws, from a menu item, its shortcut or a
// button, is reported under the procedure it was registered with and the
// window goes on; only the deliberate end of the process passes through.
TEST(Command, EveryFailureOfAHandlerIsReportedUnderItsProcedure) {
  test::ScopedScriptedInteraction seam;
  QObject owner;
  CommandGuard guard;
  struct Case {
    const char* what;
    std::function<void()> handler;
    QString report;  // "" for none
  } cases[] = {
      {"runs through", [] {}, ""},
      {"a run-time error", [] { throw RuntimeError(53); }, "Error 53 (File not found) in procedure mnuProbe_Click of Form Form1"},
      {"any std::exception", [] { throw std::logic_error("bad state"); },
       "Error 5 (bad state) in procedure mnuProbe_Click of Form Form1"},
      {"something that is no std::exception", [] { throw 42; },
       "Error 5 (Unknown error) in procedure mnuProbe_Click of Form Form1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QAction* item = registerCommand(&owner, {"mnuProbe", "Probe", QKeySequence(Qt::CTRL | Qt::Key_P), "A probe"},
                                    mainWindowClick("mnuProbe"), c.handler, &guard);
    EXPECT_EQ(item->objectName(), "mnuProbe");
    EXPECT_EQ(item->text(), "Probe");
    EXPECT_EQ(item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    EXPECT_EQ(item->toolTip(), "A probe");
    if (!c.report.isEmpty()) seam->answerMessage(Answer::OK, c.report);
    item->trigger();
    // The guard is free again whatever the handler did.
    EXPECT_FALSE(guard.busy());
    delete item;
  }
  EXPECT_EQ(seam->messages().size(), 3);

  // A command's own views report the same way: the menu item under its
  // click procedure, the button as the toolbar's click handler.
  Command save({"Save", "Save", "", false, true}, guard, &owner);
  save.makeMenuItem("mnuSave", "Save");
  save.setHandler([] { throw 42; });
  seam->answerMessage(Answer::OK, "Error 5 (Unknown error) in procedure mnuSave_Click of Form Form1");
  save.menuItem()->trigger();
  seam->answerMessage(Answer::OK, "(error):5 (Unknown error) in procedure Toolbar1_ButtonClick of Form Form1");
  save.button().trigger();
  EXPECT_FALSE(guard.busy());

  QAction exit;
  connectCommand(exit, mainWindowClick("mnuExit"), [] { endProcess(0); });
  EXPECT_THROW(exit.trigger(), ProcessEnded);
}

// A guarded command chosen while another runs is dropped, not queued.
TEST(Command, AGuardedItemIsDroppedWhileAGuardedCommandRuns) {
  QObject owner;
  CommandGuard guard;
  int opens = 0;
  QAction* recent = registerCommand(&owner, {"mnuRecentFileList", "a.vxa"}, mainWindowClick("mnuRecentFileList"),
                                    [&] { ++opens; }, &guard);
  guard.runOneAtATime([&] { recent->trigger(); });
  EXPECT_EQ(opens, 0);
  recent->trigger();
  EXPECT_EQ(opens, 1);
}
