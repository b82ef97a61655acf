// Every menu of the main window, its editors' context menu and its toolbar
// written out item by item (name, caption, key, check mark, enabled), so a
// change in who installs which item cannot move, rename or drop one unseen.
// The dumps are taken as the window is made, after its set-up and after the
// view options were switched, because some items follow others.
#include "mainwindow/Form1.h"
#include "platform/forms.h"
#include "remote/frmSFTPFileExplore.h"
#include "shell/frmTextView.h"
#include "support/recordingcompilerunner.h"
#include "support/scriptedinteraction.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QWidget>
#include <gtest/gtest.h>

#include "folderserver.h"
#include <memory>
#include <span>
#include <vector>

using namespace vxa;

namespace {

QString itemLine(const QAction* item) {
  if (item->isSeparator()) return QStringLiteral("-");
  QString line = item->menu() ? item->menu()->objectName() + QStringLiteral(" >") : item->objectName();
  line += QStringLiteral(" \"") + item->text() + QLatin1Char('"');
  if (!item->shortcut().isEmpty()) line += QStringLiteral(" key=") + item->shortcut().toString();
  if (item->isCheckable()) line += item->isChecked() ? QStringLiteral(" [x]") : QStringLiteral(" [ ]");
  if (!item->isEnabled()) line += QStringLiteral(" off");
  if (!item->isVisible()) line += QStringLiteral(" hidden");
  return line;
}

void dumpMenu(const QMenu& menu, const QString& indent, QStringList& out) {
  for (const QAction* item : menu.actions()) {
    out << indent + itemLine(item);
    if (item->menu()) dumpMenu(*item->menu(), indent + QStringLiteral("  "), out);
  }
}

QString dump(Form1& form) {
  QStringList out;
  for (const QAction* top : form.menuBar()->actions()) {
    out << itemLine(top);
    dumpMenu(*top->menu(), QStringLiteral("  "), out);
  }
  if (const auto* popup = form.findChild<QMenu*>(QStringLiteral("mnuPopupCodePage"))) {
    out << QStringLiteral("mnuPopupCodePage");
    dumpMenu(*popup, QStringLiteral("  "), out);
  }
  out << QStringLiteral("Toolbar1");
  for (const QAction* button : form.findChild<QToolBar*>(QStringLiteral("Toolbar1"))->actions())
    out << QStringLiteral("  ") + itemLine(button) + QStringLiteral(" tip=") + button->toolTip();
  // What the switches did to the window itself.
  auto shown = [&form](const char* name) {
    const auto* widget = form.findChild<QWidget*>(QString::fromLatin1(name));
    return widget && widget->isVisibleTo(&form) ? QStringLiteral("1") : QStringLiteral("0");
  };
  out << QStringLiteral("window toolbar=%1 statusbar=%2 macro=%3 onTop=%4")
             .arg(shown("Toolbar1"), shown("StatusBar1"), shown("CodeMaxMacro"),
                  form.windowFlags().testFlag(Qt::WindowStaysOnTopHint) ? QStringLiteral("1") : QStringLiteral("0"));
  return out.join(QLatin1Char('\n'));
}

class MenuDumpTest : public testing::Test {
protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(test::freshProgramWithLanguages()); }
  void TearDown() override {
    unloadTextView();
    unloadSftpFileExplore();
  }

  std::unique_ptr<Form1> makeForm(std::span<const InstallStep> installOrder = Form1::kInstallOrder) {
    // Set-up opens nothing, so it shows the remote file picker; it is cancelled.
    seam->answerForm([](QWidget* shown) {
      auto* picker = qobject_cast<frmSFTPFileExplore*>(shown);
      ASSERT_NE(picker, nullptr);
      picker->strRemoteFile.clear();
    });
    return std::make_unique<Form1>(server, compiler, installOrder);
  }

  // The menus and toolbar as made and after the set-up.
  std::pair<QString, QString> madeAndSetUp(std::span<const InstallStep> installOrder) {
    auto form = makeForm(installOrder);
    const QString made = dump(*form);
    form->LoadUpMainForm();
    return {made, dump(*form)};
  }

  test::ScopedScriptedInteraction seam;
  test::LocalServerFiles server{test::serverRoot()};
  test::RecordingCompileRunner compiler;
};

#include "menudump_expected.inc"

TEST_F(MenuDumpTest, MenusAndToolbarStandAsBeforeAtEachStage) {
  auto form = makeForm();
  const QString made = dump(*form);
  EXPECT_EQ(made.toStdString(), kMenusAsMade) << made.toStdString();

  form->LoadUpMainForm();
  const QString setUp = dump(*form);
  EXPECT_EQ(setUp.toStdString(), kMenusAfterSetUp) << setUp.toStdString();

  // Every checked item of View and Options switched once, through its menu.
  form->show();
  for (const char* name : {"mnuViewToolbar", "mnuViewStatusbar", "mnuShowLineNumbers", "mnuUseBookmarks",
                           "mnuShowMacroToolTips", "mnuShowMacroExpansions", "mnuViewMacrosOnSeperateForm",
                           "mnuAlwaysShowPhraseServerCode", "mnuShowFullPathInTitle", "mnuStayOnTop"}) {
    QAction* item = form->findChild<QAction*>(QString::fromLatin1(name));
    ASSERT_NE(item, nullptr) << name;
    item->trigger();
  }
  const QString switched = dump(*form);
  EXPECT_EQ(switched.toStdString(), kMenusAfterSwitching) << switched.toStdString();
  EXPECT_TRUE(seam->messages().isEmpty()) << seam->messages().join("\n").toStdString();
}

// Each subsystem adds its items to named groups and installs the steps it
// takes parts from first, so whichever step the window starts with, it
// builds the same window.
TEST_F(MenuDumpTest, EachStepInstalledFirstGivesTheSameMenusAndToolbar) {
  const auto [made, setUp] = madeAndSetUp(Form1::kInstallOrder);
  for (InstallStep first : Form1::kInstallOrder) {
    // The first step, then the others in the reverse of the program's order.
    std::vector<InstallStep> order{first};
    for (auto step = Form1::kInstallOrder.rbegin(); step != Form1::kInstallOrder.rend(); ++step)
      if (*step != first) order.push_back(*step);
    SCOPED_TRACE("first step " + std::to_string(static_cast<int>(first)));
    const auto [madeHere, setUpHere] = madeAndSetUp(order);
    EXPECT_EQ(madeHere.toStdString(), made.toStdString());
    EXPECT_EQ(setUpHere.toStdString(), setUp.toStdString());
  }
}

// An item installed out of the program's order still runs its command.
// The order puts the option items and the file history before the steps
// whose items stand before theirs.
TEST_F(MenuDumpTest, ItemsInstalledOutOfOrderStillRunTheirCommands) {
  using S = InstallStep;
  const std::vector<InstallStep> order = {S::CompilerOptions, S::ApplicationOptions, S::FileCommands, S::Prompts,
                                          S::FileHistory, S::EditingCommands, S::Tester, S::Grammars, S::Compile,
                                          S::Navigation, S::WorkLists, S::PhraseLanguages};
  auto form = makeForm(order);
  form->LoadUpMainForm();
  QStringList shown;
  seam->answerForm([&shown](QWidget* form) { shown << form->objectName(); });
  form->findChild<QAction*>(QStringLiteral("mnuFileArchiveOptions"))->trigger();
  EXPECT_EQ(shown, QStringList{QStringLiteral("frmFileArchiveOptions")});
  form->findChild<QAction*>(QStringLiteral("mnuCodeTemplates"))->trigger();
  const QWidget* manager = form->findChild<QWidget*>(QStringLiteral("frmCodeTemplateManagement"));
  ASSERT_NE(manager, nullptr);
  EXPECT_TRUE(manager->isVisible());
}

}  // namespace
