#pragma once
// JavaScript judged by the script engine's own parser, without compiling or
// running any of it: whether a piece of code parses as a program or as a
// function's body, whether it is exactly one plain function declaration,
// and whether it holds a construct the engine cannot compile without
// running out of stack. Every check of code goes through here, and the
// engine is only handed code that passed.
#include "platform/scriptengine.h"

#include <QList>
#include <QString>
#include <optional>

namespace vxa {

// Deepest nesting of groups in one regular expression literal. The engine's
// regular expression compiler recurses once per level and crashes a little
// below 5,000 levels of quantified groups (37,000 plain ones); past about
// 250 quantified levels a match smashes its stack; 1,000 levels already
// take seconds and hundreds of megabytes to compile. Real patterns nest a
// handful of levels.
inline constexpr int kMaxRegExpNesting = 100;
// Most groups with a quantifier in one literal, side by side or nested. A
// match backtracks through them on the machine stack and smashes it from
// about 190 such groups on; real patterns hold a few.
inline constexpr int kMaxRegExpQuantifiedGroups = 100;

inline const QString kNotOneFunctionText = QStringLiteral("The code is not one function declaration");
inline const QString kRegExpTooDeepText =
    QStringLiteral("Regular expression nested deeper than %1 groups").arg(kMaxRegExpNesting);
inline const QString kRegExpTooManyRepeatsText =
    QStringLiteral("Regular expression with more than %1 repeated groups").arg(kMaxRegExpQuantifiedGroups);
inline const QString kTooDeepText = QStringLiteral("Maximum statement or expression depth exceeded");

// A top-level function declaration and its source text, from "function" to
// its closing brace.
struct DeclaredFunction {
  QString name;
  QString source;
};

struct JavaScriptSyntax {
  // Why the engine must not be given the code: a syntax error, a construct
  // it cannot compile, or (for a declaration) not one plain function. Its
  // line counts from the first line given; 0 names none.
  std::optional<ScriptError> error;
  // The top-level function declarations, in order (when there is no error).
  QList<DeclaredFunction> functions;
};

// Parses the code as a program, the way the engine reads what it is given.
JavaScriptSyntax checkProgram(const QString& code, int firstLine = 1);

// Parses code that must be a program of exactly one function declaration
// (empty statements and comments aside): not a generator, with plain
// identifiers for parameters, so that loading it only defines the function.
JavaScriptSyntax checkFunctionDeclaration(const QString& code, int firstLine = 1);

// Parses code as the body of a function: it may return, and it must stand
// alone as one body (braces that close early are an error at their line).
// Nothing of it is compiled; a body that passes still needs its own
// declaration before the engine may see it.
JavaScriptSyntax checkFunctionBody(const QString& body, int firstLine = 1);

}  // namespace vxa
