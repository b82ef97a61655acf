// The compiler options, offscreen: the keyword text read and written, every
// value round-tripped through the settings, a refused stored number, and the
// Options menu items whose stored values the compile then reads.
#include "compile/CompileAllOpenABNFFiles.h"
#include "compile/CompilerOptions.h"
#include "compile/frmCompilerOptions.h"
#include "mainwindow/Form1.h"
#include "remote/CompileRun.h"
#include "shell/ApplicationOptions.h"
#include "shell/Module1.h"
#include "shell/ProgramVariables.h"
#include "shell/RegistryAPI.h"
#include "shell/InterfaceFont.h"
#include "shell/frmApplicationOptions.h"
#include "support/scriptedinteraction.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace vxa;

namespace {

// Each test deletes the whole SOFTWARE tree under HKEY_LOCAL_MACHINE, if it exists, and recreates
// the product settings key, so no value stored by an earlier test is seen.
class CompilerOptionsTest : public testing::Test {
protected:
  void SetUp() override {
    if (bRegKeyExists(HKEY_LOCAL_MACHINE, "SOFTWARE")) DeleteRegKeyTree(HKEY_LOCAL_MACHINE, "SOFTWARE");
    CreateRegKey(HKEY_LOCAL_MACHINE, kProductSettingsKey);
  }
  // The tests store the keyword text as type 1 and the skip-grammar-checks number as type 4.
  static void store(const QString& value, int type, const QVariant& data) {
    SetRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, value, type, data);
  }
  // Gives a null QVariant when the value is absent, so "never stored" can be told apart from a
  // stored empty text.
  static QVariant stored(const QString& value, int type) {
    return GetRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, value, type, QVariant());
  }
  // The order is code blocks, dead states, SRGS support, then skip grammar checks.
  static QList<bool> ticks(const frmCompilerOptions& d) {
    return {d.chkCompilerCodeBlocks()->isChecked(), d.chkCompilerDeadStates()->isChecked(),
            d.chkCompilerSRGSSupport()->isChecked(), d.chkCompilerSkipGrammarChecks()->isChecked()};
  }

  test::ScopedScriptedInteraction seam_;
};

}  // namespace

// compilerKeywordsIn finds each keyword as a substring in any letter case, so "xdeadstatesy" still
// counts. The triple reads as code blocks, dead states, SRGS support. strCompilerOptions writes
// the keywords present in the fixed order codeblocks, deadstates, SRGSSupport, each followed by a
// blank, whatever the stored order. Unknown words are dropped.
TEST(CompilerKeywords, ReadAsSubstringsAndWrittenInTheirOrder) {
  struct Case {
    QString stored;
    CompilerKeywords keywords;
    QString rewritten;
  };
  const QList<Case> cases = {
      {"", {}, ""},
      {"DEADSTATES", {false, true, false}, "deadstates "},
      {"xdeadstatesy", {false, true, false}, "deadstates "},
      {"srgssupport foo codeblocks", {true, false, true}, "codeblocks SRGSSupport "},
      {"codeblocks deadstates SRGSSupport ", {true, true, true}, "codeblocks deadstates SRGSSupport "},
      {"unknown words only", {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored.toStdString());
    EXPECT_EQ(compilerKeywordsIn(c.stored), c.keywords);
    EXPECT_EQ(strCompilerOptions(compilerKeywordsIn(c.stored)), c.rewritten);
  }
}

// A fixed dialog frame with a title and a close box, no minimise or
// maximise box.
TEST_F(CompilerOptionsTest, AFixedDialogWithoutMinimiseOrMaximiseBox) {
  frmCompilerOptions dialog;
  const Qt::WindowFlags flags = dialog.windowFlags();
  EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
  EXPECT_TRUE(flags.testFlags(Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint));
  EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  // Equal minimum and maximum sizes keep the user from resizing the dialog.
  EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
}

// The long captions wrap within the design width in every desktop family:
// no option dialog grows wider than the screen, and each caption gets the
// height its lines need.
TEST_F(CompilerOptionsTest, LongCaptionsWrapAndNoOptionDialogIsWiderThanTheScreen) {
  // The desktop font is kept so it can be put back at the end, because QApplication::setFont
  // applies to the whole process and later tests would see the changed font.
  const QFont desktop = QApplication::font();
  const struct Family {
    const char* name;
    bool bold;
  } families[] = {{"DejaVu Sans", false}, {"DejaVu Serif", false}, {"DejaVu Sans Mono", false}, {"DejaVu Sans", true}};
  // Factories, so each dialog is built after its family's font has been set.
  const std::function<QDialog*()> dialogs[] = {[] { return new frmCompilerOptions; },
                                               [] { return new frmApplicationOptions; }};
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  for (const Family& family : families) {
    QFont font = desktop;
    font.setFamily(QString::fromLatin1(family.name));
    font.setBold(family.bold);
    QApplication::setFont(font);
    applyInterfaceFont();
    for (const auto& make : dialogs) {
      std::unique_ptr<QDialog> dialog(make());
      SCOPED_TRACE(testing::Message() << family.name << (family.bold ? " bold " : " ") << dialog->objectName().toStdString());
      // Showing the dialog and processing events lets the layouts run, so the measured geometry is
      // the laid-out one.
      dialog->show();
      QApplication::processEvents();
      EXPECT_LE(dialog->frameGeometry().width(), screen.width());
      // Every check box must end inside the dialog's right edge. A box whose height follows its
      // width must be at least as tall as its wrapped caption needs.
      for (QCheckBox* box : dialog->findChildren<QCheckBox*>()) {
        EXPECT_LE(box->geometry().right(), dialog->rect().right()) << box->objectName().toStdString();
        if (box->hasHeightForWidth())
          EXPECT_GE(box->height(), box->heightForWidth(box->width())) << box->objectName().toStdString();
      }
    }
  }
  QApplication::setFont(desktop);
  applyInterfaceFont();
}

TEST_F(CompilerOptionsTest, NothingStoredShowsAllClearAndExitStoresAnEmptyText) {
  {
    frmCompilerOptions dialog;
    // Nothing stored leaves every box clear, and only the dead-states box can be changed.
    EXPECT_EQ(ticks(dialog), (QList<bool>{false, false, false, false}));
    EXPECT_TRUE(dialog.chkCompilerDeadStates()->isEnabled());
    EXPECT_FALSE(dialog.chkCompilerCodeBlocks()->isEnabled());
    EXPECT_FALSE(dialog.chkCompilerSRGSSupport()->isEnabled());
    EXPECT_FALSE(dialog.chkCompilerSkipGrammarChecks()->isEnabled());
    // Every control that can take focus must carry an accessible name.
    for (QWidget* control : dialog.findChildren<QWidget*>())
      if (control->focusPolicy() != Qt::NoFocus)
        EXPECT_FALSE(control->accessibleName().isEmpty()) << control->objectName().toStdString();
    EXPECT_EQ(stored(kCompilerOptionsValue, 1), QVariant()) << "opening stores nothing";
    dialog.cmdExit()->click();
  }
  // Exit stores an empty keyword text and 0 for skip grammar checks, and it shows no message.
  EXPECT_EQ(stored(kCompilerOptionsValue, 1), QVariant(QString()));
  EXPECT_EQ(stored(kCompilerSkipGrammarChecksValue, 4), QVariant(0));
  EXPECT_EQ(seam_->messages(), QStringList{});
}

TEST_F(CompilerOptionsTest, EveryValueRoundTripsThroughTheSettings) {
  // Mixed case and an unknown word in the stored text still tick every box, the disabled ones
  // included.
  store(kCompilerOptionsValue, 1, "codeblocks DeadStates other SRGSSupport");
  store(kCompilerSkipGrammarChecksValue, 4, 1);
  {
    frmCompilerOptions dialog;
    EXPECT_EQ(ticks(dialog), (QList<bool>{true, true, true, true}));
    dialog.show();
    // Closing the window without Exit still stores the text, rewritten in its fixed form with
    // "other" dropped, and keeps the stored 1.
    dialog.close();
  }
  EXPECT_EQ(stored(kCompilerOptionsValue, 1).toString(), "codeblocks deadstates SRGSSupport ");
  EXPECT_EQ(stored(kCompilerSkipGrammarChecksValue, 4).toInt(), 1);

  {
    frmCompilerOptions dialog;
    // Unticking dead states and leaving with Exit removes only that keyword; a new dialog reads
    // the change back.
    dialog.chkCompilerDeadStates()->click();
    dialog.cmdExit()->click();
  }
  EXPECT_EQ(stored(kCompilerOptionsValue, 1).toString(), "codeblocks SRGSSupport ");
  frmCompilerOptions again;
  EXPECT_EQ(ticks(again), (QList<bool>{true, false, true, true}));
}

// A stored number no box can show gives the box its design state without a
// message; the next step still runs and the design state is stored again.
TEST_F(CompilerOptionsTest, AStoredNumberNoBoxCanShowGivesTheDesignStateAndTheNextStepStillRuns) {
  // 7 matches no check state, so the skip box shows its design state, clear, and Exit stores 0
  // over the 7.
  store(kCompilerSkipGrammarChecksValue, 4, 7);
  store(kCompilerOptionsValue, 1, "deadstates ");
  {
    frmCompilerOptions dialog;
    EXPECT_TRUE(seam_->messages().isEmpty()) << seam_->messages().join("\n").toStdString();
    EXPECT_EQ(ticks(dialog), (QList<bool>{false, true, false, false}));
    dialog.cmdExit()->click();
  }
  EXPECT_EQ(stored(kCompilerSkipGrammarChecksValue, 4).toInt(), 0);
}

TEST_F(CompilerOptionsTest, TheOptionsMenuOpensBothDialogsAndTheCompileReadsWhatTheyStored) {
  // Program variables are reset before the main window is built, so settings from earlier tests do
  // not shape it.
  resetProgramVariables();
  Form1 form;
  // The two items sit between the code templates and the archive options.
  const QStringList order = {"mnuCodeTemplates", "mnuApplicationOptions", "mnuCompilerOptions", "mnuFileArchiveOptions"};
  QStringList items;
  // Only the four named items are kept, in menu order, so other items in the menu do not affect
  // the order check.
  for (QAction* item : form.findChild<QMenu*>("mnuOptions")->actions())
    if (order.contains(item->objectName())) items << item->objectName();
  EXPECT_EQ(items, order);

  // The form script is registered before the item is triggered, so the modal dialog is driven by
  // the script when it opens. A fatal check inside ends only this lambda.
  auto trigger = [&](const char* name, const std::function<void(QWidget*)>& script) {
    QAction* item = form.findChild<QMenu*>("mnuOptions")->findChild<QAction*>(name);
    ASSERT_NE(item, nullptr) << name;
    seam_->answerForm(script);
    item->trigger();
  };

  EXPECT_FALSE(bAutoCompileABNFToGRXML());
  trigger("mnuApplicationOptions", [](QWidget* form) {
    auto* dialog = dynamic_cast<frmApplicationOptions*>(form);
    ASSERT_NE(dialog, nullptr);
    dialog->chkAutoCompileABNFFiles()->click();
    dialog->cmdExit()->click();
  });
  EXPECT_TRUE(bAutoCompileABNFToGRXML());
  // A grey box does not turn the grammar compile on.
  store(kAutoCompileABNFToGRXMLValue, 4, 2);
  EXPECT_FALSE(bAutoCompileABNFToGRXML());

  trigger("mnuCompilerOptions", [](QWidget* form) {
    auto* dialog = dynamic_cast<frmCompilerOptions*>(form);
    ASSERT_NE(dialog, nullptr);
    dialog->chkCompilerDeadStates()->click();
    dialog->cmdExit()->click();
  });
  EXPECT_EQ(seam_->formsShown(), (QStringList{"frmApplicationOptions", "frmCompilerOptions"}));
  // The compile reads the stored keyword text, and the dead-states tick made through the menu is
  // what it finds there.
  EXPECT_TRUE(compilerOptionsAskForDeadStates(
      GetRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, "CompilerOptions", 1, QString()).toString()));
}
