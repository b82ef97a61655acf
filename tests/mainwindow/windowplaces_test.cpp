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
#include "platform/profile.h"
#include "platform/windowplace.h"
#include "shell/Module1.h"
#include "shell/RegistryAPI.h"
#include "shell/frmTextView.h"
#include "support/recordingcompilerunner.h"
#include "support/scriptedinteraction.h"

#include <QApplication>
#include <QMenuBar>
#include <QScreen>
#include <gtest/gtest.h>

#include <functional>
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
