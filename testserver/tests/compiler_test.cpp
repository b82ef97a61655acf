// The simulated compiler must produce exactly what the IDE reads: compiled
// XML with states, transitions, macros, prompts and phrases, and an error
// file whose lines the IDE's reader splits into file, line and text.
#include "compiler.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;
using namespace sombreline;

namespace {

// The sample sources live in the tui folder under the directory given as VXA_TESTSERVER_SAMPLES.
const std::string kSamples = std::string(VXA_TESTSERVER_SAMPLES) + "/tui";

// A scratch folder for source files, removed after each test.
class Scratch : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the unique name into the buffer in place, so the template must be a
        // mutable string; a null result stops SetUp through ASSERT_NE.
        std::string tmpl = (fs::temp_directory_path() / "sombreline-test.XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
    }
    // Removes everything a test wrote, including marker files and compiler outputs, so cases
    // cannot see each other's files.
    void TearDown() override { fs::remove_all(dir); }

    // Creates parent folders so that names like "sub/a.vxh" work. It writes in binary so "\n"
    // reaches the file unchanged. It returns the full path, which tests pass to compile and
    // compare with the model's file fields.
    std::string write(const std::string& name, const std::string& text) {
        const fs::path path = dir / name;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    fs::path dir;
};

// The IDE's reading of one error-file line, as its error grid does it.
struct ReadBack {
    // listed means the grid shows the line; counted means it counts as an error. Only the
    // $FILE:/$LINE: form sets counted.
    bool listed = false;
    bool counted = false;
    std::string file;
    int line = 0;
    std::string text;
};

// Strips spaces only, not tabs. An all-blank string becomes empty: the first erase clears it, and
// npos + 1 wraps to 0 in the second.
std::string trimmed(std::string s) {
    s.erase(0, s.find_first_not_of(' '));
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

// First form: the file runs from after "$FILE:" to one character before "$LINE:", and the number
// ends at the first blank or ")". For "x $FILE:/a.vxa $LINE:12 Bad" this gives "/a.vxa", 12 and
// "Bad". With no blank after the number, the text is empty.
ReadBack readLikeTheIde(const std::string& l) {
    ReadBack r;
    const auto f = l.find("$FILE:");
    const auto n = l.find("$LINE:");
    if (f != std::string::npos && n != std::string::npos) {
        r.listed = r.counted = true;
        r.file = l.substr(f + 6, n - 1 - (f + 6));
        const auto blank = l.find(' ', n);
        const auto paren = l.find(')', n);
        const auto numberEnd = std::min(blank, paren);
        r.line = std::atoi(l.substr(n + 6, numberEnd - (n + 6)).c_str());
        r.text = blank == std::string::npos ? "" : trimmed(l.substr(blank + 1));
        return r;
    }
    const auto e = l.find("[ERROR]");
    if (e == std::string::npos) return r;
    r.listed = true;
    const auto close = l.find(']');
    r.file = l.substr(1, close - 1);
    const auto open2 = l.find('[', close);
    r.line = std::atoi(l.substr(open2 + 1, l.find(']', open2) - open2 - 1).c_str());
    const auto t = l.find("[ERROR] ");
    r.text = t == std::string::npos ? "" : trimmed(l.substr(t + 8));
    return r;
}

pugi::xml_node stateNamed(const pugi::xml_document& doc, const char* name) {
    pugi::xpath_variable_set vars;
    // Passing the name as the XPath variable $n avoids pasting it into the query, so a name
    // holding a quote needs no escaping.
    vars.set("n", name);
    return doc.select_node(pugi::xpath_query("Script/States/State[@name=$n]", &vars)).node();
}

}  // namespace

// Each message must come back with the same file, line and text after formatting, even with a
// blank or an apostrophe in the path. Only the error comes back counted.
TEST(ErrorFileLines, ReadBackAsTheIdeReadsThem) {
    const struct {
        Message message;
        bool counted;
    } cases[] = {
        {{Severity::Error, "/opt/tui/Main Menu.vxa", 12, "Unknown target state \"X\""}, true},
        {{Severity::Error, "/opt/tui/it's.vxa", 1, "Duplicate state \"A\" (see line 3)"}, true},
        {{Severity::Warning, "/opt/tui/a b.vxa", 91, "State \"S\" can never be reached"}, false},
    };
    for (const auto& c : cases) {
        const ReadBack r = readLikeTheIde(formatMessage(c.message));
        SCOPED_TRACE(formatMessage(c.message));
        EXPECT_TRUE(r.listed);
        EXPECT_EQ(r.counted, c.counted);
        EXPECT_EQ(r.file, c.message.file);
        EXPECT_EQ(r.line, c.message.line);
        EXPECT_EQ(r.text, c.message.text);
    }
}

// The error file is read one line per message, so CR and LF inside a name or text must not reach
// the formatted line.
TEST(ErrorFileLines, LineBreaksInNamesCannotSplitAMessage) {
    const std::string line = formatMessage({Severity::Error, "/opt/a\nb.vxa", 3, "bad\r\nname"});
    EXPECT_EQ(line.find('\n'), std::string::npos);
    EXPECT_EQ(line.find('\r'), std::string::npos);
}

TEST(ErrorFileLines, SummaryIsPassedOverByTheIde) {
    const CompileResult result = compile(kSamples + "/BrokenMenu.vxa", {});
    const std::string text = renderErrorFile(result);
    // Searching back from size() - 2 steps over the final newline, so last holds the whole last
    // line.
    const std::string last = text.substr(text.rfind('\n', text.size() - 2) + 1);
    EXPECT_FALSE(readLikeTheIde(last).listed) << last;
}

TEST(SampleConversation, CompilesToTheModelTheIdeReads) {
    const std::string path = kSamples + "/MainMenu.vxa";
    const CompileResult result = compile(path, {});
    ASSERT_EQ(result.messages.size(), 0u) << renderErrorFile(result);

    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(renderXml(result.model).c_str()));
    const auto script = doc.child("Script");
    EXPECT_STREQ(script.attribute("RootState").value(), "Welcome");
    EXPECT_STREQ(script.attribute("PhraseServer").value(), "MainMenu");
    // The main file and its included header together give 14 states.
    EXPECT_EQ(doc.select_nodes("Script/States/State").size(), 14u);

    const auto welcome = stateNamed(doc, "Welcome");
    EXPECT_STREQ(welcome.attribute("type").value(), "PlayPhrase");
    // The file attribute must equal the path exactly as given to compile.
    EXPECT_STREQ(welcome.attribute("file").value(), path.c_str());
    EXPECT_EQ(welcome.attribute("line").as_int(), 13);
    const auto first = welcome.child("Transitions").first_child();
    EXPECT_STREQ(first.attribute("event").value(), "Default");
    EXPECT_STREQ(first.attribute("state").value(), "CheckCaller");

    EXPECT_STREQ(stateNamed(doc, "MainMenu").attribute("phraseid").value(), "MainMenuOptions");
    // States without a phrase have no phraseid attribute at all, not an empty one.
    EXPECT_TRUE(stateNamed(doc, "Welcome").attribute("phraseid").empty());
    EXPECT_STREQ(stateNamed(doc, "ValidateAccount").attribute("type").value(), "JavaState");
    EXPECT_STREQ(stateNamed(doc, "PlaceOrder").attribute("gosub").value(), "Orders");
    // goto must be present even though it is empty, so presence and value are checked separately.
    EXPECT_TRUE(stateNamed(doc, "PlaceOrder").attribute("goto"));
    EXPECT_STREQ(stateNamed(doc, "PlaceOrder").attribute("goto").value(), "");

    const auto hangup = stateNamed(doc, "Hangup");  // from the included header
    EXPECT_STREQ(hangup.attribute("file").value(), (kSamples + "/MainMenu.vxh").c_str());
    // An empty Transitions element is still written for a state with no transitions.
    EXPECT_TRUE(hangup.child("Transitions"));
    EXPECT_FALSE(hangup.child("Transitions").first_child());

    const auto macro = doc.select_node("Script/Macros/Macro[@name='MENU_TIMEOUT']").node();
    EXPECT_STREQ(macro.text().get(), "5000");
}

TEST(SampleConversation, DeadStatesAreWarningsOnlyWhenAskedFor) {
    CompileOptions options;
    options.deadStates = true;
    const CompileResult result = compile(kSamples + "/MainMenu.vxa", options);
    ASSERT_EQ(result.messages.size(), 1u);
    EXPECT_EQ(result.messages[0].severity, Severity::Warning);
    EXPECT_EQ(result.messages[0].line, 91);
    EXPECT_NE(result.messages[0].text.find("SpringPromotion"), std::string::npos);
}

TEST(SampleConversation, BrokenScriptReportsEachErrorAtItsLine) {
    const CompileResult result = compile(kSamples + "/BrokenMenu.vxa", {});
    const struct {
        int line;
        const char* words;
    } expected[] = {
        {2, "MenuHelpers.vxh"}, {31, "'<end>'"}, {24, "Duplicate state \"Start\""}, {16, "\"Goodby\""}};
    ASSERT_EQ(result.messages.size(), std::size(expected)) << renderErrorFile(result);
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(result.messages[i].severity, Severity::Error);
        EXPECT_EQ(result.messages[i].line, expected[i].line);
        EXPECT_NE(result.messages[i].text.find(expected[i].words), std::string::npos)
            << result.messages[i].text;
    }
}

using ConversationSource = Scratch;

TEST_F(ConversationSource, LineFormsAndTheirErrors) {
    const struct {
        const char* source;
        int errorLine;  // 0: compiles without messages
        const char* words;
    } cases[] = {
        {"A = PlayPhrase {\n  next = Default, NULL\n}\n", 0, ""},
        {"A = PlayPhrase\n{\n  next = Default, B\n}\n// comment\nB = Backend\n{\n}\n", 0, ""},
        {"A = PlayPhrase\n{\n  next = Default, A\n", 1, "not closed"},
        {"A = PlayPhrase\n{\n}\n<end>\n", 4, "'<end>'"},
        {"A = PlayPhrase\n{\n  next = Default\n}\n", 3, "needs an event and a target"},
        {"A = PlayPhrase\n{\n}\nwhat is this\n", 4, "Syntax error"},
        {"[Conversation]\nRootState = Nowhere\nA = Backend\n{\n}\n", 2, "Root state"},
        {"#include \"missing.vxh\"\n", 1, "missing.vxh"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        // Every case rewrites the same t.vxa in the one scratch folder.
        const CompileResult result = compile(write("t.vxa", c.source), {});
        if (c.errorLine == 0) {
            EXPECT_TRUE(result.messages.empty()) << renderErrorFile(result);
            continue;
        }
        ASSERT_FALSE(result.messages.empty());
        EXPECT_EQ(result.messages[0].severity, Severity::Error);
        EXPECT_EQ(result.messages[0].line, c.errorLine);
        EXPECT_NE(result.messages[0].text.find(c.words), std::string::npos)
            << result.messages[0].text;
    }
}

TEST_F(ConversationSource, IncludesAndImportsResolveBesideTheirFileAndEndInCycles) {
    // a.vxh and b.vxh include each other, and the cycle must end without a message. b.vxh names
    // "a.vxh" relative to sub/, its own folder.
    write("sub/a.vxh", "#include \"b.vxh\"\nA = Backend\n{\n  next = Done, B\n}\n");
    write("sub/b.vxh", "#include \"a.vxh\"\nB = Return\n{\n}\n");
    write("other.vxh", "C = Return\n{\n}\n");
    const std::string main = write(
        "main.vxa",
        "[Imports]\nFile = \"other.vxh\" ; shared\n#INCLUDE sub/a.vxh\n"
        "Start = PlayPhrase\n{\n  next = 1, A\n  next = 2, C\n}\n");
    const CompileResult result = compile(main, {});
    ASSERT_TRUE(result.messages.empty()) << renderErrorFile(result);
    // Depth first, the expected order is C from the import, then B from b.vxh (included at the top
    // of a.vxh), then A, then the main file's Start.
    ASSERT_EQ(result.model.states.size(), 4u);
    EXPECT_EQ(result.model.states[0].file, (dir / "other.vxh").string());
    EXPECT_EQ(result.model.states[1].file, (dir / "sub/b.vxh").string());
    EXPECT_EQ(result.model.states[2].file, (dir / "sub/a.vxh").string());
    EXPECT_EQ(result.model.states[3].file, main);
    // Without RootState the main file's first state is where the call starts.
    EXPECT_EQ(result.model.rootState.value, "Start");
}

TEST_F(ConversationSource, RunConversationWithoutADestinationIsOnlyAWarning) {
    const CompileResult result =
        compile(write("t.vxa", "A = RunConversation\n{\n  next = Default, NULL\n}\n"), {});
    ASSERT_EQ(result.messages.size(), 1u);
    EXPECT_EQ(result.messages[0].severity, Severity::Warning);
    EXPECT_EQ(result.errorCount(), 0);
}

using PhraseServerSource = Scratch;

TEST_F(PhraseServerSource, PromptsResolveThroughThePathDirectories) {
    // The folder " Extra" on disk begins with a blank, matching the blank left after ";" in Path.
    // Without that blank its prompt would not be found there.
    write("prompts/ENU/PCM/Greetings/GreetingsENU001.wav", "RIFF");
    write("prompts/ENU/PCM/ Extra/ExtraENU001.wav", "RIFF");
    const std::string ps = write("tui/Demo_ENU.ps",
                                 "[Main]\nPath = Greetings; Extra\n"
                                 "[Macros]\nCOMPANY = Quarnel\n"
                                 "[Prompts]\nHello = GreetingsENU001\nMore = ExtraENU001\n"
                                 "Gone = GreetingsENU009\n"
                                 "[Phrases]\nHello = JavaScript\n  AddPrompt( \"Hello\" );\n<end>\n");
    CompileOptions options;
    // The prompt folder is given with a trailing slash, but the expected wave paths below have a
    // single slash at each join.
    options.promptFolder = (dir / "prompts/ENU/PCM/").string();
    const CompileResult result = compile(ps, options);
    const std::string folder = (dir / "prompts/ENU/PCM").string();

    ASSERT_EQ(result.messages.size(), 1u) << renderErrorFile(result);
    EXPECT_EQ(result.messages[0].severity, Severity::Warning);
    EXPECT_EQ(result.messages[0].line, 8);

    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(renderXml(result.model).c_str()));
    EXPECT_STREQ(doc.child("Script").attribute("Name").value(), ps.c_str());
    auto wave = [&](const char* name) {
        return std::string(doc.select_node((std::string("Script/Prompts/Prompt[@name='") + name + "']").c_str())
                               .node().attribute("wavefile").value());
    };
    EXPECT_EQ(wave("Hello"), folder + "/Greetings/GreetingsENU001.wav");
    EXPECT_EQ(wave("More"), folder + "/ Extra/ExtraENU001.wav");  // blank kept
    EXPECT_EQ(wave("Gone"), folder + "/Greetings/GreetingsENU009.wav");
    const auto phrase = doc.select_node("Script/Phrases/Phrase[@name='Hello']").node();
    EXPECT_STREQ(phrase.attribute("file").value(), ps.c_str());
    EXPECT_EQ(phrase.attribute("line").as_int(), 10);
    EXPECT_STREQ(doc.select_node("Script/Macros/Macro").node().text().get(), "Quarnel");
}

// The cases cover: a phrase with no closing <end>, a repeated phrase name (reported at its second
// line), a phrase type other than JavaScript, whose message quotes the expected form, and prompts
// with no prompt folder set, reported at the [Prompts] line.
TEST_F(PhraseServerSource, BlockAndNameErrors) {
    const struct {
        const char* source;
        int errorLine;
        const char* words;
    } cases[] = {
        {"[Phrases]\nA = JavaScript\n  AddPrompt( \"x\" );\n", 2, "'<end>'"},
        {"[Phrases]\nA = JavaScript\n<end>\nA = JavaScript\n<end>\n", 4, "Duplicate phrase"},
        {"[Phrases]\nA = Prompt\n", 2, "A = JavaScript"},
        {"[Prompts]\nA = AENU001\n", 1, "No prompt folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        const CompileResult result = compile(write("X_ENU.ps", c.source), {});
        ASSERT_FALSE(result.messages.empty());
        EXPECT_EQ(result.messages[0].severity, Severity::Error);
        EXPECT_EQ(result.messages[0].line, c.errorLine);
        EXPECT_NE(result.messages[0].text.find(c.words), std::string::npos)
            << result.messages[0].text;
    }
}

using CompilerProgram = Scratch;

// A marker file named after the source plus ".noxml" or ".noerr" stops that output, and the exit
// status stays 0. Markers from the previous case are removed first because the source is reused.
// Paths are single-quoted for the shell, and "--" ends the options.
TEST_F(CompilerProgram, MarkerFilesLeaveOutResults) {
    const struct {
        const char* marker;
        bool xml;
        bool err;
    } cases[] = {{nullptr, true, true}, {".noxml", false, true}, {".noerr", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.marker ? c.marker : "none");
        const std::string source = write("t.vxa", "A = Backend\n{\n}\n");
        fs::remove(source + ".noxml");
        fs::remove(source + ".noerr");
        if (c.marker) write(std::string("t.vxa") + c.marker, "");
        const fs::path xml = dir / "out.xml", err = dir / "out.err";
        fs::remove(xml);
        fs::remove(err);
        const std::string command = std::string("'") + SOMBRELINE_COMPILE + "' --xml '" + xml.string()
                                    + "' --err '" + err.string() + "' -- '" + source + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
        EXPECT_EQ(fs::exists(xml), c.xml);
        EXPECT_EQ(fs::exists(err), c.err);
    }
}

// An unknown target state is a counted error. The program must exit nonzero and write no XML, but
// it must still write the error file.
TEST_F(CompilerProgram, CountedErrorsLeaveNoXml) {
    const std::string source = write("t.vxa", "A = Backend\n{\n  next = x, Missing\n}\n");
    const fs::path xml = dir / "out.xml", err = dir / "out.err";
    const std::string command = std::string("'") + SOMBRELINE_COMPILE + "' --xml '" + xml.string()
                                + "' --err '" + err.string() + "' '" + source + "'";
    EXPECT_NE(std::system(command.c_str()), 0);
    EXPECT_FALSE(fs::exists(xml));
    EXPECT_TRUE(fs::exists(err));
}
