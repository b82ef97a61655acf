// The grammar compile on the workstation: the converter program built by
// the tree, a local folder standing in for the server. The server itself
// is in grammarcompile_remote_test.cpp.
#include "compile/CompileABNFFile.h"
#include "compile/CompileAllOpenABNFFiles.h"
#include "compile/GrammarConverter.h"
#include "compile/GrammarFiles.h"
#include "compile/GrammarJob.h"
#include "compile/LoadABNFGrammarFiles.h"
#include "compile/grammarwindow.h"
#include "platform/forms.h"
#include "platform/grid.h"
#include "remote/LineEnds.h"
#include "scriptmodel/RelatedFiles.h"
#include "support/localserverfiles.h"
#include "support/scriptedinteraction.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>
#include <cerrno>

namespace vxa {
namespace {

// The leading comment line makes the common file more than its one rule, as real common files are.
const char* kCommon = "// rules every grammar of the folder may use\n$digit = one | two | three;\n";
const char* kMenu = "#ABNF 1.0;\nroot $menu;\npublic $menu = press $digit;\n";
const char* kYes = "#ABNF 1.0;\npublic $yes = yes | sure;\n";
const char* kBroken = "#ABNF 1.0;\npublic $broken = (yes;\n";

// Extensions are compared without regard to case, and the common file is recognised only by its
// full two-extension name, which is not itself an ABNF grammar.
TEST(GrammarFiles, NamesAndResultTexts) {
  EXPECT_TRUE(bIsAbnfGrammar("/g/Menu.ABNF"));
  EXPECT_FALSE(bIsAbnfGrammar("/g/VUICommon.abnf.txt"));
  EXPECT_TRUE(bIsGrxmlGrammar("/g/Menu.GrXml"));
  EXPECT_EQ(strMatchingGrxmlPath("/g/Menu.ABNF"), "/g/Menu.grxml");
  EXPECT_EQ(strAbnfSourcePath("/g/Menu.GRXML"), "/g/Menu.abnf");
  EXPECT_TRUE(bIsCommonGrammarFile("/g/vuicommon.ABNF.txt"));
  EXPECT_FALSE(bIsCommonGrammarFile("/g/VUICommon.abnf"));

  // The text has one clause when only good or only bad is non-zero, the failures first with a
  // double space when both are, and a fixed text when both are zero.
  const struct {
    int good, bad;
    const char* text;
  } results[] = {
      {3, 0, "3 ABNF files compiled"},
      {1, 1, "1 ABNF files failed to compile.  1 ABNF files compiled OK."},
      {12, 2, "2 ABNF files failed to compile.  12 ABNF files compiled OK."},
      {0, 4, "4 ABNF files failed to compile"},
      {0, 0, "No ABNF files compiled"},
  };
  for (const auto& r : results) EXPECT_EQ(strGrammarResultText(r.good, r.bad), r.text) << r.good << "/" << r.bad;
}

// A temporary folder stands in for the server; the uploader copies the file into it and gives the
// copy Unix line ends, as a real upload does.
class GrammarCompileTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Mirror copies and compare references left by an earlier test would otherwise change what the
    // job decides.
    QDir(files_.mirrorRoot()).removeRecursively();
    ASSERT_TRUE(test::installConverter());
    setUpFileListColumns(inherited_);
    setUpFileListColumns(included_);
    window_.uploader = [](const QString& local, const QString& server) {
      // QFile::copy fails when the target exists, so the old server copy is removed first.
      QFile::remove(server);
      if (!QFile::copy(local, server)) return false;
      convertFileDosToUnix(server);
      return true;
    };
    put("Menu.abnf", kMenu);
    put("Menu.grxml", "<grammar/>\n");
    put("Yes.abnf", kYes);
    put("Broken.abnf", kBroken);
    put(kCommonGrammarFileName, kCommon);
  }
  QString srv(const QString& name) const { return server_.path() + "/grammars/" + name; }
  void put(const QString& name, const char* text) { test::writeTextFile(srv(name), QString::fromUtf8(text)); }
  // If the file cannot be opened, readAll returns an empty array, so a missing file reads as
  // empty.
  QByteArray serverBytes(const QString& name) const {
    QFile file(srv(name));
    file.open(QIODevice::ReadOnly);
    return file.readAll();
  }

  // Declared first, so the scripted interaction is built before, and destroyed after, every object
  // that may show a message.
  test::ScopedScriptedInteraction seam_;
  QTemporaryDir server_;
  test::LocalServerFiles files_;
  Grid inherited_, included_;
  RelatedFiles related_{inherited_, included_, files_};
  test::GrammarWindow window_{files_};
  GrammarJob job_{files_, window_, related_};
};

// Menu.grxml brings its source Menu.abnf and the common file; Other.grxml has no Other.abnf beside
// it, so it brings only itself, and the list holds four paths.
TEST_F(GrammarCompileTest, IncludedGrxmlFilesBringTheirSourcesAndTheCommonFile) {
  put("Other.grxml", "<grammar/>\n");
  related_.AddIncludeFile(srv("Menu.grxml"));
  related_.AddIncludeFile(srv("Other.grxml"));
  LoadABNFGrammarFiles(job_);
  QStringList listed;
  // Rows below fixedRows are the listed files; the fixed rows above them are skipped.
  for (int row = included_.fixedRows(); row < included_.rows(); ++row)
    listed << included_.text(row, relatedfiles::kFullPath);
  listed.sort(Qt::CaseInsensitive);
  EXPECT_EQ(listed, (QStringList{srv("Menu.abnf"), srv("Menu.grxml"), srv("Other.grxml"), srv(kCommonGrammarFileName)}));
}

TEST_F(GrammarCompileTest, AnOpenGrammarReplacesItsOpenGrxmlWhichTheSaveUploads) {
  window_.open(srv("Menu.abnf"));
  window_.open(srv("Menu.grxml"));
  window_.open(srv(kCommonGrammarFileName));
  seam_->answerMessage(Answer::OK, "1 ABNF files compiled");
  CompileAllOpenABNFFiles(job_);
  EXPECT_TRUE(seam_->allAnswersUsed());
  EXPECT_EQ(window_.progressLines, QStringList{kCompilingGrammarsText});
  // After a compile without failures, the progress window is hidden again.
  EXPECT_FALSE(window_.progressVisible);
  EXPECT_EQ(window_.saves, 2);

  // The grammar with the common rules appended, on the server with Unix
  // line ends, in the tab as the mirror copies hold text.
  const test::GrammarWindow::Tab& grxml = *window_.tabOf(srv("Menu.grxml"));
  EXPECT_EQ(grxml.reloads, 1);
  EXPECT_FALSE(grxml.modified);
  EXPECT_TRUE(grxml.text.contains("<rule id=\"menu\" scope=\"public\">"));
  // Equal counts mean every '\n' in the tab is preceded by '\r'.
  EXPECT_EQ(grxml.text.count("\r\n"), grxml.text.count('\n'));
  const QByteArray uploaded = serverBytes("Menu.grxml");
  EXPECT_TRUE(uploaded.contains("<rule id=\"digit\" scope=\"private\">\n"));
  EXPECT_FALSE(uploaded.contains('\r'));

  // Nothing changed since: the tab is left as it is.
  seam_->answerMessage(Answer::OK, "1 ABNF files compiled");
  CompileAllOpenABNFFiles(job_);
  // With nothing changed, the second run does not reload the tab, so its count stays at 1.
  EXPECT_EQ(window_.tabOf(srv("Menu.grxml"))->reloads, 1);
}

// Loud.ABNF, with its upper-case extension, still counts as a grammar, which gives 1 failed and 1
// compiled OK.
TEST_F(GrammarCompileTest, AFailedGrammarShowsItsReportAndTheRunGoesOn) {
  put("Loud.ABNF", kYes);
  window_.open(srv("Broken.abnf"));
  window_.open(srv(kCommonGrammarFileName));
  window_.open(srv("Loud.ABNF"));
  // The message and the report name the grammar's server file, not the
  // mirror copy or the converter's work file.
  seam_->answerMessage(Answer::OK, kGrammarErrorText + srv("Broken.abnf"));
  // Silent only for the closing text: the error is shown all the same.
  CompileAllOpenABNFFiles(job_, true);
  EXPECT_TRUE(seam_->allAnswersUsed()) << seam_->messages().join("\n").toStdString();
  ASSERT_EQ(window_.shownReports.size(), 1);
  EXPECT_TRUE(window_.shownReports[0].startsWith("Broken.abnf: line 2, column 22: expected ')'"))
      << window_.shownReports[0].toStdString();
  EXPECT_EQ(window_.shownNames, QStringList{srv("Broken.abnf")});
  EXPECT_EQ(window_.progressLines.last(), "1 ABNF files failed to compile.  1 ABNF files compiled OK.");
  // A failure leaves the progress window showing its result line.
  EXPECT_TRUE(window_.progressVisible);
}

TEST_F(GrammarCompileTest, WithoutTheCommonFileOrItsReferenceNothingIsCompiled) {
  window_.open(srv("Menu.abnf"));
  // Silent, and with no common file open, the run says nothing and writes no progress line.
  CompileAllOpenABNFFiles(job_, true);
  EXPECT_TRUE(seam_->messages().isEmpty());
  EXPECT_TRUE(window_.progressLines.isEmpty());

  seam_->answerMessage(Answer::OK, kGrammarsNotReferencedText);
  CompileAllOpenABNFFiles(job_);

  window_.open(srv(kCommonGrammarFileName));
  // With the common file's compare reference removed, the job has nothing to compare the tab
  // against, and it saves nothing.
  QFile::remove(strCompareReferencePath(files_.strGetLocalPathFromRemotePath(srv(kCommonGrammarFileName))));
  seam_->answerMessage(Answer::OK, kNoCompareReferenceText);
  CompileAllOpenABNFFiles(job_, true);
  EXPECT_EQ(window_.saves, 0);
}

TEST_F(GrammarCompileTest, EachCompileHasItsOwnWorkFolder) {
  // CompileABNFFile works from mirror copies, so each file is first opened locally.
  files_.strOpenRemoteFileLocally(srv("Menu.abnf"), false, true);
  files_.strOpenRemoteFileLocally(srv("Yes.abnf"), false, true);
  files_.strOpenRemoteFileLocally(srv(kCommonGrammarFileName), false, true);
  const GrammarOutput menu = CompileABNFFile(job_, srv("Menu.abnf"), srv(kCommonGrammarFileName), true);
  const GrammarOutput yes = CompileABNFFile(job_, srv("Yes.abnf"), srv(kCommonGrammarFileName), true);
  ASSERT_TRUE(menu && yes);
  EXPECT_NE(QFileInfo(menu.path()).absolutePath(), QFileInfo(yes.path()).absolutePath());
  QFile first(menu.path());
  ASSERT_TRUE(first.open(QIODevice::ReadOnly));
  EXPECT_TRUE(first.readAll().contains("id=\"menu\""));

  // No mirror copy of the grammar: nothing compiled, nothing said.
  EXPECT_FALSE(CompileABNFFile(job_, srv("Missing.abnf"), srv(kCommonGrammarFileName), false));
  EXPECT_TRUE(seam_->messages().isEmpty());
}

TEST_F(GrammarCompileTest, AConverterThatHangsIsEndedAndReported) {
  ASSERT_TRUE(test::installConverterStandIn("#!/bin/sh\nexec sleep 30\n"));
  files_.strOpenRemoteFileLocally(srv("Yes.abnf"), false, true);
  files_.strOpenRemoteFileLocally(srv(kCommonGrammarFileName), false, true);
  job_.converterTimeLimitMs = 300;

  seam_->answerMessage(Answer::OK, kGrammarErrorText + srv("Yes.abnf") + "\r\n" + kConverterEndedText);
  EXPECT_FALSE(CompileABNFFile(job_, srv("Yes.abnf"), srv(kCommonGrammarFileName), false));
}

// A converter that is ended, by its time limit or by the user's stop,
// leaves nothing in the output's folder: not the temporary file it was
// writing, nor an output or report it had put in place. What was there
// before stays. Its process is gone once convert returns.
TEST_F(GrammarCompileTest, AnEndedConverterLeavesNothingBehind) {
  QTemporaryDir marks;
  ASSERT_TRUE(test::installConverterStandIn(("#!/bin/sh\n"
                                             "echo $$ > '" + marks.filePath("pid") + "'\n"
                                             ": > \"$2.part$$\"\n"
                                             "echo partial > \"$2\"\n"
                                             "echo report > \"${2%.*}.err\"\n"
                                             "exec sleep 30\n").toUtf8()));

  const struct {
    const char* how;
    bool stop;
  } cases[] = {{"time limit", false}, {"stop", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    QTemporaryDir work;
    test::writeTextFile(work.filePath("in.abnf"), kYes);
    test::writeTextFile(work.filePath("earlier.txt"), "kept");
    QFile::remove(marks.filePath("pid"));
    // The stop comes from the window's events, which run during the wait.
    int ticks = 0;
    QTimer ticker;
    // At the 20 ms interval, the fifth tick comes after about 100 ms; only the stop case acts on
    // it.
    QObject::connect(&ticker, &QTimer::timeout, [&] {
      if (++ticks == 5 && c.stop) GrammarConverter::requestStop();
    });
    ticker.start(20);
    bool stopped = false;
    try {
      // The stop case gets a 20 s limit, so only the stop can end it; the time-limit case ends
      // after 400 ms, by which about 20 ticks have run.
      EXPECT_EQ(GrammarConverter::convert(work.filePath("in.abnf"), work.filePath("out.grxml"), c.stop ? 20000 : 400),
                GrammarConverter::End::Ended);
    } catch (const GrammarCompileStopped&) {
      stopped = true;
    }
    // The stop flag belongs to GrammarConverter and not to one call, so it is cleared before the
    // next case or test.
    GrammarConverter::clearStop();
    EXPECT_EQ(stopped, c.stop);
    EXPECT_GE(ticks, 5) << "no events ran while the converter did";
    // QDir::Hidden also lists dot files; only the two files written before the run remain.
    EXPECT_EQ(QDir(work.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"earlier.txt", "in.abnf"}));
    QFile pidFile(marks.filePath("pid"));
    ASSERT_TRUE(pidFile.open(QIODevice::ReadOnly));
    const pid_t pid = pid_t(pidFile.readAll().trimmed().toLong());
    ASSERT_GT(pid, 0);
    // Signal 0 only tests whether the process exists; ESRCH means it is gone.
    EXPECT_TRUE(::kill(pid, 0) == -1 && errno == ESRCH) << "the converter still runs";
  }

  // A stop asked for before the converter starts starts none.
  QTemporaryDir work;
  QFile::remove(marks.filePath("pid"));
  // Asked for before convert, the stop makes convert throw at once; the missing pid file shows no
  // converter started.
  GrammarConverter::requestStop();
  EXPECT_THROW(GrammarConverter::convert(work.filePath("in.abnf"), work.filePath("out.grxml"), 20000),
               GrammarCompileStopped);
  GrammarConverter::clearStop();
  EXPECT_FALSE(QFileInfo::exists(marks.filePath("pid")));
}

TEST_F(GrammarCompileTest, AMissingConverterIsAnError) {
  // Without the converter program, the error message comes first and then the failure count.
  QFile::remove(appPath("ABNFCompile/abnf2xml"));
  window_.open(srv("Yes.abnf"));
  window_.open(srv(kCommonGrammarFileName));
  seam_->answerMessage(Answer::OK, "Error 53 (File not found) in procedure CompileOpenABNFFiles of Form Form1");
  seam_->answerMessage(Answer::OK, "1 ABNF files failed to compile");
  CompileAllOpenABNFFiles(job_);
  EXPECT_TRUE(seam_->allAnswersUsed()) << seam_->messages().join("\n").toStdString();
}

}  // namespace
}  // namespace vxa
