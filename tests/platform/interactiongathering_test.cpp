// A flood of notices in one run becomes one message per kind.
#include "platform/errorstep.h"
#include "platform/interactiongathering.h"
#include "support/scriptedinteraction.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace vxa;

namespace {

const ProcedureName kLoad{"LoadTreeDataFromXML", "Form", "Form1"};

TEST(MessageGathering, AFloodBecomesOneMessagePerKind) {
  test::ScopedScriptedInteraction seam;
  // Answers are scripted in the order the gathered messages are shown; 300 states times 6 reports
  // each gives the 1800 reports of one error kind, and repeated identical texts are counted rather
  // than listed.
  seam->answerMessage(Answer::OK, "1800 messages of this kind:\r\n\r\n"
                                  "Error 94 (Invalid use of Null) in procedure LoadTreeDataFromXML of Form Form1"
                                  "  (1800 times)");
  // These 300 notices differ only in the path they name, so they form one kind and only the first
  // five are listed.
  seam->answerMessage(Answer::OK, "300 messages of this kind, the first 5 of them:\r\n\r\n"
                                  "could not find remote file: /opt/tui/Missing0.vxh\r\n"
                                  "could not find remote file: /opt/tui/Missing1.vxh\r\n"
                                  "could not find remote file: /opt/tui/Missing2.vxh\r\n"
                                  "could not find remote file: /opt/tui/Missing3.vxh\r\n"
                                  "could not find remote file: /opt/tui/Missing4.vxh");
  // Met once: shown as it was.
  seam->answerMessage(Answer::OK, "Error, could not find phrase server for this conversation script.");
  {
    MessageGathering run;
    for (int state = 0; state < 300; ++state) {
      for (int attribute = 0; attribute < 6; ++attribute) reportError(94, "Invalid use of Null", kLoad);
      msgBox(QString("could not find remote file: /opt/tui/Missing%1.vxh").arg(state));
    }
    msgBox("Error, could not find phrase server for this conversation script.");
    // While the gathering is alive nothing reaches the seam; held messages are shown when run
    // leaves scope at the closing brace.
    EXPECT_TRUE(seam->messages().isEmpty());
  }
  // Every scripted answer was used, so exactly the three gathered messages were shown, with the
  // texts expected.
  EXPECT_TRUE(seam->allAnswersUsed());
}

TEST(MessageGathering, AQuestionComesAfterTheNoticesBeforeIt) {
  test::ScopedScriptedInteraction seam;
  seam->answerMessage(Answer::OK, "first notice");
  seam->answerMessage(Answer::Yes, "Replace it?");
  seam->answerMessage(Answer::OK, "after the question");
  {
    MessageGathering run;
    {
      MessageGathering inner;  // joins the running one
      msgBox("first notice");
    }
    // Leaving the inner scope shows nothing yet, because the outer gathering still holds the
    // notice.
    EXPECT_TRUE(seam->messages().isEmpty());
    // A question needs its answer at once, so it is not held; the held notice goes out first.
    EXPECT_EQ(msgBox("Replace it?", Buttons::YesNo), Answer::Yes);
    // The notice held before the question was shown ahead of it.
    EXPECT_EQ(seam->messages(), (QStringList{"first notice", "Replace it?"}));
    // Held again after the question, and shown with the third scripted answer when run ends.
    msgBox("after the question");
  }
  EXPECT_TRUE(seam->allAnswersUsed());
  // The seam is the scripted one again: a notice is shown at once.
  seam->answerMessage(Answer::OK, "outside");
  msgBox("outside");
  EXPECT_TRUE(seam->allAnswersUsed());
}

TEST(MessageGathering, KindsAreTheTextUpToThePathItNames) {
  // The kind is the text before the path it names; a text with no path is its own kind.
  EXPECT_EQ(messageKind("could not find remote file: /opt/a.vxa"), "could not find remote file: ");
  EXPECT_EQ(messageKind("no path here"), "no path here");
  // Grouping uses title as well as kind: the first and third share T1, the second stands alone
  // under T2.
  const QList<MessageRequest> held = {{"a: /x", "T1"}, {"a: /y", "T2"}, {"a: /z", "T1"}};
  const QList<MessageRequest> shown = gatheredMessages(held);
  ASSERT_EQ(shown.size(), 2);  // another title is another kind
  EXPECT_EQ(shown[0].title, "T1");
  // A group keeps the place of its first member and lists members in arrival order; with all
  // members shown, the header has no "first 5" clause.
  EXPECT_EQ(shown[0].text, "2 messages of this kind:\r\n\r\na: /x\r\na: /z");
  EXPECT_EQ(shown[1].text, "a: /y");
}

// A loop over a thousand items that all fail, stopped by the user at the
// end: its notices are one message, shown before the stop goes on its way.
TEST(MessageGathering, AStoppedLoopOfAThousandFailuresShowsOneMessage) {
  test::ScopedScriptedInteraction seam;
  // Only the header is matched here; the five listed lines are covered by the flood test.
  seam->answerMessageThat(Answer::OK, testing::StartsWith("1000 messages of this kind, the first 5 of them:"));
  struct Stopped : DeliberateEnd {};
  EXPECT_THROW(withMessagesGathered([] {
                 for (int item = 0; item < 1000; ++item) msgBox(QString("Grammar /g/%1.abnf failed").arg(item));
                 throw Stopped{};
               }),
               Stopped);
  EXPECT_TRUE(seam->allAnswersUsed());
  // The thousand notices became a single message, shown before Stopped left withMessagesGathered.
  EXPECT_EQ(seam->messages().size(), 1);
}

TEST(BoundedList, ShowsTheFirstItemsEachCutWholeAndCountsTheRest) {
  const QString longName = "/x/" + QString(3000, 'y');
  const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");  // two UTF-16 units
  const QString emoji = QString(159, 'a') + smile + "b";
  // A long item is cut to 160 UTF-16 units: the 3003-unit name leaves 2843 uncounted; in the emoji
  // case the pair starting at unit 160 is kept whole, so 161 units show and 1 is counted.
  const struct {
    const char* name;
    QStringList items;
    int shown;
    QString list;
  } cases[] = {
      {"none", {}, 10, ""},
      {"all fit", {"a", "b"}, 10, "a\r\nb"},
      {"more than shown", {"a", "b", "c"}, 2, "a\r\nb\r\n... and 1 more not shown"},
      {"a long name", {longName}, 10, longName.left(160) + " [2843 more characters not shown]"},
      {"a character never halved", {emoji}, 10, QString(159, 'a') + smile + " [1 more characters not shown]"},
  };
  for (const auto& c : cases) EXPECT_EQ(boundedList(c.items, c.shown), c.list) << c.name;
}

}  // namespace
