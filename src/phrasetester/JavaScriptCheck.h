#pragma once
// The JavaScript check the tester lends to the main window and uses for its
// own "JavaScript" key. Without an entry named, code is only parsed: nothing
// of it is compiled or run, so no text in it can reach the engine. Only
// when an entry of the tester is named is the code added to the tester's
// program (which parses it first) and that entry run once, under the
// engine's time limit, with the script object silent.
#include "platform/scriptengine.h"

#include <QString>

namespace vxa::phrasetester {

class classMyExts;

inline const QString kObjectExpectedAddition =
    QStringLiteral(" - function or DOM extension not defined that is called or referenced in this code.");
// Undefined names declared for one piece of code before its error counts.
inline constexpr int kMaxDeclaredNames = 200;

class JavaScriptCheck {
public:
  JavaScriptCheck(ScriptEngine& tester, classMyExts& exts);

  // True when the code parses (and, with a function name, was added and the
  // function ran). strCode gets the declarations put in front of it; the
  // line is the line of the code as the caller passed it (1-based; 0 when
  // unknown).
  bool bJavaScriptGood(QString& strCode, QString& strErrorDescription, int& lErrorLine,
                       const QString& strFunctionName = QString());

  // The engine's own error of the last failure, its line in the caller's
  // numbering.
  const ScriptError& engineError() const { return engineError_; }
  // Whether the last check added the code to the tester's program.
  bool codeAdded() const { return codeAdded_; }

private:
  bool fail(ScriptError error, int declaredLines, const QString& code, QString& description, int& line);

  ScriptEngine& tester_;
  classMyExts& exts_;
  ScriptError engineError_;
  bool codeAdded_ = false;
};

// The name an undefined-name error is about ("" when it names none).
QString undefinedName(const QString& description);

}  // namespace vxa::phrasetester
