// News about the documents reaches every listener with what it is about; a
// listener that fails is reported in the name of the step that told it, and
// nothing it throws leaves the announcement.
#include "editor/Announcement.h"

#include "support/scriptedinteraction.h"

#include <QObject>
#include <gtest/gtest.h>
#include <memory>

using namespace vxa;

namespace {

const ProcedureName kStep{QStringLiteral("LoadUpFile"), QStringLiteral("Form"), QStringLiteral("Form1"),
                          QStringLiteral("(error):")};

}  // namespace

TEST(Announcement, AFailingListenerIsReportedByTheStepAndTheOthersStillHear) {
  Announcement<QString> opened;
  QStringList heard;
  opened.listen(nullptr, [&](const QString& path) { heard << "first " + path; });
  opened.listen(nullptr, [](const QString&) { throw RuntimeError(13, QStringLiteral("Type mismatch")); });
  opened.listen(nullptr, [&](const QString& path) { heard << "third " + path; });
  test::ScopedScriptedInteraction seam;
  seam->answerMessage(Answer::OK, "(error):13 (Type mismatch) in procedure LoadUpFile of Form Form1");

  bool allHeard = true;
  EXPECT_NO_THROW(allHeard = opened.announce(kStep, QStringLiteral("/tui/Main.vxa")));

  EXPECT_FALSE(allHeard);
  EXPECT_EQ(heard, QStringList({"first /tui/Main.vxa", "third /tui/Main.vxa"}));
}

TEST(Announcement, OnlyListenersWhoseOwnerLivesHearAndThoseJoiningHearTheNextNews) {
  Announcement<int> news;
  QList<int> heard;
  auto owner = std::make_unique<QObject>();
  QObject stays;
  news.listen(owner.get(), [&](int n) { heard << -n; });
  news.listen(&stays, [&](int n) {
    heard << n;
    // One who joins while the news is told hears only what comes after.
    if (n == 1) news.listen(&stays, [&](int later) { heard << 100 + later; });
  });
  test::ScopedScriptedInteraction seam;

  EXPECT_TRUE(news.announce(kStep, 1));
  owner.reset();
  EXPECT_TRUE(news.announce(kStep, 2));

  EXPECT_EQ(heard, QList<int>({-1, 1, 2, 102}));
}
