// Where a new prompt's lines go in a phrase-server text: its [Prompts] line
// and its AddPrompt call.
#include "platform/codeeditor.h"
#include "prompts/NewPromptRoad.h"
#include "prompts/PromptsSection.h"

#include <gtest/gtest.h>

using namespace vxa;
using namespace vxa::prompts;

TEST(PromptsSection, TheNewLineGoesUnderTheSectionsLastEntry) {
  const struct {
    const char* what;
    QStringList lines;
    PromptLinePlace expected;
  } cases[] = {
      {"blank lines before the next section stay above it",
       {"[Main]", "Path = A", "[Prompts]", "Hi = AENU001", "", "", "[Phrases]"}, {4, false}},
      {"header in any case, with blanks around it",
       {"  [prompts]  ", "Hi = AENU001", "[Phrases]"}, {2, false}},
      {"an empty section gets its line right under the header", {"[Prompts]", "", "[Phrases]"}, {1, false}},
      {"header on the first line, more text behind it", {"[Prompts] ; names", "Hi = A", "[X]"}, {2, false}},
      {"the last section: after the last line", {"[Main]", "[Prompts]", "Hi = A", ""}, {4, false}},
      {"no header: it is added at the end", {"[Main]", "Path = A"}, {2, true}},
  };
  for (const auto& c : cases) EXPECT_EQ(promptLinePlace(c.lines), c.expected) << c.what;
  EXPECT_EQ(strPromptLine("Hi", "AENU001"), "Hi = AENU001");
}

TEST(PromptsSection, NamesInUseAreThoseOfTheSectionOnly) {
  const QStringList lines{"[Macros]", "Hi = 3", "[Prompts]", "; a note", " Welcome = GreetingsENU001",
                          "Bye=GreetingsENU002", "", "[Phrases]", "Other = JavaScript"};
  EXPECT_EQ(promptsSectionNames(lines), QStringList({"Welcome", "Bye"}));
  EXPECT_TRUE(promptsSectionNames({"[Main]"}).isEmpty());
}

namespace {

QString added(const QString& text, int pressedLine) {
  CodeEditor editor;
  editor.setText(text);
  addNewPromptToEditor(editor, pressedLine, {"Fresh", "Fresh words", "/p/ENU/PCM/Rec/RecENU001.wav", ""});
  return editor.text();
}

}  // namespace

TEST(PromptsSection, ANewPromptGetsItsCallBelowThePressedLineAndItsLineInTheSection) {
  // The call is a whole line of its own below the pressed line; the section
  // line lands after the last entry, above the blank line.
  EXPECT_EQ(added("[Prompts]\r\nHi = A\r\n\r\n[Phrases]\r\nX = JavaScript\r\n    AddPrompt( \"Hi\" );\r\n<end>\r\n", 5),
            "[Prompts]\r\nHi = A\r\nFresh = RecENU001\r\n\r\n[Phrases]\r\nX = JavaScript\r\n    AddPrompt( \"Hi\" );\r\n"
            "AddPrompt(\"Fresh\");\r\n<end>\r\n");
  // Pressed on the last line, which has no line end: the call still gets a
  // line of its own, and the section (the last one) ends the text.
  EXPECT_EQ(added("[Phrases]\nX = JavaScript\n<end>\n[Prompts]\nHi = A", 4),
            "[Phrases]\nX = JavaScript\n<end>\n[Prompts]\nHi = A\nAddPrompt(\"Fresh\");\nFresh = RecENU001");
  // A text without the section gets its header too.
  EXPECT_EQ(added("[Main]\r\nPath = Rec\r\n", 0),
            "[Main]\r\nAddPrompt(\"Fresh\");\r\nPath = Rec\r\n[Prompts]\r\nFresh = RecENU001\r\n");
}
