// The separate text window: its editor, its stored position and its fit.
#include "platform/codeeditor.h"
#include "platform/codeeditorlanguage.h"
#include "platform/forms.h"
#include "shell/Module1.h"
#include "shell/RegistryAPI.h"
#include "shell/frmTextView.h"
#include "support/scriptedinteraction.h"

#include <gtest/gtest.h>

using namespace vxa;

namespace {

const QString kKey = kProductSettingsKey + "\\MacroForm";

class TextViewTest : public testing::Test {
protected:
  void SetUp() override {
    if (bRegKeyExists(HKEY_LOCAL_MACHINE, "SOFTWARE")) DeleteRegKeyTree(HKEY_LOCAL_MACHINE, "SOFTWARE");
    CreateRegKey(HKEY_LOCAL_MACHINE, kProductSettingsKey);
    frmTextView::scriptLanguage() = [this] { return &language; };
  }
  void TearDown() override {
    unloadTextView();
    frmTextView::scriptLanguage() = nullptr;
  }
  int stored(const char* name) { return GetRegValue(HKEY_LOCAL_MACHINE, kKey, name, 4, -1).toInt(); }

  EditorLanguage language;
  test::ScopedScriptedInteraction seam;
};

}  // namespace

TEST_F(TextViewTest, FirstUseCreatesTheKeyAndCloseStoresThePosition) {
  frmTextView& view = textView();
  EXPECT_TRUE(bRegKeyExists(HKEY_LOCAL_MACHINE, kKey));
  EXPECT_EQ(stored("Width"), -1);  // nothing stored before the first close
  EXPECT_EQ(view.size(), QSize(twipsToPixels(4680), twipsToPixels(3195)));
  EXPECT_TRUE(view.windowFlags() & Qt::WindowStaysOnTopHint);

  CodeEditor* editor = view.macroEditor();
  EXPECT_TRUE(editor->isReadOnly());
  EXPECT_EQ(editor->undoLimit(), 0);
  EXPECT_FALSE(editor->bookmarkMargin());
  EXPECT_EQ(editor->language(), &language);

  view.move(150, 90);
  view.resize(400, 300);
  unloadTextView();
  EXPECT_FALSE(textViewLoaded());
  EXPECT_EQ(stored("Left"), 2250);
  EXPECT_EQ(stored("Top"), 1350);
  EXPECT_EQ(stored("Width"), 6000);
  EXPECT_EQ(stored("Height"), 4500);

  // The next window comes back there.
  EXPECT_EQ(textView().size(), QSize(400, 300));
  EXPECT_EQ(textView().pos(), QPoint(150, 90));
  EXPECT_TRUE(seam->messages().isEmpty());
}

TEST_F(TextViewTest, EditorFollowsTheWindowSize) {
  struct Case { QSizeF outer, previous, editor; } cases[] = {
      {{4680, 3195}, {0, 0}, {4560, 2795}},
      {{100, 3195}, {900, 900}, {900, 2795}},   // too narrow: width kept
      {{4680, 300}, {900, 900}, {4560, 900}},   // too low: height kept
      {{120, 400}, {900, 900}, {0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(frmTextView::editorSizeFor(c.outer, c.previous), c.editor);

  frmTextView& view = textView();
  view.showModeless();
  view.resize(300, 200);
  // The editor is 120 x 400 twips smaller than the window's outer size.
  const QSize outer = view.frameGeometry().size();
  EXPECT_EQ(view.macroEditor()->size(), QSize(twipsToPixels(pixelsToTwips(outer.width()) - 120),
                                               twipsToPixels(pixelsToTwips(outer.height()) - 400)));
  EXPECT_EQ(view.macroEditor()->pos(), QPoint(0, 0));
}
