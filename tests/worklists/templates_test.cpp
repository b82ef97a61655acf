// Code templates: the indentation rule, the editors' submenu in the store's
// order, insertion at the last press, and the manager adding, refusing,
// saving, deleting and handing back a long template whole.
#include "editor/EditorContextMenu.h"
#include "editor/Editing.h"
#include "worklists/WorkLists.h"
#include "platform/codeeditor.h"
#include "shell/DefaultTemplates.h"
#include "shell/RegistryAPI.h"
#include "support/editorpoints.h"
#include "worklists/CodeTemplates.h"
#include "worklists/frmCodeTemplateManagement.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

#include "worklistsfixture.h"

using namespace vxa;

namespace {

// The cases show how a template is indented: only a CRLF pair starts a new line, and each line
// after it gets column spaces in front. In the last case, "a\nb\rc\r\nd" at column 2 indents only
// the "d" that follows the \r\n, so a bare \n or \r is no line break here. A trailing CRLF leaves
// column spaces at the end, and column 0 or a single line comes back unchanged.
TEST(CodeTemplates, EveryLineAfterTheFirstIsIndentedToTheColumn) {
  struct Case { QString text; int column; QString indented; } cases[] = {
      {"a\r\nb\r\nc", 8, "a\r\n        b\r\n        c"},
      {"a\r\n", 3, "a\r\n   "},
      {"one line", 8, "one line"},
      {"a\r\nb", 0, "a\r\nb"},
      {"a\nb\rc\r\nd", 2, "a\nb\rc\r\n  d"},
  };
  // The case text is streamed so that a failure names the input that broke.
  for (const Case& c : cases) EXPECT_EQ(indentTemplate(c.text, c.column), c.indented) << c.text.toStdString();
}

class TemplatesTest : public test::WorkListsTest {
protected:
  CodeTemplateCommands& templates() { return form->workLists().templates(); }
  // Dereferences the submenu pointer directly, so the context menu must already be built when a
  // test asks for it.
  QMenu& submenu() { return *form->editing().contextMenu().menu().popupTemplateList; }
  QStringList captions() {
    QStringList texts;
    // Separators are recorded as "-" so that their position in the list can be compared along with
    // the captions.
    for (QAction* a : submenu().actions()) texts << (a->isSeparator() ? "-" : a->text());
    return texts;
  }
  // Matches the exact action text, which holds the ampersand-escaped caption, and returns nullptr
  // when no item matches, so callers should check before triggering.
  QAction* item(const QString& caption) {
    for (QAction* a : submenu().actions())
      if (a->text() == caption) return a;
    return nullptr;
  }
  // A right press at a character, as the context menu comes up for it.
  void pressAt(int line, int column) {
    // Turns a character position into the pixel point the mouse handler expects.
    const QPoint p = test::pointOfCharacter(script(), line, column);
    form->editing().contextMenu().scriptEditor_MouseDown(2, 0, p.x(), p.y());
    // Hides the popup the press brought up, so it does not stay open while the test goes on; the
    // position of the press is what a later insertion uses.
    form->editing().contextMenu().menu().mnuPopupCodePage->hide();
  }
  frmCodeTemplateManagement& manager() {
    // Triggering the menu command is what shows the manager, and the accessor then returns the
    // form that command opened.
    templates().mnuCodeTemplates()->trigger();
    return *templates().templateManager();
  }
};

TEST_F(TemplatesTest, TheSubmenuListsTheTemplatesInTheStoresOrder) {
  EXPECT_EQ(captions(), (QStringList{"Manage Templates", "-", "JavaState", "PlayPhrase State", "Case Statement",
                                     "PlayPhrase Phrase"}));
  // The Manage Templates entry carries tag "0", and the templates are numbered from "1" in the
  // store's order.
  EXPECT_EQ(submenu().actions().first()->property("Tag").toString(), "0");
  EXPECT_EQ(item("JavaState")->property("Tag").toString(), "1");
  // Removes every stored template, and the menu is then rebuilt explicitly; with no templates
  // left, the separator goes as well.
  for (const QString& name : templateNames()) DeleteRegValue(HKEY_LOCAL_MACHINE, templatesKeyPath(), name);
  templates().ConstructMenuOfCodeTemplates();
  EXPECT_EQ(captions(), QStringList{"Manage Templates"});
}

// Names show in the menu as typed: an ampersand is no mnemonic, a tab or a
// line break does not cut the caption (it shows as a space), and each item
// still inserts its own template.
TEST_F(TemplatesTest, TemplateNamesShowInTheMenuAsTyped) {
  // "&" is doubled so Qt shows it and takes no mnemonic from it. A tab, \n and \r each become one
  // space, so "two\nlines\r\n" shows as "two lines" followed by two spaces.
  struct Case { QString name, caption; } cases[] = {
      {"Save & Load", "Save && Load"},
      {"&Mnemonic&&", "&&Mnemonic&&&&"},
      {"Tab\there", "Tab here"},
      {"two\nlines\r\n", "two lines  "},
      {"\u0645\u0631\u062D\u0628\u0627 \U0001F600", "\u0645\u0631\u062D\u0628\u0627 \U0001F600"},
  };
  for (const Case& c : cases) SetRegValue(HKEY_LOCAL_MACHINE, templatesKeyPath(), c.name, 1, "text of " + c.name);
  templates().ConstructMenuOfCodeTemplates();
  for (const Case& c : cases) {
    QAction* shown = item(c.caption);
    ASSERT_NE(shown, nullptr) << c.caption.toStdString();
    // The script is emptied and pressed at 0,0, and each text is a single line, so the script ends
    // up holding exactly the template with no indentation.
    script().setText("");
    pressAt(0, 0);
    shown->trigger();
    EXPECT_EQ(script().text(), "text of " + c.name) << c.name.toStdString();
  }
  EXPECT_TRUE(seam->messages().isEmpty());
}

TEST_F(TemplatesTest, ManageTemplatesInTheSubmenuOpensTheOneManager) {
  item("Manage Templates")->trigger();
  frmCodeTemplateManagement* shown = templates().templateManager();
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(shown->isVisible());
  // Asking for the manager again hands back the same object, so the submenu entry and the command
  // share one window.
  EXPECT_EQ(&manager(), shown);
  EXPECT_FALSE(script().modified()) << "nothing is inserted";
}

TEST_F(TemplatesTest, ATemplateGoesInAtTheLastPressIndentedToItsColumn) {
  // The press sets the insertion point, while the caret is moved elsewhere. The first template
  // line is spliced in after "li", every later line gets two spaces for column 2, and the rest of
  // the pressed line ("ne 5") follows the last template line.
  pressAt(5, 2);
  script().setCaretPosition(0, 0);  // the caret plays no part
  item("Case Statement")->trigger();
  // Entry 2 of the defaults is "Case Statement", the third template in the submenu's order.
  const QStringList lines = defaultTemplates()[2].second.split("\r\n");
  EXPECT_EQ(script().lineText(5), "li" + lines[0]);
  EXPECT_EQ(script().lineText(6), "  " + lines[1]);
  EXPECT_EQ(script().lineText(5 + lines.size() - 1), "  " + lines.last() + "ne 5");
  EXPECT_TRUE(script().modified());
  EXPECT_TRUE(seam->messages().isEmpty());
}

TEST_F(TemplatesTest, TheManagerAddsRefusesSavesAndDeletes) {
  frmCodeTemplateManagement& m = manager();
  EXPECT_TRUE(m.isVisible());
  EXPECT_TRUE(m.windowFlags() & Qt::WindowStaysOnTopHint);
  // The list opens on the first name in sorted order, and Save stays off until the text is edited.
  EXPECT_EQ(m.listTemplates()->currentItem()->text(), "Case Statement");
  EXPECT_FALSE(m.cmdSave()->isEnabled());

  // A name that differs from an existing one only in case is refused with the queued message.
  seam->answerInput(QString("case statement"));
  seam->answerMessage(Answer::OK, "A code template with that name already exists, please selecta unique name.");
  m.cmdAdd()->click();

  // A name with both slashes, sorted into the middle, is selected and kept
  // whole, and a text of 5,000 characters comes back whole.
  const QString name = "Menu/Sub\\Part";
  seam->answerInput(name);
  m.cmdAdd()->click();
  EXPECT_EQ(m.listTemplates()->currentItem()->text(), name);
  EXPECT_EQ(m.templateEditor()->text(), "");
  // Chosen before it has a text, the template is empty.
  m.cmdExit()->click();
  ASSERT_NE(item(name), nullptr);
  seam->answerMessage(Answer::OK,
                      "There's node code defined for that template.  Use the 'Manage Templates' option to go edit "
                      "your code templates");
  // The new template has no text yet, so choosing it from the submenu brings up the queued
  // message.
  item(name)->trigger();

  frmCodeTemplateManagement& again = manager();
  // The click handler is called directly after setCurrentItem, because setting the current item
  // emits no click.
  again.listTemplates()->setCurrentItem(again.listTemplates()->findItems(name, Qt::MatchExactly).first());
  again.listTemplates_Click();
  QString longText;
  while (longText.size() < 5000) longText += "x = \"" + QString::number(longText.size()) + "\";\r\n";
  longText.truncate(5000);
  again.templateEditor()->setText(longText, true);
  EXPECT_TRUE(again.cmdSave()->isEnabled());
  again.cmdSave()->click();
  EXPECT_FALSE(again.cmdSave()->isEnabled());
  // The saved text is read back under the upper-cased name.
  EXPECT_EQ(templateText(name.toUpper()), longText);
  again.cmdExit()->click();
  // At column 0 indentTemplate leaves the text unchanged, so the script must contain the whole
  // 5,000-character text.
  pressAt(29, 0);
  item(name)->trigger();
  EXPECT_TRUE(script().text().contains(indentTemplate(longText, 0)));

  // Deleting selects the first that remains.
  frmCodeTemplateManagement& third = manager();
  third.listTemplates()->setCurrentRow(1);
  const QString doomed = third.listTemplates()->currentItem()->text();
  seam->answerMessage(Answer::Yes, "Are you sure you want to delete the code template '" + doomed + "'?");
  third.cmdDelete()->click();
  EXPECT_FALSE(templateText(doomed).has_value());
  EXPECT_EQ(third.listTemplates()->currentRow(), 0);
  // Before the delete there were the four defaults plus the added template, so four remain.
  EXPECT_EQ(third.listTemplates()->count(), 4);
  // Every queued input and message answer must have been consumed, so a missing or extra dialog
  // fails the test.
  EXPECT_TRUE(seam->allAnswersUsed());
}

// Each expected size is the window size less a fixed margin: for example, 4000 - 835 = 3165 and
// 8100 - 1135 = 6965. A 1000 by 1000 request is raised to 6375 by 3480 before the same margins are
// taken off (3480 - 835 = 2645).
TEST(TemplateManagerLayout, SizesFollowTheWindowAboveItsMinimum) {
  struct Case { int w, h; TemplateManagerLayout expected; } cases[] = {
      {8100, 4000, {8100, 4000, 3165, 6965, 5200, 2800, 2800}},
      {1000, 1000, {6375, 3480, 2645, 5240, 3475, 2280, 2280}},
  };
  for (const Case& c : cases) {
    const TemplateManagerLayout l = templateManagerLayout(c.w, c.h, 435, 1035);
    EXPECT_EQ(std::tie(l.width, l.height, l.buttonTop, l.exitLeft, l.editorWidth, l.editorHeight, l.listHeight),
              std::tie(c.expected.width, c.expected.height, c.expected.buttonTop, c.expected.exitLeft,
                       c.expected.editorWidth, c.expected.editorHeight, c.expected.listHeight));
  }
}

}  // namespace
