// When a command typed into the shell counts as finished.
#include "remote/RemoteCommand.h"

#include <gtest/gtest.h>

using namespace vxa;

// A root prompt counts only when "]#" ends the text, followed by nothing but spaces. So
// "out\r\n[root@host ~]#   " counts, while a line break, a tab, "$", or "]#" inside a quoted word
// does not. The bare "]#" counts, but "#" or "]" alone does not.
TEST(CommandCompletion, RootPromptAtTheEndOfTheOutput) {
  struct Case { QString text; bool prompt; } cases[] = {
      {"[root@host tui]# ", true},       {"[root@host tui]#", true},          {"out\r\n[root@host ~]#   ", true},
      {"[root@host tui]#\r\n", false},   {"[user@host ~]$ ", false},          {"echo ']#' done", false},
      {"", false},                       {"#", false},                        {"]", false},
      {"]#", true},                      {"[root@h ~]# \t", false},
  };
  for (const auto& c : cases) EXPECT_EQ(endsWithRootPrompt(c.text), c.prompt) << c.text.toStdString();
}

// Output is gathered across add calls after begin, so a prompt cut into "[root@host opt]" and "# "
// still completes on the second piece. Once complete, the result stays true whatever comes next.
TEST(CommandCompletion, PromptSplitOverPiecesCompletes) {
  CommandCompletion completion;
  completion.begin();
  EXPECT_FALSE(completion.add("cd '/opt'\r\n"));
  EXPECT_FALSE(completion.add("[root@host opt]"));
  EXPECT_TRUE(completion.add("# "));
  // Later output does not undo it.
  EXPECT_TRUE(completion.add("more"));
}

// The cut may fall anywhere in the prompt, even between "]" and "#". A prompt with no trailing
// space completes at once.
TEST(CommandCompletion, PromptSplitBetweenTheBlanksCompletes) {
  CommandCompletion completion;
  completion.begin();
  EXPECT_TRUE(completion.add("[root@host opt]#"));
  CommandCompletion second;
  second.begin();
  EXPECT_FALSE(second.add("[root@host opt"));
  EXPECT_FALSE(second.add("]"));
  EXPECT_TRUE(second.add("# "));
}

// begin drops whatever was added before it, so the prompt of the previous command cannot end the
// one just sent. complete reads the state without adding anything.
TEST(CommandCompletion, PromptBeforeTheSendDoesNotCount) {
  CommandCompletion completion;
  completion.add("[root@host ~]# ");
  completion.begin();
  EXPECT_FALSE(completion.complete());
  EXPECT_FALSE(completion.add("sleep 5\r\n"));
  EXPECT_TRUE(completion.add("[root@host ~]# "));
}

// A very long output, and a long run of spaces before the prompt, still leave a prompt split over
// two pieces detectable.
TEST(CommandCompletion, LongOutputKeepsOnlyWhatMatters) {
  CommandCompletion completion;
  completion.begin();
  EXPECT_FALSE(completion.add(QString(100000, 'x') + "\r\n"));
  EXPECT_FALSE(completion.add(QString(5000, ' ')));
  EXPECT_FALSE(completion.add("[root@host ~]"));
  EXPECT_TRUE(completion.add("# "));
}

// Both times are cut to their whole second before subtracting, and the limit is passed only when
// the difference is more than the limit. From .900, 20100 ms lands on 10:00:21.000, giving 21 - 0
// = 21 > 20. 20000 ms gives 20, which is not more. A limit of 0 or below never passes.
TEST(CommandCompletion, TimeLimitCountsWholeSeconds) {
  const QDateTime start = QDateTime::fromString("2024-05-01T10:00:00.900", Qt::ISODateWithMs);
  struct Case { int elapsedMs; int limit; bool passed; } cases[] = {
      {20000, 20, false},  // 20 whole seconds apart: not more than the limit
      {20100, 20, true},   // 10:00:21.000 minus 10:00:00 is 21
      {19000, 20, false},  {100000, 0, false}, {100000, -1, false}, {1100, 1, true}, {1000, 1, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(timeLimitPassed(start, start.addMSecs(c.elapsedMs), c.limit), c.passed)
        << c.elapsedMs << " ms, limit " << c.limit;
  // Shorter seconds are whole ones too: .900 is in the 250 ms second that
  // began at .750, so 300 ms later is one second on, 400 ms two.
  EXPECT_FALSE(timeLimitPassed(start, start.addMSecs(300), 1, 250));
  EXPECT_TRUE(timeLimitPassed(start, start.addMSecs(400), 1, 250));
}
