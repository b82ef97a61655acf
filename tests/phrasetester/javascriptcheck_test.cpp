// The tester's JavaScript check: code is parsed without being run unless an
// entry is named, which is then added and run once with the script object
// silent; undefined names at the top level are declared, and lines are
// always the caller's.
#include "fakehost.h"
#include "phrasetester/JavaScriptCheck.h"
#include "phrasetester/classMyExts.h"
#include "platform/javascriptsyntax.h"

#include <gtest/gtest.h>

namespace vxa {
namespace {

using namespace phrasetester;

class JavaScriptCheckTest : public ::testing::Test {
protected:
  void SetUp() override {
    host_.local().addObject("Blah", &exts_, true);
    host_.engine().setTimeLimit(2000);
  }
  bool check(QString code, const QString& function = {}) {
    code_ = code;
    return check_.bJavaScriptGood(code_, description_, line_, function);
  }
  bool defined(const QString& name) { return !host_.engine().eval("typeof " + name + " == 'undefined'").toBool(); }

  test::FakeHost host_;
  classMyExts exts_{host_};
  JavaScriptCheck check_{host_.engine(), exts_};
  QString code_, description_;
  int line_ = -1;
};

TEST_F(JavaScriptCheckTest, EmptyCodeIsGoodWithoutTouchingTheEngine) {
  EXPECT_TRUE(check(""));
  EXPECT_EQ(description_, "");
  EXPECT_EQ(line_, 0);
  EXPECT_TRUE(host_.engine().procedures().isEmpty());
}

// Top-level statements never run: an endless loop or an escape from the
// function the code is parsed as leaves both engines as they were.
TEST_F(JavaScriptCheckTest, CodeIsParsedNeverRun) {
  EXPECT_TRUE(check("while (1);\nranIt = 1;"));
  EXPECT_FALSE(check("a = 1;\n}); ranIt = 1; (function(){"));
  EXPECT_FALSE(defined("ranIt"));
  EXPECT_TRUE(check("function Helper() { return 1; }"));
  EXPECT_FALSE(defined("Helper"));
  // Silent only while it checks: the tester's own notes speak afterwards.
  EXPECT_FALSE(exts_.bSilent);
}

TEST_F(JavaScriptCheckTest, ASyntaxErrorNamesItsLineAndSource) {
  EXPECT_FALSE(check("var n = 1;\n  if ( n > 0 {\n  n++;\n}"));
  EXPECT_EQ(line_, 2);
  EXPECT_TRUE(description_.endsWith(" -- [if ( n > 0 {]")) << description_.toStdString();
  EXPECT_EQ(check_.engineError().number, kScriptErrorSyntax);
  EXPECT_FALSE(code_.startsWith("var n = 1;\nvar"));
}

// With an entry named, undefined top-level names are declared, most recent
// first, and a later failure is reported at the caller's line.
TEST_F(JavaScriptCheckTest, UndefinedTopLevelNamesAreDeclaredAndLinesStayTheCallers) {
  EXPECT_TRUE(check("x = a + b + c;\nfunction Entry() { }", "Entry"));
  EXPECT_TRUE(code_.startsWith("var c\r\nvar b\r\nvar a\r\nx = a")) << code_.toStdString();

  EXPECT_FALSE(check("x = p + q;\nvar o = null;\no.f();\nfunction Entry2() { }", "Entry2"));
  EXPECT_EQ(line_, 3);
  EXPECT_EQ(check_.engineError().line, 3);
  EXPECT_TRUE(description_.contains(kObjectExpectedAddition));
}

TEST_F(JavaScriptCheckTest, RunFailuresAreReportedAtOnce) {
  EXPECT_FALSE(check("function Known() { }", "Unknown"));
  EXPECT_FALSE(description_.isEmpty());

  EXPECT_FALSE(check("function Speak() {\n  AddPrompt( missingName );\n}", "Speak"));
  EXPECT_EQ(check_.engineError().number, kScriptErrorUndefinedName);
  EXPECT_EQ(line_, 2);
  EXPECT_FALSE(code_.startsWith("var"));

  EXPECT_FALSE(check("function Count() {\n  var account = null;\n  return account.balance;\n}", "Count"));
  EXPECT_EQ(line_, 3);
  EXPECT_TRUE(description_.contains(kObjectExpectedAddition + " -- [return account.balance;]"))
      << description_.toStdString();
}

TEST_F(JavaScriptCheckTest, TheTwoHundredAndFirstUndefinedNameEndsTheRetries) {
  QStringList names;
  for (int i = 0; i <= kMaxDeclaredNames; ++i) names << QString("n%1").arg(i);
  EXPECT_FALSE(check("x = " + names.join(" + ") + ";\nfunction E() { }", "E"));
  EXPECT_EQ(check_.engineError().number, kScriptErrorUndefinedName);
  EXPECT_TRUE(description_.startsWith("n200")) << description_.toStdString();
}

TEST_F(JavaScriptCheckTest, TheScriptObjectIsSilentWhileTheEntryRuns) {
  EXPECT_TRUE(check("function Talk() { myLog('said', 0); return GetPropString('Name'); }", "Talk"));
  EXPECT_TRUE(host_.lines.isEmpty());
}

TEST_F(JavaScriptCheckTest, AnEntryThatNeverEndsIsStopped) {
  host_.engine().setTimeLimit(200);
  EXPECT_FALSE(check("function Spin() { while (1); }", "Spin"));
  EXPECT_EQ(check_.engineError().number, kScriptErrorStopped);
}

// What the engine cannot compile is refused by the parse alone, wherever it
// hides, at the line the editor shows it on.
TEST_F(JavaScriptCheckTest, CodeTheEngineCannotCompileIsRefusedAtTheEditorsLine) {
  const QString deep = "/" + QString("(").repeated(60000) + "a" + QString(")").repeated(60000) + "/";
  struct Case {
    QString code;
    QString description;
    int line;
  } cases[] = {
      {"var s = 1;\ns = `${" + deep + "}`;", kRegExpTooDeepText, 2},
      {"return tag`${`${\n" + deep + "}`}`;", kRegExpTooDeepText, 2},
      {"var s = `" + QString("${a}x").repeated(30000) + "`;", kTemplateTooLongText, 1},
      {"/* \u2028 */\r\nvar r = " + deep + ";", kRegExpTooDeepText, 2},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(check(c.code)) << c.code.left(30).toStdString();
    EXPECT_EQ(line_, c.line) << c.code.left(30).toStdString();
    EXPECT_TRUE(description_.startsWith(c.description + " -- [")) << description_.left(80).toStdString();
  }
  EXPECT_TRUE(host_.engine().procedures().isEmpty());
}

}  // namespace
}  // namespace vxa
