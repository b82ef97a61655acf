/*
 * Tests for RelatedFiles, which fills an inherited grid and an included grid with full paths. It
 * finds them by following includes, grammar references and import sections through
 * LocalServerFiles, and it also takes explicitly added files. SetUp sets both grids' columns and
 * names Main.vxa and Main_ENU.ps as the current documents, which no list ever shows. listed()
 * reads the full-path column below each grid's fixed rows. The tests check that include cycles
 * end, that paths resolve against the including file, that paths leaving the mirror are neither
 * fetched nor listed, and that each file lands in exactly one list.
 */
#include "scriptmodel/RelatedFiles.h"

#include "platform/grid.h"
#include "support/localserverfiles.h"
#include "support/scriptedinteraction.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vxa {
namespace {

using test::writeTextFile;

// A server tree in a temporary folder; its paths serve as server paths.
class RelatedFilesTest : public ::testing::Test {
protected:
  void SetUp() override {
    // A fresh mirror means every file the loaders read is fetched again and recorded in
    // server_.fetched.
    QDir(server_.mirrorRoot()).removeRecursively();
    // The column layout must exist before RelatedFiles adds rows to either grid.
    setUpFileListColumns(inherited_);
    setUpFileListColumns(included_);
    // Both current documents are excluded from the lists even when something includes them.
    related_.setCurrentDocuments(srv("conv/Main.vxa"), srv("conv/Main_ENU.ps"));
    writeTextFile(srv("conv/Main.vxa"), "x\n");
    writeTextFile(srv("conv/Main_ENU.ps"), "x\n");
  }
  QString srv(const QString& relative) const { return dir_.path() + "/srv/" + relative; }
  QStringList listed(const Grid& list) const {
    QStringList paths;
    // Starts at fixedRows so that header rows are skipped.
    for (int row = list.fixedRows(); row < list.rows(); ++row) paths << list.text(row, relatedfiles::kFullPath);
    return paths;
  }

  test::ScopedScriptedInteraction seam_;
  QTemporaryDir dir_;
  Grid inherited_, included_;
  test::LocalServerFiles server_;
  // Declared after the grids and server_ it holds, so those are constructed before it.
  RelatedFiles related_{inherited_, included_, server_};
};

TEST_F(RelatedFilesTest, IncludeCyclesEndAndCurrentDocumentsAreNotListed) {
  // The directives mix a quoted and an unquoted name, upper and lower case, and CRLF endings.
  writeTextFile(srv("conv/Main.vxa"), "#include \"b.vxh\"\r\n#INCLUDE a.vxh\r\n");
  // a.vxh includes itself, b.vxh and Main.vxa, while b.vxh includes a.vxh back; loading must still
  // end.
  writeTextFile(srv("conv/a.vxh"), "#include \"a.vxh\"\n#include \"b.vxh\"\n#include \"Main.vxa\"\n");
  writeTextFile(srv("conv/b.vxh"), "#include \"a.vxh\"\n#include \"Main_ENU.ps\"\n");

  related_.LoadIncludeFiles(srv("conv/Main.vxa"));
  // Rows come out as a.vxh then b.vxh, although Main.vxa includes b.vxh first.
  EXPECT_EQ(listed(included_), (QStringList{srv("conv/a.vxh"), srv("conv/b.vxh")}));
  EXPECT_EQ(included_.text(0, relatedfiles::kFileName), QStringLiteral("a.vxh"));
  EXPECT_TRUE(seam_->messages().isEmpty());
}

TEST_F(RelatedFilesTest, IncludesAreRelativeToTheIncludingFileAndNeverPassDotDot) {
  writeTextFile(srv("conv/Main.vxa"), "#include \"sub/x.vxh\"\n#include \"Missing.vxh\"\n");
  // On the server ".." goes through links, here through text: refused.
  writeTextFile(srv("conv/sub/x.vxh"), "#include \"..\\y.vxh\"\n#include \"./z.vxh\"\n");
  writeTextFile(srv("conv/y.vxh"), "nothing\n");
  writeTextFile(srv("conv/sub/z.vxh"), "nothing\n");
  // The same refusal applies to AddInheritedFile, so the inherited list stays empty.
  related_.AddInheritedFile("State", srv("conv/sub/../y.vxh"));

  // A missing include is reported once, by its fetch.
  seam_->answerMessage(Answer::OK, "Error - could not find remote file: " + srv("conv/Missing.vxh"));
  related_.LoadIncludeFiles(srv("conv/Main.vxa"));
  // Only sub/x.vxh is listed; neither of x.vxh's own includes is.
  EXPECT_EQ(listed(included_), (QStringList{srv("conv/sub/x.vxh")}));
  EXPECT_EQ(listed(inherited_), QStringList{});
}

TEST_F(RelatedFilesTest, GrammarReferencesListTheirSources) {
  // Each file: reference carries a suffix, a #rule for one and a ?query for the other, which must
  // be cut off before the path is used.
  writeTextFile(srv("conv/Main.vxa"), QStringLiteral("file:%1#YesRule\nfile:%2?weight=2\n")
                                          .arg(srv("g/yes.gram"), srv("g/no.grxml")));
  writeTextFile(srv("g/yes.gram"), "x\n");
  writeTextFile(srv("g/yes.abnf"), "x\n");
  writeTextFile(srv("g/no.grxml"), "x\n");

  seam_->answerMessage(Answer::OK, "Error - could not find remote file: " + srv("g/yes.grxml"));
  related_.LoadIncludeFiles(srv("conv/Main.vxa"));
  // For yes.gram the listed source is yes.abnf and a missing yes.grxml is reported; the .gram file
  // itself is not listed.
  EXPECT_EQ(listed(included_), (QStringList{srv("g/no.grxml"), srv("g/yes.abnf")}));
}

// Names that climb out of the mirror are neither fetched nor listed, and
// nothing is written outside the mirror.
TEST_F(RelatedFilesTest, PathsLeavingTheMirrorAreRefused) {
  // Forty levels of "../" reach above any temporary folder's root.
  const QString climb = QStringLiteral("../").repeated(40);
  writeTextFile(dir_.path() + "/outside.vxh", "secret\n");
  // The same escape is attempted through an include, a grammar reference and an [Imports] entry.
  writeTextFile(srv("conv/Main.vxa"), "#include \"" + climb + "etc/hostname\"\n"
                                      "file:/../../../etc/hostname\n"
                                      "[Imports]\nFile = \"" + climb + "etc/hostname\"\n");
  related_.LoadIncludeFiles(srv("conv/Main.vxa"));
  related_.LoadScriptImportFiles(srv("conv/Main.vxa"));
  related_.LoadImportFiles(srv("conv/Main.vxa"));
  related_.AddInheritedFile("State", "/../../etc/hostname");
  // A relative path is refused by AddIncludeFile as well.
  related_.AddIncludeFile("relative/path.vxh");

  EXPECT_EQ(listed(included_) + listed(inherited_), QStringList{});
  // The only fetch is of Main.vxa itself; none of the escaping names reach the server.
  EXPECT_EQ(server_.fetched, QStringList{srv("conv/Main.vxa")});
  EXPECT_TRUE(seam_->messages().isEmpty());
}

TEST_F(RelatedFilesTest, AFileIsListedOnceInTheListThatGotItFirst) {
  writeTextFile(srv("conv/Header.vxh"), "#include \"Main.vxa\"\n");
  writeTextFile(srv("conv/Main.vxa"), "#include \"Header.vxh\"\n");
  related_.AddInheritedFile("StateA", srv("conv/Header.vxh"));
  // A second add of the same header, from another state, adds no row.
  related_.AddInheritedFile("StateB", srv("conv/Header.vxh"));
  // Main.vxa is a current document and is never listed.
  related_.AddInheritedFile("Own", srv("conv/Main.vxa"));
  // Header.vxh is reached again through an include but stays only in the inherited list, which got
  // it first.
  related_.LoadIncludeFiles(srv("conv/Main.vxa"));
  // Once the replace has run, the path equals the header's, so this add changes nothing.
  related_.AddIncludeFile(srv("conv/HEADER.vxh").replace("HEADER", "Header"));

  EXPECT_EQ(listed(inherited_), QStringList{srv("conv/Header.vxh")});
  EXPECT_EQ(listed(included_), QStringList{});
  // listedPaths covers both grids and holds the header exactly once.
  EXPECT_EQ(related_.listedPaths(), QStringList{srv("conv/Header.vxh")});
}

TEST_F(RelatedFilesTest, ImportsOfScriptsAndPhraseServers) {
  writeTextFile(srv("conv/Main.vxa"),
                "[Imports]\nFile = \"Shared.vxh\"\nFile=\"Other.vxh\"\nFile = \"Gone.vxh\"\n[Imports]\nFile = \"Late.vxh\"\n");
  // The phrase server adds an unquoted [Template] file with a trailing "; comment", and imports
  // Shared.vxh again.
  writeTextFile(srv("conv/Main_ENU.ps"), "[Template]\nFile = Tmpl.ps ; comment\n[Imports]\nFile = \"Shared.vxh\"\n");
  for (const char* name : {"Shared.vxh", "Other.vxh", "Late.vxh", "Tmpl.ps"}) writeTextFile(srv("conv/") + name, "x\n");
  for (const char* file : {"Main.vxa", "Main_ENU.ps"})
    server_.myCopyFileRemoteToLocal(srv("conv/") + file, server_.strGetLocalPathFromRemotePath(srv("conv/") + file),
                                    true, false);

  related_.LoadScriptImportFiles(srv("conv/Main.vxa"));
  // LoadScriptImportFiles takes only the first section's files; Late.vxh is missing from this
  // list.
  EXPECT_EQ(listed(included_), (QStringList{srv("conv/Other.vxh"), srv("conv/Shared.vxh")}));
  related_.LoadImportFiles(srv("conv/Main.vxa"));
  related_.LoadImportFiles(srv("conv/Main_ENU.ps"));
  // After both LoadImportFiles calls Late.vxh and Tmpl.ps are added, and Shared.vxh still appears
  // once.
  EXPECT_EQ(listed(included_),
            (QStringList{srv("conv/Late.vxh"), srv("conv/Other.vxh"), srv("conv/Shared.vxh"), srv("conv/Tmpl.ps")}));
  // A missing import leaves no row and no message.
  EXPECT_TRUE(seam_->messages().isEmpty());
}

}  // namespace
}  // namespace vxa
