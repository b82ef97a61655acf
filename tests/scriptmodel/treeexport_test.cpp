/*
 * Builds the sample conversation's tree in a known state of unfolding, then exports it through
 * ExportTreeViewToFile. Its file dialog and message boxes are answered by the scripted seam in the
 * order they are queued. The test compares the written file with a stored expected file and
 * exercises each path that writes nothing. strTreeToText gives the same text form without any
 * dialog.
 */
#include "scriptmodel/TreeExport.h"

#include "scriptmodel/CompiledScript.h"
#include "scriptmodel/StateTree.h"
#include "scriptmodel/samplecompiler.h"
#include "support/scriptedinteraction.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vxa {
namespace {

// Its file name, MainMenu.vxa, appears in the export's first line.
const QString kScriptPath = QStringLiteral("/opt/quarnel/sombreline/share/tui/MainMenu.vxa");

QByteArray readBytes(const QString& path) {
  QFile file(path);
  // An unreadable file yields a marker instead of empty bytes, so two missing files never compare
  // equal as empty.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QTreeWidgetItem* childNamed(QTreeWidgetItem* node, const QString& text) {
  for (int i = 0; i < node->childCount(); ++i)
    if (node->child(i)->text(0) == text) return node->child(i);
  // On a miss it records a failure and returns the node itself, so SetUp goes on without a null
  // pointer.
  ADD_FAILURE() << "no child " << text.toStdString();
  return node;
}

// The sample conversation's tree as an author unfolded it: CheckCaller and
// AskAccount open, MainMenu opened and closed again.
class TreeExportTest : public ::testing::Test {
protected:
  // out_ is a member, so the compiled files outlive SetUp. Expanding MainMenu and collapsing it
  // again leaves it unfolded but closed, which the export must show.
  void SetUp() override {
    test::SampleServer sample;
    const QString xml = out_.filePath("c.xml");
    ASSERT_TRUE(test::runSampleCompiler(sample.tui("MainMenu.vxa"), xml, out_.filePath("c.err")));
    ASSERT_TRUE(bLoadCompiledXml(doc_, xml));
    tree_.ConstructNewTree("Welcome");
    QTreeWidgetItem* check = childNamed(tree_.topLevelItem(0), "Default: CheckCaller");
    check->setExpanded(true);
    QTreeWidgetItem* menu = childNamed(check, "Known: MainMenu");
    menu->setExpanded(true);
    menu->setExpanded(false);
    childNamed(check, "Unknown: AskAccount")->setExpanded(true);
  }
  // tabs counts the open tabs, and a count of 1 means only the script tab. The callback records
  // each path the export asks to show.
  TreeExportRequest request(int tabs = 2) {
    return {tree_, tabs, kScriptPath, [this](const QString& path) { shown << path; }};
  }

  test::ScopedScriptedInteraction seam_;
  QTemporaryDir out_;
  CompiledScript doc_;
  StateTree tree_{doc_};
  QStringList shown;
};

TEST_F(TreeExportTest, TheUnfoldedTreeIsWrittenAsTheExpectedText) {
  const QString path = out_.filePath("tree.txt");
  seam_->answerFile(path);
  // Answering Yes to the done message makes the export pass the file's path to the show callback.
  seam_->answerMessage(Answer::Yes, kExportDoneText);
  ExportTreeViewToFile(request());
  EXPECT_EQ(readBytes(path), readBytes(VXA_SOURCE_DIR "/tests/scriptmodel/expected/MainMenu.vxa_TreeOutput_.TXT"));
  EXPECT_EQ(shown, QStringList{path});

  // A tree started from another state is exported from that state, and
  // every export starts at the roots' depth.
  tree_.ConstructNewTree("Goodbye");
  // Each depth adds four spaces. "-" precedes an expanded node and "+" a closed one.
  EXPECT_EQ(strTreeToText(tree_), "    -Goodbye\r\n        +Default: Hangup\r\n");
  // Producing the text leaves the tree unchanged.
  EXPECT_EQ(strTreeToText(tree_), strTreeToText(tree_));
  tree_.clear();
  EXPECT_EQ(strTreeToText(tree_), "");
}

TEST_F(TreeExportTest, NothingIsWrittenWhenRefusedCancelledOrNotCompiled) {
  // Only the script tab: nothing was compiled.
  seam_->answerMessage(Answer::OK, kExportNeedsCompileText);
  // With only the script tab, the export stops at the needs-compile message.
  ExportTreeViewToFile(request(1));

  // Cancelled in the file dialog, a name too short.
  seam_->clear();
  // An empty answer from the file dialog is a cancel, and no message follows it.
  seam_->answerFile(QString());
  ExportTreeViewToFile(request());
  // "/a.t" is refused as too short.
  seam_->answerFile("/a.t");
  seam_->answerMessage(Answer::OK, kExportBadNameText);
  ExportTreeViewToFile(request());

  // An existing file kept on Cancel, replaced on OK.
  const QString path = out_.filePath("old.txt");
  QFile old(path);
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("old");
  old.close();
  seam_->clear();
  seam_->answerFile(path);
  // Cancelling the overwrite question leaves the old content in place.
  seam_->answerMessage(Answer::Cancel, "Overwrite " + path + "?");
  ExportTreeViewToFile(request());
  EXPECT_EQ(readBytes(path), "old");
  seam_->answerFile(path);
  seam_->answerMessage(Answer::OK, "Overwrite " + path + "?");
  // Answering No to the done message keeps the file from being shown.
  seam_->answerMessage(Answer::No, kExportDoneText);
  ExportTreeViewToFile(request());
  EXPECT_TRUE(readBytes(path).startsWith("Export of VXA Studio tree view for: MainMenu.vxa\r\n"));
  // titles() are counted from the last clear, so entry 0 is the overwrite question.
  EXPECT_EQ(seam_->titles().value(0), kExportOverwriteTitle);
  EXPECT_TRUE(shown.isEmpty());
  // Every queued answer was consumed, so each expected dialog did appear.
  EXPECT_TRUE(seam_->allAnswersUsed());
}

}  // namespace
}  // namespace vxa
