// The parse every JavaScript check goes through: errors at the piece's own
// lines, the one-function rule on the syntax tree, and what the engine
// cannot compile refused before it sees it.
#include "platform/codeeditor.h"
#include "platform/javascriptsyntax.h"
#include "platform/scriptengine.h"

#include <gtest/gtest.h>

using namespace vxa;

namespace {

QString nestedRegExp(int depth, const QString& quantifier = "") {
  return "/" + QString("(").repeated(depth) + "a" + QString(")" + quantifier).repeated(depth) + "/";
}

TEST(JavaScriptSyntax, ErrorsAndRefusalsNameTheLineInThePiecesNumbering) {
  struct Case {
    QString code;
    QString description;  // "" when the code is accepted
    int line;
    QString source;
  } cases[] = {
      {"var n = 1;\n  if ( n > 0 {\n  n++;\n}", "", 11, "  if ( n > 0 {"},  // the parser's own wording
      {"var ok = " + nestedRegExp(kMaxRegExpNesting, "+") + ";", "", 0, ""},
      {"\nvar r = " + nestedRegExp(kMaxRegExpNesting + 1, "+") + ";", kRegExpTooDeepText, 11, ""},
      // The shortest patterns whose match was measured to hang or smash the
      // stack: 100 nested capturing (…)+ groups, 147 repeated groups.
      {"var r = " + nestedRegExp(100, "+") + ";", kRegExpTooDeepText, 10, ""},
      {"var r = /" + QString("(a*)*").repeated(147) + "c/;", kRegExpTooManyRepeatsText, 10, ""},
      {"var r = /[(((]\\(\\(/;\nvar s = /(a)(b)(c)/;", "", 0, ""},  // classes and escapes open no group
      // Repeated groups side by side: a match recurses through every one.
      {"var ok = /" + QString("(a|b)*").repeated(kMaxRegExpQuantifiedGroups) + "(c)(d)/;", "", 0, ""},
      {"\nvar r = /" + QString("(a|b){1,2}").repeated(kMaxRegExpQuantifiedGroups + 1) + "/;",
       kRegExpTooManyRepeatsText, 11, ""},
      {"var a = 1;\r\nvar r = " + nestedRegExp(kMaxRegExpNesting + 1) + ";\r\n", kRegExpTooDeepText, 11,
       "var r = " + nestedRegExp(kMaxRegExpNesting + 1) + ";"},
      {"\n\nvar x = " + QString("(").repeated(60000) + "1" + QString(")").repeated(60000) + ";", kTooDeepText, 12,
       ""},
  };
  for (const Case& c : cases) {
    const JavaScriptSyntax syntax = checkProgram(c.code, 10);
    const std::string what = c.code.left(40).toStdString();
    if (c.line == 0) {
      EXPECT_FALSE(syntax.error) << what << " " << syntax.error->description.toStdString();
      continue;
    }
    ASSERT_TRUE(syntax.error) << what;
    EXPECT_EQ(syntax.error->number, kScriptErrorSyntax) << what;
    if (!c.description.isEmpty()) EXPECT_EQ(syntax.error->description, c.description) << what;
    EXPECT_EQ(syntax.error->line, c.line) << what;
    if (!c.source.isEmpty()) EXPECT_EQ(syntax.error->source, c.source) << what;
  }
}

// The check reaches into template substitutions, nested and tagged
// templates alike, and bounds how many one template holds; lines are the
// editor's, where U+2028 and U+2029 end no line but LF, CR and CR LF do.
// Each case is a phrase, read as the tester loads one and as a program.
TEST(JavaScriptSyntax, TemplatesAndLineEndsHideNothing) {
  const QString deep = nestedRegExp(60000);
  const auto substitutions = [](int count) { return QString("${1}x").repeated(count); };
  struct Case {
    const char* what;
    QString body;         // the phrase's body, from its second line on
    QString description;  // "" when the phrase is accepted
    int line;             // counting the declaration's line as 10
  } cases[] = {
      {"deep pattern in a substitution", "  var s = `${" + deep + "}`;", kRegExpTooDeepText, 11},
      {"a substitution's later line", "  var s = `a${1}b${\n  2}c${\n" + deep + "}`;", kRegExpTooDeepText, 13},
      {"nested templates", "  var s = `a${ `b${ `c${" + nestedRegExp(kMaxRegExpNesting + 1) + "}` }` }`;",
       kRegExpTooDeepText, 11},
      {"tagged template", "  return tag`x${\n  /" + QString("(a|b)*").repeated(kMaxRegExpQuantifiedGroups + 1) + "/}`;",
       kRegExpTooManyRepeatsText, 12},
      {"deep expression in a substitution",
       "  var s = `${" + QString("(").repeated(60000) + "1" + QString(")").repeated(60000) + "}`;", kTooDeepText, 11},
      {"template at the bound", "  var s = `" + substitutions(kMaxTemplateSubstitutions) + "`;", "", 0},
      {"template past the bound", "  var s = 1;\n  s = `" + substitutions(kMaxTemplateSubstitutions + 1) + "`;",
       kTemplateTooLongText, 12},
      {"the code generator's crash", "  var s = `" + substitutions(40000) + "`;", kTemplateTooLongText, 11},
      {"nested templates add up",
       "  var s = `" + substitutions(kMaxTemplateSubstitutions / 2) + "${ `" +
           substitutions(kMaxTemplateSubstitutions / 2) + "` }`;",
       kTemplateTooLongText, 11},
      {"U+2028 and U+2029 in a block comment", "  /* one\u2028two\u2029three */\n  if ( n > 0 {\n  }",
       "", 12},
      {"U+2028 ending a line comment", "  // one\u2028 two;\n  var r = " + deep + ";", kRegExpTooDeepText, 12},
      {"CR alone ends a line", "  var a = 1;\r  var r = " + deep + ";", kRegExpTooDeepText, 12},
  };
  for (const Case& c : cases) {
    const QString phrase = "function Phrase() {\n" + c.body + "\n}";
    for (const JavaScriptSyntax& syntax : {checkFunctionDeclaration(phrase, 10), checkProgram(phrase, 10)}) {
      if (c.line == 0) {
        EXPECT_FALSE(syntax.error) << c.what << ": " << syntax.error->description.toStdString();
        continue;
      }
      if (!syntax.error) {
        ADD_FAILURE() << c.what << ": accepted";
        continue;
      }
      EXPECT_EQ(syntax.error->number, kScriptErrorSyntax) << c.what;
      if (!c.description.isEmpty()) EXPECT_EQ(syntax.error->description, c.description) << c.what;
      EXPECT_EQ(syntax.error->line, c.line) << c.what;
      // The line named is the one the editor shows there.
      CodeEditor editor;
      editor.setText(phrase);
      QString shown = editor.text(c.line - 10);
      while (shown.endsWith(u'\n') || shown.endsWith(u'\r')) shown.chop(1);
      EXPECT_EQ(syntax.error->source, shown) << c.what;
    }
  }
}

// A block's code is a function's body: it may return, and braces that close
// the body early are an error at their line, whatever follows them.
TEST(JavaScriptSyntax, ABodyMayReturnButNotCloseEarly) {
  EXPECT_TRUE(checkProgram("return 1;").error);  // as the engine reads a program
  EXPECT_FALSE(checkFunctionBody("if (a) {\n  return 1; // }\n}").error);
  const auto early = checkFunctionBody("a = 1;\n}); ranIt = 1; (function(){", 4).error;
  ASSERT_TRUE(early);
  EXPECT_EQ(early->line, 5);
  EXPECT_EQ(early->source, "}); ranIt = 1; (function(){");
  const auto deep = checkFunctionBody("\nreturn " + nestedRegExp(kMaxRegExpNesting + 1) + ";").error;
  ASSERT_TRUE(deep);
  EXPECT_EQ(deep->line, 2);
}

// Decided on the tree: strings, comments and regular expressions holding
// braces change nothing; anything beside the one declaration is refused at
// its line.
TEST(JavaScriptSyntax, OneFunctionIsExactlyOnePlainDeclaration) {
  struct Case {
    const char* code;
    int refusedAt;  // 0: accepted
  } cases[] = {
      {"//**Phrase code**\r\nfunction A(x, y)\r\n{\r\n  return \"}\" + /}/.source; // }\r\n}\r\n/* } */", 0},
      {"function A() {\n};", 0},
      {"function A() {\n}\nfunction Function(a, b) { }", 3},
      {"function A() {\n  }; ran = 1; function B() {\n}", 2},
      {"function A(a = (ran = 1)) {\n}", 1},
      {"function A([a]) {\n}", 1},
      {"function* A() {\n}", 1},
      {"ran = 1;\nfunction A() {\n}", 1},
      {"// nothing", 0},
  };
  for (const Case& c : cases) {
    const JavaScriptSyntax syntax = checkFunctionDeclaration(c.code);
    if (c.refusedAt == 0 && QString(c.code).contains("function")) {
      EXPECT_FALSE(syntax.error) << c.code;
      ASSERT_EQ(syntax.functions.size(), 1) << c.code;
      EXPECT_EQ(syntax.functions[0].name, "A");
      EXPECT_TRUE(syntax.functions[0].source.startsWith("function A(")) << c.code;
      EXPECT_TRUE(syntax.functions[0].source.endsWith("}")) << c.code;
      continue;
    }
    ASSERT_TRUE(syntax.error) << c.code;
    EXPECT_EQ(syntax.error->description, kNotOneFunctionText) << c.code;
    EXPECT_EQ(syntax.error->line, c.refusedAt) << c.code;
  }
}

// The engine is never handed what it cannot compile: adding, evaluating and
// executing all refuse it with a syntax error, and the engine goes on.
TEST(JavaScriptSyntax, TheEngineNeverSeesWhatItCannotCompile) {
  const QString deep = nestedRegExp(60000);
  InProcessScriptEngine engine;
  EXPECT_FALSE(engine.addCode("function Deep() {\n  return " + deep + ";\n}", "deep.js", 5));
  EXPECT_EQ(engine.lastError().number, kScriptErrorSyntax);
  EXPECT_EQ(engine.lastError().line, 6);
  EXPECT_FALSE(engine.addFunction("function Deep() {\n  return " + nestedRegExp(5000, "*") + ";\n}"));
  EXPECT_EQ(engine.lastError().description, kRegExpTooDeepText);
  EXPECT_THROW(engine.eval(deep + ".test('a')"), ScriptFailure);
  EXPECT_THROW(engine.executeStatement("var r = " + deep), ScriptFailure);
  EXPECT_TRUE(engine.procedures().isEmpty());
  EXPECT_EQ(engine.eval("1 + 1").toInt(), 2);
}

}  // namespace
