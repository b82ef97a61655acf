#include "scriptmodel/frmStateReferencesList.h"

#include "platform/forms.h"
#include "platform/grid.h"
#include "platform/windowplace.h"
#include "scriptmodel/CompiledScript.h"
#include "scriptmodel/fakenavigationhost.h"
#include "shell/Module1.h"
#include "shell/RegistryAPI.h"
#include "support/scriptedinteraction.h"

#include <QMainWindow>
#include <QMenuBar>
#include <QTextEdit>
#include <QApplication>
#include <gtest/gtest.h>

#include <array>
#include <optional>

namespace vxa {
namespace {

using namespace statereferences;

// Target is referred to from its file's first line, from line 12 and by a
// state that has no line.
const char* const kXml = R"(<?xml version="1.0"?>
<Script Name="/s/r.vxa" RootState="First"><States>
  <State name="First" file="/s/r.vxa" line="1"><Transitions><Transition event="x" state="Target"/></Transitions></State>
  <State name="Target" file="/s/r.vxa" line="12"><Transitions><Transition event="x" state="TARGET"/></Transitions></State>
  <State name="NoLine" file="/s/r.vxh"><Transitions><Transition event="x" state="Target"/></Transitions></State>
  <State name="Alone" file="/s/r.vxa" line="30"/>
</States></Script>)";

class StateReferencesWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(bParseCompiledXml(doc_, QString::fromUtf8(kXml)));
    for (const char* name : {"StateReferenceLeft", "StateReferenceTop", "StateReferenceWidth", "StateReferenceHeight"})
      DeleteRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, QString::fromLatin1(name));
  }
  std::unique_ptr<frmStateReferencesList> open(const QString& state, bool all = false) {
    auto window = std::make_unique<frmStateReferencesList>(doc_, QStringList{"First", "Target", "NoLine", "Alone"}, host_);
    window->strMainStateName = state;
    window->bCheckAllStates = all;
    window->Form_Load();
    return window;
  }
  QStringList column(const Grid& grid, const QString& key) {
    QStringList texts;
    for (int row = 1; row < grid.rows(); ++row) texts << grid.text(row, key);
    return texts;
  }

  test::ScopedScriptedInteraction seam_;
  test::FakeNavigationHost host_;
  CompiledScript doc_;
};

TEST_F(StateReferencesWindowTest, TheReferrersAreListedAndEachJumpsToItsOwnDefinitionLine) {
  auto window = open("Target");
  Grid& grid = *window->findChild<Grid*>("gridList");
  EXPECT_FALSE(grid.isHidden());
  EXPECT_TRUE(window->txtOutput()->isHidden());
  EXPECT_EQ(grid.row(), 0);  // nothing selected yet
  EXPECT_EQ(column(grid, kStateName), (QStringList{"First", "Target", "NoLine"}));
  EXPECT_EQ(column(grid, kLine), (QStringList{"0", "11", ""}));
  EXPECT_TRUE(host_.positions.isEmpty());

  // The view selects the line after the one given: the line before each
  // definition goes in, so the definition itself is selected, the file's
  // first line included.
  grid.select(1, 0);
  grid.select(2, 0);
  ASSERT_EQ(host_.positions.size(), 2);
  EXPECT_EQ(host_.positions[0], (test::PositionCall{"/s/r.vxa", -1, "", true, true}));
  EXPECT_EQ(host_.positions[1], (test::PositionCall{"/s/r.vxa", 10, "", true, true}));

  // A referrer without a line does not jump; a double-click jumps and closes.
  grid.select(3, 0);
  EXPECT_EQ(host_.positions.size(), 2);
  window->show();
  grid.select(1, 0);
  emit grid.dblClick();
  EXPECT_EQ(host_.positions.size(), 4);
  EXPECT_FALSE(window->isVisible());

  // A state nothing leads to gives an empty list.
  EXPECT_EQ(open("Alone")->findChild<Grid*>("gridList")->rows(), 1);
  EXPECT_TRUE(seam_->messages().isEmpty());
}

TEST_F(StateReferencesWindowTest, TheReportShowsEveryListedStateWithNoneInRed) {
  auto window = open(QString(), true);
  EXPECT_TRUE(window->findChild<Grid*>("gridList")->isHidden());
  QTextEdit& output = *window->txtOutput();
  EXPECT_FALSE(output.isHidden());
  EXPECT_EQ(output.toPlainText(),
            "First: {none}\nTarget: \n\tFirst\n\tTarget\n\tNoLine\n\nNoLine: {none}\nAlone: {none}\n");
  EXPECT_EQ(output.textCursor().position(), 1);
  auto colourAt = [&](int position) {
    QTextCursor cursor(output.document());
    cursor.setPosition(position + 1);
    return cursor.charFormat().foreground().color();
  };
  const int none = int(output.toPlainText().indexOf("{none}"));
  EXPECT_EQ(colourAt(none), QColor(255, 0, 0));
  EXPECT_EQ(colourAt(none + 5), QColor(255, 0, 0));
  EXPECT_EQ(colourAt(0), QColor(Qt::black));
}

TEST_F(StateReferencesWindowTest, WithoutAStateNameTheWindowSaysSoAndStaysEmpty) {
  seam_->answerMessage(Answer::OK, kEmptyStateNameText);
  auto window = open(QString());
  EXPECT_EQ(window->findChild<Grid*>("gridList")->rows(), 1);
}

TEST_F(StateReferencesWindowTest, ThePositionAndSizeComeBackAtTheNextOpening) {
  {
    auto window = open("Target");
    window->setGeometry(150, 120, 300, 400);
    window->done(0);
  }
  auto again = open("Target");
  EXPECT_EQ(again->frameGeometry().topLeft(), QPoint(150, 120));
  EXPECT_EQ(again->size(), QSize(300, 400));
}

// Stored as a strip on the right and bottom of the 800 x 800 screen, it
// comes back wholly on it at its stored size.
TEST_F(StateReferencesWindowTest, AStoredPlaceOffTheScreenComesBackOnIt) {
  const std::pair<const char*, int> place[] = {{"StateReferenceLeft", 10500},
                                               {"StateReferenceTop", 10500},
                                               {"StateReferenceWidth", 6000},
                                               {"StateReferenceHeight", 6000}};
  CreateRegKey(HKEY_LOCAL_MACHINE, kProductSettingsKey);
  for (const auto& [name, twips] : place) SetRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, name, 4, twips);
  auto window = open("Target");
  window->show();
  QApplication::processEvents();
  EXPECT_EQ(window->frameGeometry(), QRect(400, 400, 400, 400));
}

// Nothing stored (a fresh profile), or a place it cannot take: the window
// opens below the main window's menus, at its design size, never at the
// screen's corner over them.
TEST_F(StateReferencesWindowTest, WithNoPlaceOfItsOwnItOpensBelowTheMainWindowsMenus) {
  struct Case {
    const char* what;
    std::optional<std::array<int, 4>> stored;
  } cases[] = {
      {"a fresh profile", std::nullopt},
      {"wholly off the screen", std::array<int, 4>{90000, 90000, 3060, 4455}},
      {"one pixel square, wholly off the screen", std::array<int, 4>{90000, 90000, 15, 15}},
      {"the least whole number as the left edge, no size", std::array<int, 4>{-2147483647 - 1, 0, 0, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    if (c.stored) {
      CreateRegKey(HKEY_LOCAL_MACHINE, kProductSettingsKey);
      const char* names[] = {"StateReferenceLeft", "StateReferenceTop", "StateReferenceWidth", "StateReferenceHeight"};
      for (int i = 0; i < 4; ++i) SetRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, names[i], 4, (*c.stored)[i]);
    }
    QMainWindow main;
    main.menuBar()->addMenu(QStringLiteral("&File"));
    main.setCentralWidget(new QWidget);
    main.setGeometry(0, 30, 700, 600);
    setMainWindowForPlacement(&main);
    main.show();
    QApplication::processEvents();
    auto window = open("Target");
    window->show();
    QApplication::processEvents();
    setMainWindowForPlacement(nullptr);
    const int menuBottom = main.menuBar()->mapToGlobal(QPoint(0, main.menuBar()->height())).y();
    EXPECT_GE(window->frameGeometry().top(), menuBottom);
    EXPECT_EQ(window->frameGeometry().size(), QSize(204, 297));
    EXPECT_TRUE(seam_->messages().isEmpty()) << seam_->messages().join("\n").toStdString();
  }
}

TEST(StateReferencesLayout, TheControlsFollowTheWindowWhichKeepsItsSmallestSize) {
  struct Case { QSizeF outer; StateReferencesLayout expected; };
  const Case cases[] = {
      {{3060, 4455}, {{3060, 4455}, {3060, 4455}, {2950, 4085}}},
      {{50, 4455}, {{100, 4455}, {100, 4455}, {0, 4085}}},
      {{3060, 150}, {{3060, 200}, {3060, 200}, {2950, 0}}},
  };
  for (const Case& c : cases) EXPECT_EQ(stateReferencesLayout(c.outer), c.expected) << c.outer.width();
}

}  // namespace
}  // namespace vxa
