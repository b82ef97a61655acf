// The IDE's commands that need the server, chosen from its menus while the
// server is down: each says once that the connection is down, closes no
// tab and calls no file missing, and once the server is back the next
// command works without a restart.
#include "apps/quindlefixture.h"
#include "editor/Editing.h"
#include "editor/EditorTabStrip.h"
#include "mainwindow/Form1.h"
#include "platform/codeeditor.h"
#include "remote/ConnectionDown.h"
#include "remote/ServerShell.h"
#include "shell/LanguageCodes.h"

#include <QAction>
#include <QMenu>
#include <QScopeGuard>
#include <gtest/gtest.h>

using namespace vxa;

namespace {

const QString kScript = test::kTui + "ConnectionDown.vxa";

class ConnectionDownAppTest : public test::OwnScriptAppTest {
protected:
  ConnectionDownAppTest() : OwnScriptAppTest(kScript) {}

  static QAction* languageItem(const QString& code) {
    for (QAction* item : form1().findChild<QMenu*>("mnuPhraseLanguages")->actions())
      if (strLanguageCodeOfTag(item->property("Tag").toString()) == code) return item;
    return nullptr;
  }
  QStringList captions() {
    QStringList all;
    for (int tab = 1; tab <= tabs().tabCount(); ++tab) all << tabs().caption(tab).remove(" *");
    return all;
  }
};

}  // namespace

TEST_F(ConnectionDownAppTest, EachCommandSaysOnceThatTheServerIsDownAndClosesNoTab) {
  startAndOpen(kScript);
  Form1& form = form1();
  const QStringList open = captions();
  ASSERT_GT(open.size(), 2) << "the phrase server and the included files are open";
  // An edit for the saves to carry.
  form.findChild<CodeEditor*>("CodeMaxVXA")->insertAt("// kept\r\n", 0, 0);

  const struct {
    const char* command;
    QAction* item;
  } rows[] = {
      {"Check full conversation syntax", form.findChild<QAction*>("mnuCheckScriptSyntax")},
      {"Save", form.editing().files().mnuSave},
      {"Save All", form.editing().files().mnuSaveAll},
      {"a phrase language (recompiles)", languageItem("DEU")},
  };

  ASSERT_TRUE(test::controlTestServer("stop"));
  auto start = qScopeGuard([] { test::controlTestServer("start"); });
  ASSERT_TRUE(test::waitFor([] { return !serverShell().bSessionActive(); }));
  for (const auto& row : rows) {
    SCOPED_TRACE(row.command);
    ASSERT_NE(row.item, nullptr);
    seam->clear();
    seam->answerMessage(Answer::OK, kConnectionDownText);
    row.item->trigger();
    EXPECT_TRUE(seam->allAnswersUsed());
    EXPECT_EQ(seam->messages(), QStringList{kConnectionDownText}) << "one true message";
    EXPECT_EQ(captions(), open) << "no tab closed";
    EXPECT_TRUE(tabs().caption(1).endsWith(" *")) << "the edit is kept, marked";
  }

  // Back again: the same program checks and saves.
  ASSERT_TRUE(test::controlTestServer("start"));
  seam->clear();
  form.editing().files().mnuSave->trigger();
  EXPECT_EQ(tabs().caption(1), "ConnectionDown.vxa");
  form.findChild<QAction*>("mnuCheckScriptSyntax")->trigger();
  EXPECT_EQ(captions(), open);
  EXPECT_FALSE(seam->messages().contains(kConnectionDownText));
}
