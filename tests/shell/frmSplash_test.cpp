#include "shell/frmSplash.h"
#include "support/qtprinters.h"

#include <QTextEdit>
#include <gtest/gtest.h>

using namespace vxa;

TEST(frmSplash, PlacementFollowsTheMainWindow) {
  const TwipsRect own{0, 0, 7095, 1530};
  const TwipsRect main{1500, 3000, 15000, 12000};
  struct Case { bool visible; bool onCreate; TwipsRect expected; } cases[] = {
      {false, true, {1, 1, 7095, 1530}},
      {false, false, {1, 1, 7095, 1530}},
      // Centred on the main window when created...
      {true, true, {1500 + 7500 - 3547.5, 3000 + 6000 - 765, 7095, 1530}},
      // ...and a quarter of its height down at every activation.
      {true, false, {1500 + 7500 - 3547.5, 3000 + 3000 - 765, 7095, 1530}},
  };
  for (const auto& c : cases) {
    TwipsRect at = c.onCreate ? frmSplash::placementOnCreate(c.visible, main, own)
                              : frmSplash::placementOnActivate(c.visible, main, own);
    EXPECT_EQ(at, c.expected) << c.visible << c.onCreate;
  }
}

TEST(frmSplash, UnloadStartsAfreshWhileHideKeepsTheText) {
  frmSplash& window = splash();
  EXPECT_EQ(window.windowTitle(), "Loading File");
  EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
  window.setWindowTitle("Compiling scripts...");
  window.appendStatus("Setting up remote call...");
  window.appendStatus("Parsing compiler output...");
  EXPECT_EQ(window.statusText(), "Setting up remote call...\r\nParsing compiler output...\r\n");
  // The newest line is kept in view: the caret sits at the end.
  EXPECT_EQ(window.txtStatus()->textCursor().position(), window.txtStatus()->document()->characterCount() - 1);

  window.show();
  window.hide();
  EXPECT_EQ(splash().windowTitle(), "Compiling scripts...");
  EXPECT_FALSE(splash().statusText().isEmpty());

  unloadSplash();
  EXPECT_FALSE(splashLoaded());
  EXPECT_EQ(splash().windowTitle(), "Loading File");
  EXPECT_TRUE(splash().statusText().isEmpty());
  unloadSplash();
}
