/*
 * Tests the helpers that turn phrase-server text into a script program, and two helpers a phrase
 * run uses. The string helpers run directly on line lists: stripping strings and comments,
 * counting braces, cutting out a function or a phrase body, adding the entry trace and expanding
 * macros. assembleProgram gets ProgramInputs whose callbacks supply editor lines and header text,
 * and the InProcessScriptEngine it fills is then queried for what was added, what was refused and
 * what ran at load. Phrase lookup needs a ScopedScriptedInteraction, because a bad line number
 * shows a message whose answer must be queued before the call.
 */
#include "phrasetester/PhraseProgram.h"
#include "phrasetester/PhraseRun.h"
#include "platform/scriptengine.h"
#include "support/scriptedinteraction.h"

#include <gtest/gtest.h>

using namespace vxa;
using namespace vxa::phrasetester;

namespace {

// Passed where the cutters take a per-line transform, so the expected text is the input lines
// exactly as given.
const auto same = [](const QString& line) { return line; };

// Double-quoted strings and // comments are dropped before braces are counted, but single-quoted
// text is kept. In the second case the { inside 'b{' and the closing } cancel to 0. In the third
// case an unmatched double quote stays in place with the text after it, so its brace counts as 1.
TEST(PhraseProgram, StringsAndCommentsDoNotCount) {
  struct Case {
    const char* line;
    const char* stripped;
    int braces;
  } cases[] = {
      {"if (a) { x = \"}\"; // }", "if (a) { x = ; ", 1},
      {"say(\"a\" + 'b{') }", "say( + 'b{') }", 0},
      {"a \" lone { quote", "a \" lone { quote", 1},
      {"", "", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StripStringsAndComments(c.line), c.stripped) << c.line;
    // The count is taken on the stripped text, as the program cutters do.
    EXPECT_EQ(iCountBraces(StripStringsAndComments(c.line)), c.braces) << c.line;
  }
}

TEST(PhraseProgram, FunctionsAreCutByBraceCount) {
  const QStringList lines = {"[Functions]", "function f() { return 1; }", "{", "  x = \"}\";", "}", "after"};
  // The header line's own braces balance; phase 1 goes on to the next "{".
  EXPECT_EQ(strGetFunctionCode(lines, 0, same),
            "function f() { return 1; }\r\n{\r\n  x = \"}\";\r\n}\r\n");
  // A function that is never closed runs to the last line given. Each line, the last included,
  // ends with CRLF.
  EXPECT_EQ(strGetFunctionCode({"", "function g() {", "  open"}, 0, same), "function g() {\r\n  open\r\n");
}

// The body is wrapped in a function named after the phrase, with braces on lines of their own.
// Only an <end> outside strings and comments ends the body, so the copies inside a string and
// after // stay in it.
TEST(PhraseProgram, PhrasesEndAtEndMarkersOutsideStrings) {
  const QStringList lines = {"[Phrases]", "Welcome = JavaScript", "  AddPrompt(\"<end>\"); // <end>",
                             "  AddPrompt(\"Welcome\");", "<end>", "Other = JavaScript"};
  EXPECT_EQ(strGetPlayPhraseCode(lines, 2, "Welcome", same),
            "function Welcome()\r\n{\r\n  AddPrompt(\"<end>\"); // <end>\r\n  AddPrompt(\"Welcome\");\r\n}");
  // A DumpText call naming the function, followed by a blank line, goes right after the line that
  // holds the opening brace.
  EXPECT_EQ(strAddBreakCode("function W()\r\n{\r\nx\r\n}", "W"),
            "function W()\r\n{\r\nDumpText(\"[ENTERING] W\" );\r\n\r\nx\r\n}");
}

TEST(PhraseProgram, MacrosAreReplacedWhereTheyStandAsWords) {
  const QStringList names = {"COMPANY", "ACCT"};
  // Gives each listed name's value; names not in the list are never looked up.
  const auto value = [](const QString& n) { return n == "COMPANY" ? QString("\"Quarnel\"") : QString("8"); };
  // A name set off by spaces is replaced where it stands.
  EXPECT_EQ(strExpandMacros("  say( COMPANY );", names, value), "  say( \"Quarnel\" );");
  EXPECT_EQ(strExpandMacros("say(COMPANY);", names, value), "say(COMPANY);");  // not a word of its own
  // As these cases show, a name inside quotes is kept, and so is the one after // on the same
  // line. On the next line the name is replaced both before the semicolon and in the comment.
  EXPECT_EQ(strExpandMacros("say(\"COMPANY\") // COMPANY", names, value), "say(\"COMPANY\") // COMPANY");
  EXPECT_EQ(strExpandMacros("x = ACCT; // ACCT", names, value), "x = 8; // 8");
}

// Phrase names enter the lookup as data: a quote in a name cannot change
// what the query selects.
TEST(PhraseProgram, PhraseLookupTakesTheNameAsData) {
  pugi::xml_document doc;
  doc.load_string("<Script><Phrases><Phrase name=\"WELCOME\" file=\"/a.ps\" line=\"4\"/>"
                  "<Phrase name=\"Bad\" file=\"/b.ps\" line=\"x\"/>"
                  "<Phrase name=\"Far\" file=\"/c.ps\" line=\"1e20\"/></Phrases></Script>");
  test::ScopedScriptedInteraction seam;
  int line = 0;
  // The match ignores case, so "welcome" finds WELCOME, and the phrase's line attribute goes into
  // the out-parameter.
  EXPECT_EQ(strFetchPhrasePath(&doc, nullptr, "welcome", &line), "/a.ps");
  EXPECT_EQ(line, 4);
  // A name that holds quotes finds nothing, instead of matching every phrase.
  EXPECT_EQ(strFetchPhrasePath(&doc, nullptr, "x' or '1'='1", &line), "");
  // A line that is not a number, or one too large for an int, shows the no-line message and gives
  // an empty path.
  seam->answerMessage(Answer::OK, kNoLineText);
  EXPECT_EQ(strFetchPhrasePath(&doc, nullptr, "Bad", &line), "");
  seam->answerMessage(Answer::OK, kNoLineText);
  EXPECT_EQ(strFetchPhrasePath(&doc, nullptr, "Far", &line), "");
  // Failed lookups leave the out-parameter as the last good lookup set it.
  EXPECT_EQ(line, 4);
}

TEST(PhraseProgram, AFunctionNamedLikeAPhraseLeavesThePhraseItsCode) {
  pugi::xml_document doc;
  doc.load_string("<Script><Phrases><Phrase name=\"Hello\" file=\"/p.ps\" line=\"2\"/></Phrases></Script>");
  const QStringList phrase = {"[Phrases]", "Hello = JavaScript", "  return 'phrase';", "<end>"};
  const QStringList functions = {"", "function hello() {", "  return 'function';", "}"};
  // In both modes, the function hello differs from the phrase Hello only in case. It is left out
  // with one note, so hello stays undefined and Hello still returns the phrase's own body.
  for (bool debug : {false, true}) {
    ProgramInputs in;
    in.phraseXml = &doc;
    in.debugMode = debug;
    in.states = {{"PlayPhrase", "Hello", "Hello", {}, {}}, {"Function", {}, "hello", "/f.js", "0"}};
    // Returns the phrase file for its own path and the function lines for any other path.
    in.editorLines = [&](const QString& p) -> std::optional<QStringList> { return p == "/p.ps" ? phrase : functions; };
    InProcessScriptEngine engine;
    const ProgramResult result = assembleProgram(engine, in);
    EXPECT_EQ(result.entries, (QList<ProgramEntry>{{"Hello", true}}));
    ASSERT_EQ(result.notes.size(), 1);
    EXPECT_FALSE(engine.eval("typeof hello == 'function'").toBool());
    EXPECT_EQ(engine.run("Hello").toString(), "phrase");
    // Assembly is expected to define the prompt folder and this constant even though no header
    // callback is set.
    EXPECT_EQ(engine.eval("promptDir").toString(), "/opt/quarnel/Sombreline/share/prompts/ENU/PCM/");
    EXPECT_EQ(engine.eval("COPI_TYPE_IH").toInt(), 7);
  }
}

// Each phrase and function is checked on its own before it is added: one
// that is not a single function declaration is noted and none of it runs.
// The main window's check only lists and parses: it evaluates nothing,
// not the server's header either.
TEST(PhraseProgram, CodeThatIsNotOneFunctionIsNotedAndNeverRun) {
  pugi::xml_document doc;
  doc.load_string("<Script><Phrases><Phrase name=\"Good\" file=\"/p.ps\" line=\"2\"/>"
                  "<Phrase name=\"Bad\" file=\"/p.ps\" line=\"5\"/></Phrases></Script>");
  const QStringList phrases = {"[Phrases]", "Good = JavaScript", "  return 'good';", "<end>",
                               "Bad = JavaScript", "  }; ranAtLoad = 1; function Other() {", "<end>"};
  // Each of these closes its function early and adds a top-level assignment to ranAtLoad.
  const QStringList functions = {"", "function Early() {", "}; ranAtLoad = 2; {", "}"};
  for (bool parseOnly : {false, true}) {
    ProgramInputs in;
    in.phraseXml = &doc;
    in.parseOnly = parseOnly;
    in.states = {{"PlayPhrase", "Good", "Good", {}, {}}, {"PlayPhrase", "Bad", "Bad", {}, {}},
                 {"Function", {}, "Early", "/f.js", "0"}};
    in.editorLines = [&](const QString& p) -> std::optional<QStringList> { return p == "/p.ps" ? phrases : functions; };
    bool headerRead = false;
    // Records whether assembly asked for the header at all.
    in.headerText = [&]() -> std::optional<QString> {
      headerRead = true;
      return QString("ranAtLoad = 3;");
    };
    InProcessScriptEngine engine;
    const ProgramResult result = assembleProgram(engine, in);
    EXPECT_EQ(result.entries, (QList<ProgramEntry>{{"Good", true}, {"Bad", true}}));
    // Both modes refuse the same two pieces and note them in state order, Bad first.
    ASSERT_EQ(result.notes.size(), 2) << parseOnly;
    EXPECT_TRUE(result.notes[0].second.startsWith("[ERROR] Bad was not loaded: ")) << result.notes[0].second.toStdString();
    EXPECT_TRUE(result.notes[1].second.startsWith("[ERROR] Early was not loaded: "));
    EXPECT_EQ(result.notes[0].first, 255);
    // Other, declared inside Bad's body, never reaches the engine.
    EXPECT_EQ(engine.eval("typeof Other").toString(), "undefined");
    EXPECT_EQ(headerRead, !parseOnly);
    if (parseOnly) {
      EXPECT_TRUE(engine.procedures().isEmpty());
      EXPECT_EQ(engine.eval("typeof ranAtLoad").toString(), "undefined");
      EXPECT_EQ(engine.eval("typeof promptDir").toString(), "undefined");
    } else {
      EXPECT_EQ(engine.eval("ranAtLoad").toInt(), 3);  // the header's, nothing else
      EXPECT_EQ(engine.run("Good").toString(), "good");
    }
  }
}

// Numbers, and comma lists made only of numbers, become bare arguments. Anything else becomes a
// single quoted argument with its backslashes doubled, so "1,two" and "1,,2" each stay one string.
TEST(PhraseRun, CallStatementsAndWaveNames) {
  struct Case {
    const char* answer;
    const char* statement;
  } cases[] = {
      {"42", "F ( 42 )"},
      {"-2.5", "F ( -2.5 )"},
      {"1, \"x\"", "F ( 1, \"x\" )"},
      {"word", "F ( \"word\" )"},
      {"2,5", "F ( 2,5 )"},  // two numbers: two arguments, in any locale
      {"1, -2.5 ,3e2", "F ( 1, -2.5 ,3e2 )"},
      {"1,two", "F ( \"1,two\" )"},
      {"1,,2", "F ( \"1,,2\" )"},
      {"a\\b", "F ( \"a\\\\b\" )"},
  };
  for (const Case& c : cases) EXPECT_EQ(buildCallStatement("F", c.answer), c.statement) << c.answer;
  // The joined wave's name is built from the time passed in and ends in _tmp.wav.
  EXPECT_EQ(joinedWaveName(QDateTime(QDate(2026, 12, 14), QTime(10, 5, 7))), "2612140707_tmp.wav");
  // False for a relative path and for a file that does not exist.
  EXPECT_FALSE(isWaveFile("relative.wav"));
  EXPECT_FALSE(isWaveFile("/no/such.wav"));
}

}  // namespace
