#include "phrasetester/CodePanePrompts.h"

#include <gtest/gtest.h>

using namespace vxa::phrasetester;

namespace {

TEST(CodePanePrompts, HoverLooksEachNewWordUpOnce) {
  int lookups = 0;
  const HoverLookups l{.macro = [&](const QString& w) {
                         ++lookups;
                         return w == "COMPANY" ? QString("Quarnel\tTelecom") : QString();
                       },
                       .promptPath = [&](const QString& w) {
                         return w == "Welcome" ? QString("/p/Welcome.wav") : QString();
                       }};
  struct Case {
    const char* word;
    bool changes;
    const char* hint;
  } cases[] = {
      {"COMPANY", true, "QuarnelTelecom"}, {"company", false, ""}, {"  ", false, ""},
      {"Welcome", true, "/p/Welcome.wav"}, {"a/b", false, ""},     {"nothing", true, ""},
  };
  QString last;
  for (const Case& c : cases) {
    QString hint = "unchanged";
    EXPECT_EQ(hoverText(c.word, last, l, &hint), c.changes) << c.word;
    EXPECT_EQ(hint, c.changes ? QString(c.hint) : QString("unchanged")) << c.word;
  }
  EXPECT_EQ(lookups, 3);  // "a/b" and the repeats ask nothing
  EXPECT_EQ(fetchPromptText("x", "", ""), kNoTextForPrompt + "x");
  EXPECT_EQ(fetchPromptText("x", "/p/x.wav", "Hi"), "Path=/p/x.wav\r\nText=Hi");
}

}  // namespace
