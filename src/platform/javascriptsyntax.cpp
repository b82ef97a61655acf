#include "platform/javascriptsyntax.h"

#include <private/qqmljsast_p.h>
#include <private/qqmljsastvisitor_p.h>
#include <private/qqmljsengine_p.h>
#include <private/qqmljslexer_p.h>
#include <private/qqmljsparser_p.h>

namespace vxa {

namespace {

using namespace QQmlJS;

// The shape of a regular expression's groups: how deep they nest and how
// many carry a quantifier. Escaped parentheses and those in a character
// class open none.
struct RegExpGroups {
  int deepest = 0;
  int quantified = 0;
};

bool isQuantifier(QChar c) { return c == u'*' || c == u'+' || c == u'?' || c == u'{'; }

RegExpGroups regExpGroups(QStringView pattern) {
  RegExpGroups groups;
  int depth = 0;
  bool inClass = false;
  for (qsizetype i = 0; i < pattern.size(); ++i) {
    const QChar c = pattern[i];
    if (c == u'\\') {
      ++i;
    } else if (inClass) {
      inClass = c != u']';
    } else if (c == u'[') {
      inClass = true;
    } else if (c == u'(') {
      groups.deepest = std::max(groups.deepest, ++depth);
    } else if (c == u')') {
      depth = std::max(depth - 1, 0);
      if (i + 1 < pattern.size() && isQuantifier(pattern[i + 1])) ++groups.quantified;
    }
  }
  return groups;
}

std::optional<QString> regExpLimitPassed(QStringView pattern) {
  const RegExpGroups groups = regExpGroups(pattern);
  if (groups.deepest > kMaxRegExpNesting) return kRegExpTooDeepText;
  if (groups.quantified > kMaxRegExpQuantifiedGroups) return kRegExpTooManyRepeatsText;
  return std::nullopt;
}

// Walks the whole tree for what the engine cannot compile. The walk stops
// where the engine's own compiler stops (too deep a tree), so it never
// recurses deeper than the engine would.
class CompileLimits : public AST::Visitor {
public:
  std::optional<ScriptError> error;

  bool preVisit(AST::Node* node) override {
    current_ = node;
    return !error;
  }
  bool visit(AST::RegExpLiteral* literal) override {
    if (error) return false;
    if (const auto limit = regExpLimitPassed(literal->pattern))
      error = ScriptError{kScriptErrorSyntax, *limit, {}, int(literal->literalToken.startLine)};
    return false;
  }
  void throwRecursionDepthError() override {
    if (!error) error = ScriptError{kScriptErrorSyntax, kTooDeepText, {}, lineOf(current_)};
  }

private:
  static int lineOf(AST::Node* node) { return node ? int(node->firstSourceLocation().startLine) : 0; }
  AST::Node* current_ = nullptr;
};

QString lineText(const QString& code, int line, int firstLine) {
  const qsizetype index = line - firstLine;
  if (index < 0) return {};
  qsizetype start = 0;
  for (qsizetype i = 0; i < index; ++i) {
    start = code.indexOf(u'\n', start);
    if (start < 0) return {};
    ++start;
  }
  qsizetype end = code.indexOf(u'\n', start);
  if (end < 0) end = code.size();
  if (end > start && code[end - 1] == u'\r') --end;
  return code.mid(start, end - start);
}

bool plainParameters(AST::FormalParameterList* formals) {
  for (AST::FormalParameterList* p = formals; p; p = p->next) {
    const AST::PatternElement* e = p->element;
    if (!e || e->bindingIdentifier.isEmpty() || e->bindingTarget || e->initializer || e->typeAnnotation ||
        e->type != AST::PatternElement::Binding)
      return false;
  }
  return true;
}

bool plainDeclaration(const AST::FunctionDeclaration* f) {
  return !f->isGenerator && !f->isArrowFunction && !f->typeAnnotation && plainParameters(f->formals);
}

enum class Rule { Program, OneFunction, Body };

// The program's top-level function declarations; with the one-function
// rule, the refusal of anything else.
std::optional<ScriptError> listFunctions(AST::Program* program, const QString& code, Rule rule,
                                         QList<DeclaredFunction>& functions) {
  const AST::Node* stray = nullptr;
  int declarations = 0;
  for (AST::StatementList* item = program ? program->statements : nullptr; item; item = item->next) {
    AST::Node* statement = item->statement;
    if (AST::cast<AST::EmptyStatement*>(statement)) continue;
    auto* function = AST::cast<AST::FunctionDeclaration*>(statement);
    if (function) {
      const qsizetype from = function->functionToken.offset;
      functions.append({function->name.toString(), code.mid(from, function->rbraceToken.end() - from)});
    }
    if (!stray && (!function || ++declarations > 1 || !plainDeclaration(function))) stray = statement;
  }
  if (rule != Rule::OneFunction || (!stray && declarations == 1)) return std::nullopt;
  const int line = stray ? int(stray->firstSourceLocation().startLine) : 0;
  return ScriptError{kScriptErrorSyntax, kNotOneFunctionText, {}, line};
}

JavaScriptSyntax check(const QString& code, int firstLine, Rule rule) {
  JavaScriptSyntax result;
  // A body is read the way the engine reads a function's body on its own:
  // inside a function expression that must end where the text ends, its
  // opening on the body's first line so the lines keep their numbers.
  const QString text = rule == Rule::Body ? QStringLiteral("function (){") + code + QStringLiteral("\n}") : code;
  Engine engine;
  Lexer lexer(&engine);
  lexer.setCode(text, firstLine, false);
  Parser parser(&engine);
  const bool parsed = rule == Rule::Body ? parser.parseExpression() : parser.parseProgram();
  AST::Node* root = parsed ? parser.rootNode() : nullptr;
  if (!parsed || (rule == Rule::Body && !AST::cast<AST::FunctionExpression*>(root))) {
    result.error = ScriptError{kScriptErrorSyntax, parser.errorMessage(), {}, parser.errorLineNumber()};
    if (result.error->description.isEmpty()) result.error->description = QStringLiteral("Syntax error");
  } else if (rule != Rule::Body) {
    result.error = listFunctions(AST::cast<AST::Program*>(root), code, rule, result.functions);
  }
  if (!result.error && root) {
    CompileLimits limits;
    root->accept(&limits);
    result.error = limits.error;
  }
  if (result.error) {
    result.functions.clear();
    result.error->source = lineText(code, result.error->line, firstLine);
  }
  return result;
}

}  // namespace

JavaScriptSyntax checkProgram(const QString& code, int firstLine) { return check(code, firstLine, Rule::Program); }

JavaScriptSyntax checkFunctionDeclaration(const QString& code, int firstLine) {
  return check(code, firstLine, Rule::OneFunction);
}

JavaScriptSyntax checkFunctionBody(const QString& body, int firstLine) { return check(body, firstLine, Rule::Body); }

}  // namespace vxa
