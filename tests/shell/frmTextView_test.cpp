// The separate text window: its editor, its stored position and its fit.
#include "platform/codeeditor.h"
#include "platform/codeeditorlanguage.h"
#include "platform/forms.h"
#include "shell/Module1.h"
#include "shell/RegistryAPI.h"
#include "shell/frmTextView.h"

#include "platform/windowplace.h"
#include "support/scriptedinteraction.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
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

  view.showModeless();
  setOuterGeometry(&view, {150, 90, 400, 300});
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

// The stored place is the window's outer rectangle, frame included: four
// openings and closings in a row leave it as it was.
TEST_F(TextViewTest, FourOpeningsInARowKeepTheStoredOuterPlace) {
  CreateRegKey(HKEY_LOCAL_MACHINE, kKey);
  const std::pair<const char*, int> place[] = {{"Left", 1500}, {"Top", 900}, {"Width", 6000}, {"Height", 4500}};
  for (const auto& [name, twips] : place) SetRegValue(HKEY_LOCAL_MACHINE, kKey, name, 4, twips);
  for (int opening = 1; opening <= 4; ++opening) {
    frmTextView& view = textView();
    view.showModeless();
    QApplication::processEvents();
    ASSERT_NE(view.frameGeometry(), view.geometry()) << "the platform frames no window";
    EXPECT_EQ(view.frameGeometry(), QRect(100, 60, 400, 300)) << "opening " << opening;
    unloadTextView();
    for (const auto& [name, twips] : place) EXPECT_EQ(stored(name), twips) << name << " after opening " << opening;
  }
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

// A report is shown whole: the window is as large as its line needs (never
// below its design size nor past the screen's free area) and centred on
// the window that asked, moved inside the free area where centring would
// leave it.
TEST_F(TextViewTest, AReportWindowFitsItsTextCentredOnItsOwner) {
  const QRectF screen(0, 0, 15000, 12000);
  struct Case {
    const char* what;
    QSizeF text;
    QRectF owner, expected;
  } cases[] = {
      {"short text: design size", {1000, 300}, {3000, 3000, 6000, 4000}, {3660, 3402.5, 4680, 3195}},
      {"long line: as wide as it needs", {9000, 300}, {3000, 3000, 6000, 4000}, {1440, 3402.5, 9120, 3195}},
      {"many lines: as high as they need", {1000, 5000}, {3000, 3000, 6000, 4000}, {3660, 2300, 4680, 5400}},
      {"wider than the screen: the screen", {20000, 300}, {3000, 3000, 6000, 4000}, {0, 3402.5, 15000, 3195}},
      {"owner at the left edge: kept inside", {9000, 300}, {-2000, 0, 4000, 2000}, {0, 0, 9120, 3195}},
      {"owner at the bottom right: kept inside", {1000, 300}, {14000, 11000, 4000, 4000}, {10320, 8805, 4680, 3195}},
  };
  for (const Case& c : cases) EXPECT_EQ(frmTextView::reportGeometry(c.text, c.owner, screen), c.expected) << c.what;
}

// The converter's one-line report of a long fault, shown for the main
// window: every character of it in view, the caption naming the grammar.
TEST_F(TextViewTest, AReportShowsItsWholeLineBesideItsOwner) {
  QTemporaryDir folder;
  const QString report = folder.filePath("ABNFOutput.err");
  // Longer than the window's design width, within the test screen's.
  const QByteArray line = "YesNo.abnf: line 4, column 28: expected ')' to close the '(' of line 4, column 9";
  QFile file(report);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(line + "\n");
  file.close();
  QWidget owner;
  owner.setGeometry(100, 80, 600, 400);
  owner.show();

  showReportInTextView(report, "/home/vxa/grammars/YesNo.abnf", owner);
  frmTextView& view = textView();
  EXPECT_TRUE(view.isVisible());
  EXPECT_TRUE(view.windowTitle().endsWith(" - /home/vxa/grammars/YesNo.abnf")) << view.windowTitle().toStdString();
  CodeEditor& editor = *view.macroEditor();
  EXPECT_EQ(editor.lineText(0).toUtf8(), line);
  const long needed = editor.SendScintilla(QsciScintillaBase::SCI_TEXTWIDTH, QsciScintillaBase::STYLE_DEFAULT,
                                           line.constData());
  EXPECT_GE(editor.viewport()->width(), needed);
  EXPECT_GT(view.width(), twipsToPixels(4680));
  EXPECT_LE((view.frameGeometry().center() - owner.frameGeometry().center()).manhattanLength(), 2)
      << view.frameGeometry().x() << "," << view.frameGeometry().y() << " " << view.frameGeometry().width() << "x"
      << view.frameGeometry().height() << " owner " << owner.frameGeometry().x() << "," << owner.frameGeometry().y();
}
