/*
 * Tests for ScriptModel's loaders. LoadTreeDataFromXML turns compiled XML into rows of the state
 * list grid, hands files of states from other files to RelatedFiles, and reports the root state
 * through a callback that starts the tree. The phrase server loaders fill xmlDocPhrase or
 * xmlDocCommonPhrase. The fixture writes XML through compiled(). load() passes the grid, related_,
 * the script path and a lambda that records each tree root. The tests check cell texts, colours,
 * hidden columns, how floods of problems are grouped into messages, and what stays after a failed
 * load.
 */
#include "scriptmodel/ScriptModel.h"

#include "platform/errorstep.h"
#include "platform/grid.h"
#include "scriptmodel/RelatedFiles.h"
#include "scriptmodel/StateList.h"
#include "support/localserverfiles.h"
#include "scriptmodel/samplecompiler.h"
#include "support/scriptedinteraction.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vxa {
namespace {

using namespace statelist;

class ScriptModelTest : public ::testing::Test {
protected:
  void SetUp() override {
    QDir(server_.mirrorRoot()).removeRecursively();
    // Each grid's columns are set up before any load writes rows.
    setUpStateListColumns(gridList_);
    setUpFileListColumns(inherited_);
    setUpFileListColumns(included_);
  }

  // Writes compiled XML into the test's folder and returns its path.
  QString compiled(const QString& xml) {
    // Every call overwrites the same file, so a test may compile several times in a row.
    const QString path = dir_.filePath(QStringLiteral("XMLConvCompile.XML"));
    test::writeTextFile(path, xml);
    return path;
  }
  void load(const QString& xmlPath, const QString& scriptPath) {
    // The lambda records each root the model asks the tree to start from; an empty treeRoots_
    // means no tree was started.
    model_.LoadTreeDataFromXML(xmlPath, {gridList_, related_, scriptPath, [this](const QString& root) {
                                           treeRoots_ << root;
                                         }});
  }
  int rowOf(const QString& state) const {
    // The search starts at row 1, because row 0 holds the column titles.
    for (int row = 1; row < gridList_.rows(); ++row)
      if (gridList_.text(row, kState) == state) return row;
    return -1;
  }
  // A row's colour is read from column 1's foreground.
  QColor colour(int row) const { return gridList_.cellForeColor(row, 1); }
  QStringList rowTexts(int row) const {
    QStringList texts;
    // textMatrix walks every column, hidden ones included, so the FileName column appears in the
    // texts.
    for (int col = 0; col < gridList_.cols(); ++col) texts << gridList_.textMatrix(row, col);
    return texts;
  }
  QStringList listedPaths(const Grid& list) const {
    QStringList paths;
    for (int row = list.fixedRows(); row < list.rows(); ++row) paths << list.text(row, relatedfiles::kFullPath);
    return paths;
  }

  test::ScopedScriptedInteraction seam_;
  QTemporaryDir dir_;
  Grid gridList_, inherited_, included_;
  test::LocalServerFiles server_;
  // Declared after the grids and server_, which it takes by reference.
  RelatedFiles related_{inherited_, included_, server_};
  ScriptModel model_;
  QStringList treeRoots_;
};

TEST_F(ScriptModelTest, SampleConversationFillsTheStateList) {
  test::SampleServer sample;
  const QString xml = dir_.filePath("c.xml");
  // The call only requires the compiler to run to its end; its exit code is not checked.
  ASSERT_TRUE(test::runSampleCompiler(sample.tui("MainMenu.vxa"), xml, dir_.filePath("c.err")));
  load(xml, sample.tui("MainMenu.vxa"));

  // One title row plus the sample's 14 states.
  ASSERT_EQ(gridList_.rows(), 1 + 14);
  // Column 0 has an empty title, yet it repeats the state name in each data row.
  EXPECT_EQ(rowTexts(0), (QStringList{"", "State", "Type", "LineNumber", "GoTo", "Gosub", "phraseID", "FileName"}));
  // Rows in document order: the header's states come first.
  EXPECT_EQ(gridList_.text(1, kState), QStringLiteral("TransferToAgent"));

  const int welcome = rowOf(QStringLiteral("Welcome"));
  // The line cell " 12" carries a leading space; the test with made-up XML below shows how such
  // cells are formed.
  EXPECT_EQ(rowTexts(welcome), (QStringList{"Welcome", "Welcome", "PlayPhrase", " 12", "", "", "Welcome",
                                            sample.tui("MainMenu.vxa")}));
  // The root state gets kRootStateColour and a bold first cell.
  EXPECT_EQ(colour(welcome), kRootStateColour);
  EXPECT_TRUE(gridList_.cellFontBold(welcome, 0));
  EXPECT_EQ(colour(rowOf(QStringLiteral("Goodbye"))), kOtherFileColour);
  // A state in the script's own file gets no foreground colour at all, which is why the colour is
  // invalid.
  EXPECT_FALSE(colour(rowOf(QStringLiteral("CheckCaller"))).isValid());
  EXPECT_EQ(gridList_.text(rowOf(QStringLiteral("MainMenu")), kPhraseID), QStringLiteral("MainMenuOptions"));
  EXPECT_FALSE(gridList_.isColumnHidden(1));
  // Column 1 stays visible while the FileName column is hidden.
  EXPECT_TRUE(gridList_.isColumnHidden(gridList_.colIndex(kFileName)));

  // The header that defines three states is listed once.
  EXPECT_EQ(listedPaths(inherited_), QStringList{sample.tui("MainMenu.vxh")});
  EXPECT_EQ(inherited_.text(0, relatedfiles::kFileName), QStringLiteral("MainMenu.vxh"));
  // The tree is started exactly once, from Welcome.
  EXPECT_EQ(treeRoots_, QStringList{"Welcome"});
  EXPECT_TRUE(seam_->messages().isEmpty()) << seam_->messages().join('\n').toStdString();
}

TEST_F(ScriptModelTest, RowsFollowTheStateAttributes) {
  const QString header = dir_.filePath("srv/h.vxh");
  test::writeTextFile(header, "x\n");
  const QString script = dir_.filePath("srv/a.vxa");
  // A missing line is reported; its cell stays empty and the row stays.
  seam_->answerMessage(Answer::OK, errorMessageText(94, QStringLiteral("Invalid use of Null"),
                                                    {QStringLiteral("LoadTreeDataFromXML"), "Form", "Form1"}));
  load(compiled(QStringLiteral(
           "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Script RootState=\"root\"><States>"
           "<State name=\"Same\" type=\"Backend\" file=\"%1\" line=\"1\" gosub=\"\" goto=\"\" phraseid=\"\"/>"
           "<State name=\"ROOT\" type=\"RunConversation\" file=\"%2\" line=\"\" gosub=\"Sub\" goto=\"Next\"/>"
           "<State name=\"NoLine\" type=\"X\" file=\"%3\" gosub=\"\" goto=\"\"/>"
           "</States></Script>")
                    .arg(script.toUpper(), header, script)),
       script);

  // One title row plus the three states.
  ASSERT_EQ(gridList_.rows(), 4);
  // A file that differs only in letter case is the script's own.
  EXPECT_EQ(rowTexts(1), (QStringList{"Same", "Same", "Backend", " 0", "", "", "Same", script.toUpper()}));
  EXPECT_FALSE(colour(1).isValid());
  // The root state from another file is blue, bold, and its file listed.
  EXPECT_EQ(rowTexts(2), (QStringList{"ROOT", "ROOT", "RunConversation", "-1", "Next", "Sub", "ROOT", header}));
  EXPECT_EQ(colour(2), kRootStateColour);
  // Only the header of the other-file state is listed; the script itself is not.
  EXPECT_EQ(listedPaths(inherited_), QStringList{header});
  // A missing line attribute leaves the cell empty but keeps the row.
  EXPECT_EQ(rowTexts(3), (QStringList{"NoLine", "NoLine", "X", "", "", "", "NoLine", script}));
}

// 300 states without attributes, each in its own missing file: one message
// per kind instead of hundreds of boxes, and every row still listed.
TEST_F(ScriptModelTest, AFloodOfProblemsGivesOneMessagePerKind) {
  QString states;
  // Each state lacks type, line, gosub and goto, and names its own missing file.
  for (int i = 0; i < 300; ++i) states += QStringLiteral("<State name=\"S%1\" file=\"/x/Missing%1.vxh\"/>").arg(i);
  // Worked through: 300 states times 4 absent attributes give 1200 errors, folded into one message
  // with a count.
  seam_->answerMessage(Answer::OK, "1200 messages of this kind:\r\n\r\n" +
                                       errorMessageText(94, QStringLiteral("Invalid use of Null"),
                                                        {QStringLiteral("LoadTreeDataFromXML"), "Form", "Form1"}) +
                                       "  (1200 times)");
  // The 300 missing-file errors come as one message that quotes only the first 5.
  QString missingFiles = QStringLiteral("300 messages of this kind, the first 5 of them:\r\n");
  for (int i = 0; i < 5; ++i) missingFiles += QStringLiteral("\r\nError - could not find remote file: /x/Missing%1.vxh").arg(i);
  seam_->answerMessage(Answer::OK, missingFiles);
  load(compiled("<Script RootState=\"S0\"><States>" + states + "</States></Script>"), QStringLiteral("/x/a.vxa"));
  // Every state still gets its row: 300 plus the title row.
  EXPECT_EQ(gridList_.rows(), 301);
}

TEST_F(ScriptModelTest, FailedLoadsLeaveTheHeadingAndNoTree) {
  // A previous load's rows and lists go.
  seam_->answerMessage(Answer::OK, QStringLiteral("Error - could not find remote file: /x/o.vxa"));
  // This load succeeds with one row and one inherited entry, even though fetching o.vxa fails.
  load(compiled(QStringLiteral("<Script RootState=\"R\"><States><State name=\"R\" type=\"\" file=\"/x/o.vxa\" "
                               "line=\"1\" gosub=\"\" goto=\"\"/></States></Script>")),
       QStringLiteral("/x/a.vxa"));
  ASSERT_EQ(gridList_.rows(), 2);
  ASSERT_EQ(inherited_.rows(), 1);
  // Cleared so the checks below see only what the failed loads did.
  treeRoots_.clear();

  const QString missing = dir_.filePath("missing.xml");
  // A missing XML file is reported with kBadTreeFileText and its path.
  seam_->answerMessage(Answer::OK, kBadTreeFileText + missing);
  load(missing, QStringLiteral("/x/a.vxa"));
  seam_->answerMessage(Answer::OK, kScriptXmlFailedText);
  // A bare Script element is refused with kScriptXmlFailedText.
  load(compiled(QStringLiteral("<Script/>")), QStringLiteral("/x/a.vxa"));
  seam_->answerMessage(Answer::OK, kScriptXmlFailedText);
  // A document that declares latin1 encoding is refused the same way.
  load(compiled(QStringLiteral("<?xml version=\"1.0\" encoding=\"latin1\"?><Script RootState=\"R\"/>")),
       QStringLiteral("/x/a.vxa"));
  // The rows and lists from the first load are gone and only the title row remains.
  EXPECT_EQ(gridList_.rows(), 1);
  EXPECT_EQ(inherited_.rows() + included_.rows(), 0);
  EXPECT_TRUE(treeRoots_.isEmpty());
}

TEST_F(ScriptModelTest, ScriptWithoutStatesStillStartsTheTree) {
  // No rows, yet the root still starts a tree and no message is shown.
  load(compiled(QStringLiteral("<Script RootState=\"Start\"><States/></Script>")), QStringLiteral("/x/a.vxa"));
  EXPECT_EQ(gridList_.rows(), 1);
  EXPECT_EQ(treeRoots_, QStringList{"Start"});
  EXPECT_TRUE(seam_->messages().isEmpty());
}

// A file of comments compiles to a script with neither a root nor a state:
// no tree is started from an empty name, and the caller is told there is no
// conversation. A root or a single state is a conversation.
TEST_F(ScriptModelTest, ScriptWithNeitherRootNorStatesStartsNoTree) {
  struct Case {
    const char* xml;
    bool conversation;
  } cases[] = {
      {"<Script Name=\"/x/a.vxa\" RootState=\"\" PhraseServer=\"\"><States/><Macros/></Script>", false},
      // Without a RootState at all, as a compile of no conversation may give.
      {"<Script Name=\"/x/a.vxa\"><Macros/></Script>", false},
      {"<Script RootState=\"Start\"><States/></Script>", true},
      {"<Script RootState=\"S\"><States><State name=\"S\" type=\"X\" file=\"/x/a.vxa\" line=\"1\" gosub=\"\" "
       "goto=\"\"/></States></Script>",
       true},
  };
  for (const Case& c : cases) {
    // SCOPED_TRACE tags each failure with the XML of its case.
    SCOPED_TRACE(c.xml);
    treeRoots_.clear();
    load(compiled(QString::fromUtf8(c.xml)), QStringLiteral("/x/a.vxa"));
    // A root name or a single state is enough to count as a conversation.
    EXPECT_EQ(model_.bHoldsConversation(), c.conversation);
    EXPECT_EQ(treeRoots_.size(), c.conversation ? 1 : 0);
    EXPECT_TRUE(seam_->messages().isEmpty()) << seam_->messages().join('\n').toStdString();
    // Clearing seam_ keeps one case's messages from failing the next.
    seam_->clear();
  }
}

TEST_F(ScriptModelTest, InheritedPhrasesOfOtherFilesAreListed) {
  const QString phrase = dir_.filePath("srv/P_ENU.ps");
  const QString shared = dir_.filePath("srv/Shared.ps");
  test::writeTextFile(shared, "x\n");
  // The phrase file is made current, so its own phrases are never listed.
  related_.setCurrentDocuments(QStringLiteral("/x/a.vxa"), phrase);

  // A missing XML file lists nothing, and since seam_ must stay empty, it shows no message either.
  model_.LoadInheritedPhraseStates(dir_.filePath("none.xml"), related_, phrase);
  EXPECT_EQ(inherited_.rows(), 0);

  const QString xml = compiled(QStringLiteral("<Script><Phrases>"
                                              "<Phrase name=\"Own\" file=\"%1\" line=\"3\"/>"
                                              "<Phrase name=\"A\" file=\"%2\" line=\"3\"/>"
                                              "<Phrase name=\"B\" file=\"%2\" line=\"9\"/>"
                                              "</Phrases></Script>")
                                   .arg(phrase.toLower(), shared));
  model_.LoadInheritedPhraseStates(xml, related_, phrase);
  // A and B share one file, so it gets one row.
  EXPECT_EQ(listedPaths(inherited_), QStringList{shared});
  // The loaded phrase XML is kept in xmlDocPhrase.
  EXPECT_TRUE(model_.xmlDocPhrase.child("Script"));
  EXPECT_TRUE(seam_->messages().isEmpty());
}

TEST_F(ScriptModelTest, PhraseServerLoadsReplaceOrEmptyTheirDocument) {
  const QString good = compiled(QStringLiteral("<Script><Macros><Macro name=\"M\">v</Macro></Macros></Script>"));
  // With true the data goes to the common document, and xmlDocPhrase stays empty.
  model_.LoadPhraseServerXMLData(good, true);
  EXPECT_TRUE(model_.xmlDocCommonPhrase.child("Script"));
  EXPECT_FALSE(model_.xmlDocPhrase.first_child());

  const QString bad = compiled(QStringLiteral("<Script><Mac"));
  seam_->answerMessage(Answer::OK, kCommonPhraseXmlFailedText);
  // Malformed XML empties the common document besides showing kCommonPhraseXmlFailedText.
  model_.LoadPhraseServerXMLData(bad, true);
  seam_->answerMessage(Answer::OK, kBadPhraseFileText + dir_.filePath("none.xml"));
  // With false the missing file is reported against the phrase document, leaving the common one as
  // the failed parse left it.
  model_.LoadPhraseServerXMLData(dir_.filePath("none.xml"), false);
  EXPECT_FALSE(model_.xmlDocCommonPhrase.first_child());
}

}  // namespace
}  // namespace vxa
