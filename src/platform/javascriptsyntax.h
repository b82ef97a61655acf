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

// Deepest nesting of groups in one regular expression literal. Matching a
// pattern of 100 nested capturing groups with a quantifier among them never
// ends, whatever the subject (99 match in well under a second); deeper
// still, the engine's compiler recurses once per level and crashes. Half
// the hanging depth leaves a margin; real patterns nest a handful of levels.
inline constexpr int kMaxRegExpNesting = 50;
// Most groups with a quantifier in one literal, side by side or nested. A
// match backtracks through them on the machine stack and smashes it from
// 147 such groups on (or never ends); half that leaves a margin, and real
// patterns hold a few.
inline constexpr int kMaxRegExpQuantifiedGroups = 75;
// Most `${…}` substitutions in one template literal, counting those of
// templates nested inside it. The engine's code generator recurses once per
// substitution: about 35,000 crash it and 30,000 take seconds to compile.
// Real templates hold a few.
inline constexpr int kMaxTemplateSubstitutions = 1000;

inline const QString kNotOneFunctionText = QStringLiteral("The code is not one function declaration");
inline const QString kRegExpTooDeepText =
    QStringLiteral("Regular expression nested deeper than %1 groups").arg(kMaxRegExpNesting);
inline const QString kRegExpTooManyRepeatsText =
    QStringLiteral("Regular expression with more than %1 repeated groups").arg(kMaxRegExpQuantifiedGroups);
inline const QString kTemplateTooLongText =
    QStringLiteral("Template literal with more than %1 substitutions").arg(kMaxTemplateSubstitutions);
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
  // line counts from the first line given, as the editors count lines (LF,
  // CR or CR LF end one; U+2028 and U+2029 do not); 0 names none.
  std::optional<ScriptError> error;
  // The top-level function declarations, in order (when there is no error).
  QList<DeclaredFunction> functions;
};

// The line the editors show (LF, CR or CR LF end one) for a line the
// engine names in a piece of code; the engine also ends a line at U+2028
// and U+2029. Both count from firstLine. Nothing when the piece has no such
// line.
std::optional<int> editorLineOfEngineLine(const QString& code, int engineLine, int firstLine = 1);
// The text of one of the editors' lines of a piece (counted from
// firstLine), without its line end.
QString editorLineText(const QString& code, int line, int firstLine = 1);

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
