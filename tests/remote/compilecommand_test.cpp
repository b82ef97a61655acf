// The shell commands that run the compile stub.
#include "platform/errorstep.h"
#include "remote/CompileRun.h"

#include <gtest/gtest.h>

using namespace vxa;

// The options match "deadstates" in any case, even run into another word; "dead states" with a
// space does not match. The path always goes to the stub single-quoted.
TEST(CompileCommand, ScriptCommandCarriesDeadStatesOnlyWhenAskedFor) {
  struct Case { QString options; bool deadstates; } cases[] = {
      {"", false},
      {"deadstates ", true},
      {"codeblocks DEADSTATES SRGSSupport ", true},
      {"codeblocksDeadStates", true},
      {"codeblocks SRGSSupport ", false},
      {"dead states", false},
  };
  for (const auto& c : cases) {
    const QString base = "/opt/quarnel/sombreline/lib/VXAStudioStub '/opt/quarnel/sombreline/share/tui/Main.vxa'";
    EXPECT_EQ(scriptCompileCommand("/opt/quarnel/sombreline/share/tui/Main.vxa", c.options),
              c.deadstates ? base + " deadstates" : base)
        << c.options.toStdString();
  }
}

// Blanks around the language are trimmed, so " ENU " selects prompts/ENU/PCM, passed quoted as the
// second argument.
TEST(CompileCommand, PhraseCommandPassesTheLanguagesPromptFolder) {
  EXPECT_EQ(phraseCompileCommand("/opt/x/Main_ENU.ps", " ENU "),
            "/opt/quarnel/sombreline/lib/VXAStudioStub '/opt/x/Main_ENU.ps' "
            "'/opt/quarnel/sombreline/share/prompts/ENU/PCM'");
}

// Inside single quotes each ' becomes '\'' so that $( ) and ; stay literal. A newline in the path,
// or a tab in the language, throws instead of building a command.
TEST(CompileCommand, PathsAreQuotedAndControlCharactersRefused) {
  EXPECT_EQ(scriptCompileCommand("/a b/it's $(x);.vxa", ""),
            "/opt/quarnel/sombreline/lib/VXAStudioStub '/a b/it'\\''s $(x);.vxa'");
  EXPECT_THROW(scriptCompileCommand("/a\nreboot", ""), RuntimeError);
  EXPECT_THROW(phraseCompileCommand("/a.ps", "EN\tU"), RuntimeError);
}

// The folder command keeps its trailing slash, and the stub is made mode 755.
TEST(CompileCommand, StartUpCommands) {
  EXPECT_EQ(changeToConversationFolderCommand(), "cd '/opt/quarnel/sombreline/share/tui/'");
  EXPECT_EQ(makeStubExecutableCommand(), "chmod 755 '/opt/quarnel/sombreline/lib/VXAStudioStub'");
}
