// Opening a .vxa that is no conversation against the test server, as the
// search window's "Load File" opens it: the file opens as text to be edited,
// and the user is told once that it holds no conversation, with no error
// numbers and no cascade of missing states and phrase servers. A file the
// compiler finds fault with lists its errors, as any script does.
#include "apps/quindlefixture.h"
#include "editor/Editing.h"
#include "editor/EditorTabStrip.h"
#include "filehistory/FileHistoryCommands.h"
#include "mainwindow/Form1.h"
#include "platform/codeeditor.h"
#include "platform/grid.h"
#include "shell/ProgramVariables.h"

#include <QAction>
#include <gtest/gtest.h>

using namespace vxa;

namespace {

QString noConversationText(const QString& path) {
  return path + " holds no conversation states. It is open as text; it has no state list, tree or phrase server.";
}

class NotAConversationTest : public test::QuindleAppTest {
protected:
  void TearDown() override {
    if (!IsSkipped())
      for (const QString& path : written) test::removeServerFile(path);
    QuindleAppTest::TearDown();
  }
  QString serverFile(const QString& name, const QByteArray& bytes) {
    const QString path = test::kTui + name;
    EXPECT_TRUE(test::writeServerFile(path, bytes));
    written << path;
    return path;
  }
  QStringList written;
};

}  // namespace

// Each file opens in tab 1 with its text, whatever the compile makes of it.
// A file of comments is told once; plain text, an unterminated state and
// binary bytes fail the compile and list its errors without a box; an
// empty file is not compiled.
TEST_F(NotAConversationTest, EachOpensAsTextAndIsToldAtMostOnce) {
  startAndOpen(test::kTui + "MainMenu.vxa");
  // NULs inside: its length is the literal's, not up to the first NUL.
  static const char binary[] = "\x7f" "ELF\x02\x01\x01\0\0\0\xff\xfe\x00\x01[\x80]\n\x01\x02";
  struct Case {
    const char* name;
    QByteArray bytes;
    bool told;            // the one message that there is no conversation
    bool errorsListed;    // the compile's errors fill the error grid
  } cases[] = {
      {"NcComments.vxa", "// only a comment\n; and another\n", true, false},
      {"NcPlain.vxa", "hello there\nsecond line of text\n", false, true},
      {"NcEmpty.vxa", "", false, false},
      {"NcUnterminated.vxa", "Start = PlayPhrase\n{\n  Default: NULL\n", false, true},
      {"NcBinary.vxa", QByteArray(binary, sizeof binary - 1), false, true},
      {"NcBlankLines.vxa", "\n\n   \n\t\n  // x\n", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = serverFile(c.name, c.bytes);
    if (c.told) seam->answerMessage(Answer::OK, noConversationText(path));
    // What "Load File In VXA Studio" asks of its host.
    EXPECT_TRUE(form1().fileHistory().openRemoteFile(path));
    EXPECT_TRUE(seam->allAnswersUsed());
    EXPECT_EQ(programVariables().strCurrentScriptPath, path);
    EXPECT_EQ(tabs().caption(1), QString::fromUtf8(c.name));
    EXPECT_EQ(programVariables().iErrorCount > 0, c.errorsListed);
    if (!c.bytes.contains('\0'))
      EXPECT_EQ(form1().findChild<CodeEditor*>("CodeMaxVXA")->text(), QString::fromUtf8(c.bytes).replace("\n", "\r\n"));
    if (c.bytes.size() > 10)
      EXPECT_FALSE(form1().findChild<QAction*>("mnuShowNavigationTree")->isEnabled()) << "no tree to show";
    seam->clear();
  }
  // A conversation after them opens as ever, without a word.
  EXPECT_TRUE(form1().fileHistory().openRemoteFile(test::kTui + "MainMenu.vxa"));
  EXPECT_TRUE(seam->messages().isEmpty()) << seam->messages().join('\n').toStdString();
  EXPECT_TRUE(form1().findChild<QAction*>("mnuShowNavigationTree")->isEnabled());
  EXPECT_GT(form1().findChild<Grid*>("gridList")->rows(), 1);
}
