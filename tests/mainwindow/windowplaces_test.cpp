// The windows that open beside the main window and keep their place: the
// first time, they leave the main window's menus in reach; a stored place
// off the screen comes back on it, at its stored size. The platform's one
// screen is 800 x 800.
#include "filehistory/FileHistoryCommands.h"
#include "filehistory/SearchSettings.h"
#include "filehistory/frmFileChangeHistory.h"
#include "filehistory/frmSearchFiles.h"
#include "mainwindow/Form1.h"
#include "phrasetester/PlayPhraseSettings.h"
#include "phrasetester/TesterMenuCommands.h"
#include "phrasetester/frmPlayPhrase.h"
#include "platform/codeeditor.h"
#include "platform/profile.h"
#include "platform/windowplace.h"
#include "shell/Module1.h"
#include "shell/RegistryAPI.h"
#include "shell/frmTextView.h"
#include "support/recordingcompilerunner.h"
#include "support/screensize.h"
#include "support/scriptedinteraction.h"

#include <QApplication>
#include <QMenuBar>
#include <QScreen>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <memory>

#include "folderserver.h"

using namespace vxa;

namespace {

void storeInRegistry(const QString& key, const QStringList& names, const TwipsRect& place) {
  CreateRegKey(HKEY_LOCAL_MACHINE, key);
  const double values[] = {place.left, place.top, place.width, place.height};
  for (int i = 0; i < 4; ++i) SetRegValue(HKEY_LOCAL_MACHINE, key, names[i], 4, qRound(values[i]));
}

class WindowPlacesTest : public testing::Test {
protected:
  struct BesideWindow {
    const char* name;
    // Whether it stays above the main window.
    bool onTop;
    std::function<void(const TwipsRect&)> store;
    // Opens and shows it.
    std::function<QWidget*()> open;
    std::function<void(QWidget*)> close;
  };

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(test::freshProgramWithLanguages());
    form = std::make_unique<Form1>(server, compiler);
  }
  void TearDown() override { unloadTextView(); }

  QList<BesideWindow> windows() {
    return {
        {"search window", true,
         [](const TwipsRect& place) { storeInRegistry(searchFormKey(), {"Left", "Top", "Width", "Height"}, place); },
         [this]() -> QWidget* {
           auto* window = new frmSearchFiles(form->fileHistory().searchWindowHost());
           window->show();
           return window;
         },
         [](QWidget* window) { delete window; }},
        {"file change history", false,
         [](const TwipsRect& place) {
           storeInRegistry(kProductSettingsKey,
                           {"FileHistoryLeft", "FileHistoryTop", "FileHistoryWidth", "FileHistoryHeight"}, place);
         },
         [this]() -> QWidget* {
           auto* window = new frmFileChangeHistory(&server);
           window->show();
           return window;
         },
         [](QWidget* window) { delete window; }},
        {"text view", true,
         [](const TwipsRect& place) {
           storeInRegistry(kProductSettingsKey + "\\MacroForm", {"Left", "Top", "Width", "Height"}, place);
         },
         []() -> QWidget* {
           frmTextView& view = textView();
           view.showModeless();
           return &view;
         },
         [](QWidget*) { unloadTextView(); }},
        {"phrase tester", false,
         [](const TwipsRect& place) {
           const std::pair<const char*, double> values[] = {
               {"Left", place.left}, {"Top", place.top}, {"Width", place.width}, {"Height", place.height}};
           for (const auto& [name, value] : values)
             SaveSetting(phrasetester::kSettingsApp, phrasetester::kSettingsSection, name, QString::number(value));
         },
         [this]() -> QWidget* {
           phrasetester::frmPlayPhrase& tester = form->tester().playPhraseWindow();
           // No conversation is open.
           seam->answerMessage(Answer::OK, "No phrases found in the current conversation");
           tester.Form_Load();
           tester.show();
           return &tester;
         },
         [](QWidget* window) { window->hide(); }},
    };
  }

  test::ScopedScriptedInteraction seam;
  test::LocalServerFiles server{test::serverRoot()};
  test::RecordingCompileRunner compiler;
  std::unique_ptr<Form1> form;
};

}  // namespace

TEST_F(WindowPlacesTest, FirstOpeningsLeaveTheMainWindowsMenusInReach) {
  form->show();
  QApplication::processEvents();
  const QRect area = form->screen()->availableGeometry();
  const int menuBottom = form->menuBar()->mapToGlobal(QPoint(0, form->menuBar()->height())).y();
  ASSERT_GT(menuBottom, area.top());
  for (const BesideWindow& beside : windows()) {
    SCOPED_TRACE(beside.name);
    QWidget* window = beside.open();
    QApplication::processEvents();
    const QRect outer = window->frameGeometry();
    EXPECT_EQ(outer.topLeft(), placeBelowMenus(outer.size(), form->frameGeometry(), menuBottom, area));
    // A window that fits below the menus lies below them.
    if (outer.height() <= area.bottom() + 1 - menuBottom) EXPECT_GE(outer.top(), menuBottom);
    EXPECT_EQ(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint), beside.onTop);
    beside.close(window);
  }
  EXPECT_EQ(seam->messages().filter("error", Qt::CaseInsensitive), QStringList{});
}

// On a 1024 x 768 screen, with nothing stored, the main window and every
// window beside it open wholly on the screen, each as large as its design
// or as the screen: the tester's design is wider than such a screen and is
// cut to it, as a stored size would be.
TEST_F(WindowPlacesTest, OnA1024By768ScreenEveryWindowOpensWhollyOnIt) {
  test::ScopedScreenSize small({1024, 768});
  form->show();
  QApplication::processEvents();
  const QRect area = form->screen()->availableGeometry();
  ASSERT_EQ(area.size(), QSize(1024, 768));
  EXPECT_TRUE(area.contains(form->frameGeometry())) << "the main window";
  for (const BesideWindow& beside : windows()) {
    SCOPED_TRACE(beside.name);
    QWidget* window = beside.open();
    QApplication::processEvents();
    const QRect outer = window->frameGeometry();
    EXPECT_TRUE(area.contains(outer)) << outer.x() << ", " << outer.y() << ", " << outer.width() << " x " << outer.height();
    if (std::string(beside.name) == "phrase tester") EXPECT_EQ(outer.width(), area.width());
    beside.close(window);
  }
  EXPECT_EQ(seam->messages().filter("error", Qt::CaseInsensitive), QStringList{});
}

// Stored at (700, 700), 640 x 480: a strip on the screen's right and
// bottom. It comes back wholly on the screen, at the size stored.
TEST_F(WindowPlacesTest, AStoredPlaceOffTheScreenComesBackOnIt) {
  form->show();
  QApplication::processEvents();
  for (const BesideWindow& beside : windows()) {
    SCOPED_TRACE(beside.name);
    beside.store({10500, 10500, 9600, 7200});
    QWidget* window = beside.open();
    QApplication::processEvents();
    EXPECT_EQ(window->frameGeometry(), QRect(160, 320, 640, 480));
    beside.close(window);
  }
  EXPECT_EQ(seam->messages().filter("error", Qt::CaseInsensitive), QStringList{});
}

// A window whose stored place lies wholly off the screen, at a size it can
// take, opens below the main window's menus as a fresh one does, at the
// outer size stored (never as its inside size), each time it is opened,
// also after it was shown before.
TEST_F(WindowPlacesTest, AWindowStoredWhollyOffTheScreenOpensBelowTheMenusAtItsStoredOuterSize) {
  form->show();
  QApplication::processEvents();
  const QRect area = form->screen()->availableGeometry();
  const int menuBottom = form->menuBar()->mapToGlobal(QPoint(0, form->menuBar()->height())).y();
  for (const BesideWindow& beside : windows()) {
    SCOPED_TRACE(beside.name);
    beside.store({0, 0, 0, 0});
    QWidget* first = beside.open();
    QApplication::processEvents();
    const QSize design = first->frameGeometry().size(), least = leastOuterSize(first);
    beside.close(first);
    // Between the least size and the design size (or the screen): a size of its own.
    const QSize size = (least + design.boundedTo(area.size())) / 2;
    ASSERT_NE(size, design);
    const double far = 2e9;
    for (const TwipsRect& stored : {TwipsRect{-far, far, size.width() * 15.0, size.height() * 15.0},
                                    TwipsRect{far, -far, size.width() * 15.0, size.height() * 15.0},
                                    TwipsRect{-far, 1500, size.width() * 15.0, size.height() * 15.0}}) {
      SCOPED_TRACE(testing::Message() << stored.left << ", " << stored.top);
      for (int opening = 0; opening < 2; ++opening) {
        beside.store(stored);
        QWidget* window = beside.open();
        QApplication::processEvents();
        const QRect outer = window->frameGeometry();
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(outer.size(), size);
        EXPECT_EQ(outer.topLeft(), placeBelowMenus(outer.size(), form->frameGeometry(), menuBottom, area));
        EXPECT_GE(outer.top(), menuBottom);
        beside.close(window);
      }
    }
  }
  EXPECT_EQ(seam->messages().filter("error", Qt::CaseInsensitive), QStringList{});
}

// A text view stored with a width or height that leaves no room for a line
// of text (0, one pixel, or its editor's surround alone) opens visible at
// its design size below the menus, and the place it then has is what is
// kept, so the next opening is the same.
TEST_F(WindowPlacesTest, ATextViewStoredTooSmallOpensAtItsDesignSizeAndIsRepaired) {
  form->show();
  QApplication::processEvents();
  const QString key = kProductSettingsKey + "\\MacroForm";
  storeInRegistry(key, {"Left", "Top", "Width", "Height"}, {0, 0, 0, 0});
  showTextView("raw.xml");
  QApplication::processEvents();
  const QSize design = textView().frameGeometry().size();
  unloadTextView();
  const QList<std::pair<double, double>> sizes = {{0, 405}, {15, 405}, {15, 420}, {0, 0}, {120, 400},
                                                   {4680, 405}, {15, 3195}, {-4680, -3195}};
  for (const auto& [width, height] : sizes) {
    SCOPED_TRACE(testing::Message() << width << " x " << height);
    storeInRegistry(key, {"Left", "Top", "Width", "Height"}, {1500, 1500, width, height});
    for (int opening = 0; opening < 2; ++opening) {
      showTextView("raw.xml");
      QApplication::processEvents();
      const QRect outer = textView().frameGeometry();
      EXPECT_TRUE(textView().isVisible());
      // The design size is 4680 x 3195: what it was given or what it gets.
      EXPECT_EQ(outer.size(), design);
      EXPECT_GT(textView().macroEditor()->height(), 0);
      EXPECT_GT(textView().macroEditor()->width(), 0);
      unloadTextView();
    }
    EXPECT_EQ(GetRegValue(HKEY_LOCAL_MACHINE, key, "Width", 4, 0).toInt(), design.width() * 15);
    EXPECT_EQ(GetRegValue(HKEY_LOCAL_MACHINE, key, "Height", 4, 0).toInt(), design.height() * 15);
  }
}

// A stored width or height that a window cannot take gives its design
// size, and the window is placed by the size it will have: stored near
// the screen's bottom-right corner, it comes up wholly on the screen (as
// far as its size allows), at the size decided, without a message. The
// least and design sizes are each window's own, read from a first opening.
TEST_F(WindowPlacesTest, AStoredSizeBelowTheLeastSizeGivesTheDesignSize) {
  form->show();
  QApplication::processEvents();
  const QRect area = form->screen()->availableGeometry();
  for (const BesideWindow& beside : windows()) {
    SCOPED_TRACE(beside.name);
    // No size stored (one left by an earlier opening would be taken).
    beside.store({0, 0, 0, 0});
    QWidget* first = beside.open();
    QApplication::processEvents();
    const QSize design = first->frameGeometry().size(), least = leastOuterSize(first);
    beside.close(first);
    ASSERT_LT(least.width(), design.width());
    ASSERT_LT(least.height(), design.height());
    struct Length {
      const char* what;
      double twips;
      bool kept;
    };
    auto lengths = [](int leastPixels, int designPixels, int room) {
      return QList<Length>{{"zero", 0, false},
                           {"negative", -4500, false},
                           {"one pixel", 15, false},
                           {"a pixel below the least", (leastPixels - 1) * 15.0, false},
                           {"the least", leastPixels * 15.0, true},
                           {"the design", designPixels * 15.0, designPixels <= room},
                           {"a pixel past the screen", (room + 1) * 15.0, false},
                           {"huge", 2e9, false}};
    };
    const double nearRight = (area.right() - 40) * 15.0, nearBottom = (area.bottom() - 40) * 15.0;
    auto check = [&](const TwipsRect& stored, const QSize& expected) {
      seam->clear();
      beside.store(stored);
      QWidget* window = beside.open();
      QApplication::processEvents();
      const QRect outer = window->frameGeometry();
      EXPECT_EQ(outer.size(), expected);
      EXPECT_GE(outer.left(), area.left());
      EXPECT_GE(outer.top(), area.top());
      if (outer.width() <= area.width()) EXPECT_LE(outer.right(), area.right());
      if (outer.height() <= area.height()) EXPECT_LE(outer.bottom(), area.bottom());
      EXPECT_EQ(seam->messages().filter("error", Qt::CaseInsensitive), QStringList{});
      beside.close(window);
    };
    for (const Length& width : lengths(least.width(), design.width(), area.width())) {
      SCOPED_TRACE(testing::Message() << "width: " << width.what);
      check({nearRight, 1500, width.twips, design.height() * 15.0},
            {width.kept ? int(width.twips / 15) : design.width(), design.height()});
    }
    for (const Length& height : lengths(least.height(), design.height(), area.height())) {
      SCOPED_TRACE(testing::Message() << "height: " << height.what);
      check({1500, nearBottom, design.width() * 15.0, height.twips},
            {design.width(), height.kept ? int(height.twips / 15) : design.height()});
    }
  }
}

// The text view is made hidden at start, before the main window is shown
// (the main window's settings reach its editor). With nothing of its own
// stored, or a place wholly off the screen, it opens below the main
// window's menus, where the main window lies when the view is shown; a
// start that never shows it leaves no place of its own behind.
TEST_F(WindowPlacesTest, TheTextViewMadeBeforeTheMainWindowIsShownOpensBelowItsMenus) {
  const QString key = kProductSettingsKey + "\\MacroForm";
  struct Case {
    const char* what;
    std::optional<TwipsRect> stored;
  } cases[] = {
      {"nothing stored", std::nullopt},
      {"wholly off the screen", TwipsRect{90000, 90000, 4680, 3195}},
      {"wholly left of the screen", TwipsRect{-90000, 1500, 4680, 3195}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    unloadTextView();
    if (bRegKeyExists(HKEY_LOCAL_MACHINE, key)) DeleteRegKeyTree(HKEY_LOCAL_MACHINE, key);
    if (c.stored) storeInRegistry(key, {"Left", "Top", "Width", "Height"}, *c.stored);
    form->hide();
    QApplication::processEvents();
    frmTextView& view = textView();
    setOuterGeometry(form.get(), {60, 40, 700, 600});
    form->show();
    QApplication::processEvents();
    showTextView("raw.xml");
    QApplication::processEvents();
    const int menuBottom = form->menuBar()->mapToGlobal(QPoint(0, form->menuBar()->height())).y();
    EXPECT_GE(view.frameGeometry().top(), menuBottom);
    EXPECT_EQ(view.frameGeometry().center().x(), form->frameGeometry().center().x());
  }
  // Made and unloaded without being shown: what was stored stays.
  unloadTextView();
  DeleteRegKeyTree(HKEY_LOCAL_MACHINE, key);
  form->hide();
  textView();
  unloadTextView();
  EXPECT_FALSE(GetRegValue(HKEY_LOCAL_MACHINE, key, "Left", 4, QVariant()).isValid());
}
