#include "scriptmodel/CompiledScript.h"
#include "scriptmodel/StateRun.h"
#include "support/localserverfiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sstream>

namespace vxa {
namespace {

// Everything a script holds, as text: the document without its states,
// then each state's kept attributes ("-" for a missing one) and transitions.
std::string dump(const CompiledScript& script) {
  std::ostringstream out;
  script.save(out, "", pugi::format_raw);
  const CompiledStates& states = script.states();
  const auto text = [&](CompiledStates::Text t) {
    return t == CompiledStates::kMissing ? std::string("-") : "'" + std::string(states.utf8(t)) + "'";
  };
  for (qsizetype i = 0; i < states.size(); ++i) {
    const CompiledStates::State& s = states[i];
    out << "\n" << text(s.name) << text(s.type) << text(s.file) << text(s.gosub) << text(s.goTo) << text(s.phraseid)
        << " L" << (s.hasLine ? std::to_string(s.line) : "-") << (s.hasTransitions ? " T" : " -");
    for (const CompiledStates::Transition& t : states.transitionsOf(i)) out << " " << text(t.event) << text(t.state);
  }
  return out.str();
}

// A conversation of `count` states in the compiler's shape.
QString conversation(int count) {
  QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Script Name=\"/s/big.vxa\" "
                               "RootState=\"S0\" PhraseServer=\"Big\">\n  <States>\n");
  for (int i = 0; i < count; ++i)
    xml += QStringLiteral("    <State name=\"S%1\" type=\"PlayPhrase\" file=\"/s/big.vxa\" line=\"%2\" gosub=\"\" "
                          "goto=\"\"%3>\n      <Transitions>\n        <Transition event=\"Default\" state=\"S%4\" />\n"
                          "      </Transitions>\n    </State>\n")
               .arg(i)
               .arg(i * 3 + 1)
               .arg(i % 3 ? QString() : QStringLiteral(" phraseid=\"P%1\"").arg(i))
               .arg((i + 1) % count);
  return xml + QStringLiteral("  </States>\n  <Macros>\n    <Macro name=\"M\">3</Macro>\n  </Macros>\n</Script>\n");
}

const QString kAwkward = QStringLiteral(R"(<?xml version="1.0"?>
<Script RootState="Dup"><!-- <State name="InAComment"/> --><States>
  <State name="Dup" type="Backend" file="/s/a.vxa" line=" 12x"/>
  <State name="Dup" type="X" file="/s/b.vxa" gosub="G" goto="T" phraseid="">
    <Transitions><Transition event="a &gt; b" state="Dup"/><Transition/><Other state="S"/></Transitions>
    <Transitions><Transition event="second" state="Ignored"/></Transitions>
  </State>
  <State type="&#233;t&#233;" line="-4"><Transitions/></State>
  <State name="Tag&gt;s" file='/s/a "b"/>' line="7"><State name="Inner"/></State>
</States><Macros><Macro name="M">1</Macro></Macros></Script>)");

// The load of a file, a part at a time where its shape allows, holds the
// same as the parse of the whole document, for every shape and outcome.
TEST(CompiledScript, ALoadInPartsHoldsWhatTheWholeDocumentHolds) {
  struct Case {
    const char* what;
    QString xml;
    bool loads;
    bool plainShape;
  } cases[] = {
      {"three parts of states", conversation(600), true, true},
      {"exactly two parts", conversation(512), true, true},
      {"duplicates, missing attributes, escapes, nesting", kAwkward, true, true},
      {"a comment among the states",
       QStringLiteral("<Script><States><State name=\"A\"/><!-- x --><State name=\"B\"/></States></Script>"), true,
       false},
      {"text among the states", QStringLiteral("<Script><States><State name=\"A\"/>x<State name=\"B\"/></States></Script>"),
       true, false},
      {"another element among the states",
       QStringLiteral("<Script><States><State name=\"A\"/><Note/><State name=\"B\"/></States></Script>"), true, false},
      {"CDATA before the states",
       QStringLiteral("<Script><Macros><![CDATA[<State name=\"No\"/>]]></Macros><States><State name=\"A\"/></States>"
                      "</Script>"),
       true, false},
      {"no states", QStringLiteral("<Script RootState=\"A\"><Macros/></Script>"), true, false},
      {"a state left open", QStringLiteral("<Script><States><State name=\"A\"><State name=\"B\"/></States></Script>"),
       false, true},
      {"a mismatched end tag in a state",
       QStringLiteral("<Script><States><State name=\"A\"></Stat></States></Script>"), false, true},
      {"a broken rest", QStringLiteral("<Script><States><State name=\"A\"/></States></Scrip>"), false, true},
      {"a misplaced declaration in the rest",
       QStringLiteral("<?xml version=\"1.0\"?><Script><States><State name=\"A\"/></States></Script><?xml version=\"1.0\" "
                      "encoding=\"ISO-8859-1\"?>"),
       false, true},
  };
  QTemporaryDir dir;
  const QString path = dir.filePath("c.xml");
  for (const Case& c : cases) {
    const QByteArray bytes = c.xml.toUtf8();
    EXPECT_EQ(findStateRun(std::string_view(bytes.constData(), size_t(bytes.size())), 256).has_value(), c.plainShape)
        << c.what;
    CompiledScript whole, parts;
    EXPECT_EQ(bParseCompiledXml(whole, c.xml), c.loads) << c.what;
    test::writeTextFile(path, c.xml);
    EXPECT_EQ(bLoadCompiledXml(parts, path), c.loads) << c.what;
    EXPECT_EQ(dump(parts), dump(whole)) << c.what;
  }
}

TEST(CompiledScript, StatesAreReadOnceEachAndFoundByTheirExactName) {
  CompiledScript script;
  ASSERT_TRUE(bParseCompiledXml(script, kAwkward));
  const CompiledStates& states = script.states();
  ASSERT_EQ(states.size(), 4);
  EXPECT_EQ(dump(script).substr(dump(script).find('\n') + 1),
            "'Dup''Backend''/s/a.vxa'--- L12 -\n"
            "'Dup''X''/s/b.vxa''G''T''' L- T 'a > b''Dup' -- -'S'\n"
            "-'\xC3\xA9t\xC3\xA9'---- L-4 T\n"
            "'Tag>s'-'/s/a \"b\"/>'--- L7 -");
  // The state list's document keeps what is not a state.
  EXPECT_STREQ(script.child("Script").attribute("RootState").value(), "Dup");
  EXPECT_STREQ(script.child("Script").child("Macros").child("Macro").text().get(), "1");
  EXPECT_FALSE(script.child("Script").child("States").first_child());

  // The first of a name; its transitions from the first of the name with any.
  EXPECT_EQ(states.find(u"Dup"), 0);
  EXPECT_EQ(states.findWithTransitions(u"Dup"), 1);
  EXPECT_EQ(states.find(u"dup"), -1);
  EXPECT_EQ(states.find(u"Tag>s"), 3);
  EXPECT_EQ(states.find(u"Inner"), -1);  // not one of the walk's states
  // A state without a name answers to the empty name, as its attribute reads.
  EXPECT_EQ(states.find(u""), 2);
  EXPECT_EQ(states.findWithTransitions(u""), 2);
  // Repeated texts are held once.
  EXPECT_EQ(states[0].name, states[1].name);
  EXPECT_EQ(states.transitionsOf(1)[0].state, states[0].name);

  script.reset();
  EXPECT_TRUE(script.states().isEmpty());
  EXPECT_EQ(script.states().find(u"Dup"), -1);
  EXPECT_FALSE(script.first_child());
}

// The scan stops at the states' parent's end tag and cuts after every few
// states; the last part takes the rest of the run.
TEST(StateRun, PartsEndAfterEveryFewStates) {
  const std::string text = "<?xml version=\"1.0\"?><S a='<State'><Statesque/><States>"
                           "<State a=\"/>\"/> <State><State/></State>\n<State/><State></State> </States></S>";
  const auto run = findStateRun(text, 2);
  ASSERT_TRUE(run);
  EXPECT_EQ(run->begin, text.find("<State a="));
  EXPECT_EQ(run->end, text.find("</States>"));
  EXPECT_EQ(run->states, 4u);
  EXPECT_EQ(run->cuts, (std::vector<size_t>{text.find("\n<State/>"), run->end}));
  EXPECT_EQ(findStateRun(text, 3)->cuts, (std::vector<size_t>{text.find("<State></State>"), run->end}));
  EXPECT_EQ(findStateRun(text, 4)->cuts, (std::vector<size_t>{run->end}));
}

}  // namespace
}  // namespace vxa
