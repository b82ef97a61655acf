#include "platform/scriptengine.h"

#include "platform/javascriptsyntax.h"

#include <QObject>
#include <QThread>
#include <gtest/gtest.h>

using namespace vxa;

namespace {

class Greeter : public QObject {
  Q_OBJECT
public:
  QStringList said;
  Q_INVOKABLE void Say(const QString& text) { said << text; }
  Q_INVOKABLE int Twice(int n) { return 2 * n; }
};

TEST(ScriptEngine, FunctionsAreListedWithArgumentCountsAndTheirLoadedSource) {
  InProcessScriptEngine engine;
  ASSERT_TRUE(engine.addCode("var x = 1;\nfunction One() { return \"}\"; }\n"
                             "function Two(a, b)\n{\n  // { not counted\n  return a + b;\n}\n"));
  ASSERT_TRUE(engine.addCode("function One(z) { return z; }"));  // redefined: keeps its place
  const auto procs = engine.procedures();
  ASSERT_EQ(procs.size(), 2);
  EXPECT_EQ(procs[0].name, "One");
  EXPECT_EQ(procs[0].numArgs, 1);
  EXPECT_EQ(procs[1].name, "Two");
  EXPECT_EQ(procs[1].numArgs, 2);
  EXPECT_EQ(engine.functionSource("One"), "function One(z) { return z; }");
  EXPECT_EQ(engine.functionSource("Two"), "function Two(a, b)\n{\n  // { not counted\n  return a + b;\n}");
  EXPECT_EQ(engine.run("Two", {2, 3}).toInt(), 5);
  engine.reset();
  EXPECT_TRUE(engine.procedures().isEmpty());
  EXPECT_FALSE(engine.eval("typeof One == 'function'").toBool());
}

TEST(ScriptEngine, ARejectedPieceLeavesTheProgramAsItWas) {
  InProcessScriptEngine engine;
  ASSERT_TRUE(engine.addCode("function Keep() { return 7; }"));
  EXPECT_FALSE(engine.addCode("\nfunction Broken() {\n  return (;\n}", "broken.js", 10));
  EXPECT_EQ(engine.lastError().number, kScriptErrorSyntax);
  EXPECT_EQ(engine.lastError().line, 12);
  EXPECT_EQ(engine.lastError().source, "  return (;");
  ASSERT_EQ(engine.procedures().size(), 1);
  EXPECT_EQ(engine.run("Keep").toInt(), 7);
}

// A piece that must be one function declaration is parsed first; what is
// not exactly one (its braces close early, code stands after it, its
// parameters hold code) is refused and none of it is evaluated.
TEST(ScriptEngine, AFunctionDeclarationIsCheckedBeforeAnyOfItIsEvaluated) {
  struct Case {
    const char* code;
    bool added;
  } cases[] = {
      {"function A(x, y)\r\n{\r\n  return 1;\r\n}", true},
      {"  function A() {\n  return 1; // }\n}\n// after\n", true},
      {"function A() {\n  return 1; } // }", true},  // the brace in the comment is not the end
      {"function A() {\n}; ran = 1; function B() {\n}", false},
      {"function A() {\n}\n(ran = 1)", false},
      {"function A() {}\n(function () { ran = 1; })()\n//}", false},
      {"function A(a = (ran = 1)) {\n}", false},
      {"ran = 1; function A() {\n}", false},
      {"function A() {\n  ran = 1;", false},
  };
  for (const Case& c : cases) {
    InProcessScriptEngine engine;
    EXPECT_EQ(!checkFunctionDeclaration(c.code).error, c.added) << c.code;
    EXPECT_TRUE(engine.procedures().isEmpty()) << c.code;  // the check adds nothing
    EXPECT_EQ(engine.addFunction(c.code, "piece.js"), c.added) << c.code;
    EXPECT_EQ(engine.eval("typeof ran").toString(), "undefined") << c.code;
    EXPECT_EQ(engine.eval("typeof A == 'function'").toBool(), c.added) << c.code;
    if (c.added) EXPECT_EQ(engine.run("A").toInt(), 1) << c.code;
    if (!c.added) EXPECT_EQ(engine.lastError().number, kScriptErrorSyntax) << c.code;
  }
  // A body's syntax error is counted in the piece's own lines.
  InProcessScriptEngine engine;
  EXPECT_FALSE(engine.addFunction("function A()\n{\n  return (;\n}", "broken.js", 10));
  EXPECT_EQ(engine.lastError().line, 12);
}

// The error numbers come from the error's type, not its wording.
TEST(ScriptEngine, ErrorNumbersFollowTheErrorType) {
  struct Case {
    const char* statement;
    int number;
  } cases[] = {
      {"nosuchname + 1", kScriptErrorUndefinedName},
      {"var o = undefined; o.member()", kScriptErrorObjectExpected},
      {"throw new Error('mine')", kScriptErrorThrown},
  };
  InProcessScriptEngine engine;
  for (const Case& c : cases) {
    try {
      engine.executeStatement(c.statement);
      ADD_FAILURE() << c.statement;
    } catch (const ScriptFailure& f) {
      EXPECT_EQ(f.error().number, c.number) << c.statement;
      EXPECT_EQ(engine.lastError().number, c.number);
      EXPECT_FALSE(f.error().description.isEmpty());
    }
  }
  EXPECT_THROW(engine.run("NotThere"), ScriptFailure);
  EXPECT_EQ(engine.lastError().number, kScriptErrorObjectExpected);
}

// Whatever a phrase throws ends the call as its error, named by its text
// and the line of the throw, and nothing after the throw runs. The text is
// had without running phrase code: no getter, toString or Proxy trap is
// called (each would set ranUserCode, and some would loop or throw again).
TEST(ScriptEngine, AnythingThrownIsTheCallsErrorWithItsTextAndLine) {
  struct Case {
    const char* thrown;  // the statement on line 3 of F
    int number;
    const char* description;
    const char* before = "var before = 1";  // line 2 of F
  } cases[] = {
      {"throw 'x'", kScriptErrorThrown, "x"},
      {"throw 42", kScriptErrorThrown, "42"},
      {"throw true", kScriptErrorThrown, "true"},
      {"throw undefined", kScriptErrorThrown, "undefined"},
      {"throw null", kScriptErrorThrown, "null"},
      {"throw ''", kScriptErrorThrown, "An empty string was thrown"},
      {"throw Symbol('s')", kScriptErrorThrown, "Symbol(s)"},
      {"throw {message: 'm', name: 'n'}", kScriptErrorThrown, "m"},
      {"throw {message: 'm', name: 'TypeError'}", kScriptErrorObjectExpected, "m"},
      {"throw Object.create({message: 'inherited'})", kScriptErrorThrown, "inherited"},
      {"throw {}", kScriptErrorThrown, "An object was thrown"},
      {"throw function named() {}", kScriptErrorThrown, "A function was thrown"},
      {"throw {toString: function () { ranUserCode = 1; throw 'again'; }}", kScriptErrorThrown,
       "An object was thrown"},
      {"throw {toString: function () { ranUserCode = 1; for (;;) {} }, valueOf: function () { for (;;) {} }}",
       kScriptErrorThrown, "An object was thrown"},
      {"throw {get message() { ranUserCode = 1; for (;;) {} }, name: 'n'}", kScriptErrorThrown, "n"},
      {"throw new Proxy({}, {get: function () { ranUserCode = 1; for (;;) {} },"
       " getOwnPropertyDescriptor: function () { ranUserCode = 1; throw 'trap'; },"
       " getPrototypeOf: function () { ranUserCode = 1; return null; }})",
       kScriptErrorThrown, "A Proxy was thrown"},
      {"throw Object.create(new Proxy({}, {getOwnPropertyDescriptor: function () { ranUserCode = 1; }}))",
       kScriptErrorThrown, "An object was thrown"},
      {"throw new Error('mine')", kScriptErrorThrown, "mine"},
      {"throw new TypeError()", kScriptErrorObjectExpected, "TypeError"},
      {"undefinedFnXYZ()", kScriptErrorUndefinedName, "undefinedFnXYZ is not defined"},
      // Unbounded recursion names the line of the recursive call, not the
      // function's first line where the call that did not fit entered.
      {"return F() + 1", kScriptErrorThrown, "Maximum call stack size exceeded."},
      // An error of the phrase's own class names the throw, not the
      // constructor the engine made for it nor one the class declares.
      {"throw new E('m')", kScriptErrorThrown, "m", "class E extends Error {}"},
      {"throw new E('m')", kScriptErrorThrown, "m", "class E extends Error { constructor(m) { super(m); } }"},
      {"throw new C()", kScriptErrorObjectExpected, "c",
       "class A extends TypeError { constructor(m) { super(m); } }; class B extends A {};"
       " class C extends B { constructor() { super('c'); } }"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.thrown);
    InProcessScriptEngine engine;
    engine.setTimeLimit(60000);  // a loop that ran would show as a stop
    ASSERT_TRUE(engine.addCode(
        QString("function F() {\n  %1;\n  %2;\n  ranAfter = 1;\n}").arg(QString(c.before), QString(c.thrown)),
        "Piece", 10));
    try {
      engine.run("F");
      ADD_FAILURE() << "returned";
    } catch (const ScriptFailure& f) {
      EXPECT_EQ(f.error().number, c.number);
      EXPECT_EQ(f.error().description, c.description);
      EXPECT_EQ(f.error().line, 12);
      EXPECT_EQ(f.error().source.trimmed(), QString(c.thrown) + ";");
    }
    EXPECT_EQ(engine.lastError().description, c.description);
    EXPECT_EQ(engine.eval("typeof ranAfter + ' ' + typeof ranUserCode").toString(), "undefined undefined");
  }
}

// A thrown error is told at the line that made it, wherever it is thrown
// and whatever the classes between it and the engine's error type do. The
// line marked "<-" is the one to name; the piece starts at line 20, so a
// frame that names line 1 names no line of it.
TEST(ScriptEngine, AThrownErrorIsToldAtTheLineThatMadeIt) {
  struct Case {
    const char* what;
    const char* code;  // defines F, which throws
  } cases[] = {
      {"made in one function, thrown in another",
       "function Make() {\n"
       "  return new Error('m'); // <-\n"
       "}\n"
       "function F() {\n"
       "  var e = Make();\n"
       "  throw e;\n"
       "}"},
      {"made for a class by Reflect.construct in an anonymous callback",
       "class E extends Error {}\n"
       "function F() {\n"
       "  [1].forEach(function () {\n"
       "    throw Reflect.construct(Error, ['m'], E); // <-\n"
       "  });\n"
       "}"},
      {"the same in an arrow callback",
       "class E extends Error { constructor(m) { super(m); } }\n"
       "function F() {\n"
       "  [1].forEach(() => {\n"
       "    throw Reflect.construct(Error, ['m'], E); // <-\n"
       "  });\n"
       "}"},
      {"a class's own error thrown in an anonymous callback",
       "class D extends Error {}\n"
       "class E extends D {}\n"
       "function F() {\n"
       "  [1].forEach(function () {\n"
       "    throw new E('m'); // <-\n"
       "  });\n"
       "}"},
      {"a class whose prototype chain passes through a Proxy",
       "class E extends Error {\n"
       "  constructor(m) { super(m); }\n"
       "}\n"
       "Object.setPrototypeOf(E.prototype, new Proxy(Error.prototype, {getPrototypeOf() { ranUserCode = 1; }}));\n"
       "function F() {\n"
       "  throw new E('m'); // <-\n"
       "}"},
      {"a class without a constructor behind a Proxy, under another",
       "class D extends Error {}\n"
       "class E extends D {}\n"
       "Object.setPrototypeOf(E.prototype, new Proxy(D.prototype, {}));\n"
       "function F() {\n"
       "  throw new E('m'); // <-\n"
       "}"},
      {"an error made in another class's constructor",
       "class Account {\n"
       "  constructor() {\n"
       "    throw new Error('m'); // <-\n"
       "  }\n"
       "}\n"
       "function F() {\n"
       "  new Account();\n"
       "}"},
      // The engine records no place for a failing super(): the call that
      // ran it is told.
      {"an arrow that calls super() twice in a derived constructor",
       "class E extends Error {\n"
       "  constructor(m) {\n"
       "    var once = () => { super(m); super(m); };\n"
       "    once(); // <-\n"
       "  }\n"
       "}\n"
       "function F() {\n"
       "  throw new E('m');\n"
       "}"},
      {"a constructor that calls super() twice",
       "class E extends Error {\n"
       "  constructor(m) {\n"
       "    super(m);\n"
       "    super(m);\n"
       "  }\n"
       "}\n"
       "function F() {\n"
       "  throw new E('m'); // <-\n"
       "}"},
  };
  constexpr int kFirstLine = 20;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QStringList lines = QString(c.code).split('\n');
    int marked = 0;
    while (marked < lines.size() && !lines[marked].contains("// <-")) ++marked;
    ASSERT_LT(marked, lines.size());
    InProcessScriptEngine engine;
    ASSERT_TRUE(engine.addCode(c.code, "Piece", kFirstLine));
    EXPECT_THROW(engine.run("F"), ScriptFailure);
    EXPECT_EQ(engine.lastError().line, kFirstLine + marked);
    EXPECT_EQ(engine.lastError().source.toStdString(), lines[marked].toStdString());
    EXPECT_EQ(engine.eval("typeof ranUserCode").toString(), "undefined");
  }
}

// Top-level code that throws is refused as code with an error is (a
// header that throws half way is no header), and a statement that throws
// fails: each names its text and line.
TEST(ScriptEngine, TopLevelThrowsFailTheirPieceOrStatement) {
  InProcessScriptEngine engine;
  EXPECT_FALSE(engine.addCode("var loaded = 1;\nthrow 'header';\nranAfter = 1;", "ConvProps.vxh", 1));
  EXPECT_EQ(engine.lastError().number, kScriptErrorThrown);
  EXPECT_EQ(engine.lastError().description, "header");
  EXPECT_EQ(engine.lastError().line, 2);
  EXPECT_EQ(engine.lastError().source, "throw 'header';");
  EXPECT_EQ(engine.eval("typeof ranAfter").toString(), "undefined");
  try {
    engine.executeStatement("var s = 1;\nthrow {message: 'stated'}");
    ADD_FAILURE() << "returned";
  } catch (const ScriptFailure& f) {
    EXPECT_EQ(f.error().description, "stated");
    EXPECT_EQ(f.error().line, 2);
  }
  EXPECT_THROW(engine.eval("(function () { throw 7; })()"), ScriptFailure);
  EXPECT_EQ(engine.lastError().description, "7");
  // A value that merely looks like a throw is a value.
  EXPECT_EQ(engine.eval("(function () { return 'x'; })()").toString(), "x");
}

// A run-time error names its line as the editor counts lines: the engine
// also ends a line at U+2028 and U+2029, the editor does not.
TEST(ScriptEngine, RunTimeErrorLinesAreTheEditorsLines) {
  struct Case {
    const char* name;
    QString separators;  // what stands in a comment on the line before the failing one
    QString lineEnd;
    int firstLine;
  } cases[] = {
      {"none", "", "\n", 1},
      {"U+2028", QString(QChar(0x2028)), "\n", 1},
      {"U+2029 from line 20", QString(QChar(0x2029)), "\n", 20},
      {"both, twice, CR LF", QString(QChar(0x2028)) + QChar(0x2029) + QChar(0x2028), "\r\n", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Line 1 declares F; the separators stand on line 13, the call on 14.
    QString code = "function F() {" + c.lineEnd;
    for (int i = 0; i < 11; ++i) code += "  ;" + c.lineEnd;
    code += "  /* here: " + c.separators + " */" + c.lineEnd + "  undefinedFnXYZ();" + c.lineEnd + "}";
    InProcessScriptEngine engine;
    ASSERT_TRUE(engine.addCode(code, "Piece", c.firstLine));
    EXPECT_THROW(engine.run("F"), ScriptFailure);
    EXPECT_EQ(engine.lastError().number, kScriptErrorUndefinedName);
    EXPECT_EQ(engine.lastError().line, c.firstLine + 13);
    EXPECT_EQ(engine.lastError().source, "  undefinedFnXYZ();");
  }
}

TEST(ScriptEngine, AGlobalObjectsMembersAreCalledByBareName) {
  Greeter greeter;
  InProcessScriptEngine engine;
  engine.addObject("Blah", &greeter, true);
  ASSERT_TRUE(engine.addCode("function Hi() { Say('hello'); Blah.Say('again'); return Twice(21); }"));
  EXPECT_EQ(engine.run("Hi").toInt(), 42);
  EXPECT_EQ(greeter.said, QStringList({"hello", "again"}));
  EXPECT_EQ(engine.procedures().size(), 1);  // the object's members are no procedures
}

TEST(ScriptEngine, AnEndlessLoopIsStoppedByTheTimeLimit) {
  InProcessScriptEngine engine;
  engine.setTimeLimit(300);
  ASSERT_TRUE(engine.addCode("function Spin() { for (;;) {} }"));
  try {
    engine.run("Spin");
    ADD_FAILURE() << "returned";
  } catch (const ScriptFailure& f) {
    EXPECT_EQ(f.error().number, kScriptErrorStopped);
    EXPECT_TRUE(f.error().description.contains("time limit")) << f.error().description.toStdString();
  }
  // The engine is usable again afterwards.
  EXPECT_EQ(engine.eval("1 + 1").toInt(), 2);
  EXPECT_FALSE(engine.busy());
}

TEST(ScriptEngine, NoLimitMeansTheDefaultLimit) {
  InProcessScriptEngine engine;
  engine.setTimeLimit(-1);
  EXPECT_EQ(engine.timeLimit(), ScriptEngine::kDefaultTimeLimit);
}

// A call that waits for the user (a nested call holding a pause) is not
// stopped by the watchdog; a Stop command is obeyed at once.
class Waiter : public QObject {
  Q_OBJECT
public:
  ScriptEngine* engine = nullptr;
  bool stop = false;
  unsigned long milliseconds = 400;
  Q_INVOKABLE void Wait() {
    ScriptEngine::WatchdogPause pause(*engine);
    QThread::msleep(milliseconds);
    if (stop) engine->interrupt();
  }
};

TEST(ScriptEngine, WaitsArePausedAndStopInterrupts) {
  InProcessScriptEngine engine;
  Waiter waiter;
  waiter.engine = &engine;
  engine.addObject("W", &waiter, true);
  engine.setTimeLimit(250);
  ASSERT_TRUE(engine.addCode("function Slow() { Wait(); return 5; }\n"
                             "function Stopped() { Wait(); for (;;) {} }"));
  EXPECT_EQ(engine.run("Slow").toInt(), 5);
  engine.setTimeLimit(60000);
  waiter.stop = true;
  try {
    engine.run("Stopped");
    ADD_FAILURE() << "returned";
  } catch (const ScriptFailure& f) {
    EXPECT_EQ(f.error().description, "The script was stopped");
  }
}

// The limit counts the call's own time: each pause stops the clock and the
// call goes on with what it had left, so a loop that waits on every turn
// is still stopped once its own time adds up to the limit.
TEST(ScriptEngine, PausesStopTheClockWithoutResettingIt) {
  InProcessScriptEngine engine;
  Waiter waiter;
  waiter.engine = &engine;
  waiter.milliseconds = 10;
  engine.addObject("W", &waiter, true);
  engine.setTimeLimit(250);
  // 100 turns of 20 ms own time: 2 s in all, far past the limit, while no
  // stretch between two pauses comes near it.
  ASSERT_TRUE(engine.addCode("function Turns() {\n"
                             "  for (var i = 0; i < 100; ++i) {\n"
                             "    Wait();\n"
                             "    var start = Date.now(); while (Date.now() - start < 20) {}\n"
                             "  }\n"
                             "  return 'finished';\n"
                             "}"));
  try {
    engine.run("Turns");
    ADD_FAILURE() << "ran every turn";
  } catch (const ScriptFailure& f) {
    EXPECT_EQ(f.error().number, kScriptErrorStopped);
    EXPECT_TRUE(f.error().description.contains("time limit")) << f.error().description.toStdString();
  }
}

}  // namespace

#include "scriptengine_test.moc"
