#include "platform/javascriptsyntax.h"

#include <private/qqmljsast_p.h>
#include <private/qqmljsastvisitor_p.h>
#include <private/qqmljsengine_p.h>
#include <private/qqmljslexer_p.h>
#include <private/qqmljsparser_p.h>

#include <algorithm>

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

// Why code is refused, and where in the parsed text (none: no place).
struct Refusal {
  QString description;
  std::optional<quint32> offset;
};

// Walks the whole tree for what the engine cannot compile. The walk stops
// where the engine's own compiler stops (too deep a tree), so it never
// recurses deeper than the engine would.
class CompileLimits : public AST::Visitor {
public:
  std::optional<Refusal> refusal;

  bool preVisit(AST::Node* node) override {
    current_ = node;
    return !refusal;
  }
  bool visit(AST::RegExpLiteral* literal) override {
    if (const auto limit = regExpLimitPassed(literal->pattern)) refuse(*limit, literal->literalToken);
    return false;
  }
  // The parser's own walk of a template goes along its parts and never into
  // their substitutions, so this one walks them itself, counting them across
  // nested templates: the code generator recurses through all of them at once.
  bool visit(AST::TemplateLiteral* literal) override {
    if (templatesOpen_++ == 0) {
      substitutions_ = 0;
      outermost_ = literal->literalToken;
    }
    for (AST::TemplateLiteral* part = literal; part && !refusal; part = part->next) {
      if (!part->expression) continue;
      if (++substitutions_ > kMaxTemplateSubstitutions)
        refuse(kTemplateTooLongText, outermost_);
      else
        part->expression->accept(this);
    }
    --templatesOpen_;
    return false;  // its parts are walked: the parser's walk must not go along them again
  }
  void throwRecursionDepthError() override {
    if (current_) refuse(kTooDeepText, current_->firstSourceLocation());
  }

private:
  void refuse(const QString& description, const SourceLocation& at) {
    if (!refusal) refusal = Refusal{description, at.offset};
  }

  AST::Node* current_ = nullptr;
  int templatesOpen_ = 0;
  int substitutions_ = 0;
  SourceLocation outermost_;
};

// Where each line of a text starts, counted as the editors count lines: LF,
// CR and CR LF end one. The engine's lexer also ends a line at U+2028 and
// U+2029, so its line numbers are not the user's; its offsets are.
class EditorLines {
public:
  explicit EditorLines(const QString& text) : text_(text) {
    starts_.append(0);
    for (qsizetype i = 0; i < text.size(); ++i) {
      if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      if (text[i] == u'\n' || text[i] == u'\r') starts_.append(i + 1);
    }
  }
  // The line (from 0) holding the offset; past the end, the last line.
  int lineAt(qsizetype offset) const {
    return int(std::upper_bound(starts_.cbegin(), starts_.cend(), offset) - starts_.cbegin()) - 1;
  }
  // The text of a line (from 0) without its line end.
  QString text(int line) const {
    if (line < 0 || line >= starts_.size()) return {};
    const qsizetype from = starts_[line];
    qsizetype to = line + 1 < starts_.size() ? starts_[line + 1] : text_.size();
    while (to > from && (text_[to - 1] == u'\n' || text_[to - 1] == u'\r')) --to;
    return text_.mid(from, to - from);
  }

private:
  const QString& text_;
  QList<qsizetype> starts_;
};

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
std::optional<Refusal> listFunctions(AST::Program* program, const QString& code, Rule rule,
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
  if (!stray) return Refusal{kNotOneFunctionText, std::nullopt};
  return Refusal{kNotOneFunctionText, stray->firstSourceLocation().offset};
}

JavaScriptSyntax check(const QString& code, int firstLine, Rule rule) {
  JavaScriptSyntax result;
  // A body is read the way the engine reads a function's body on its own:
  // inside a function expression that must end where the text ends.
  const QString opening = rule == Rule::Body ? QStringLiteral("function (){") : QString();
  const QString text = rule == Rule::Body ? opening + code + QStringLiteral("\n}") : code;
  Engine engine;
  Lexer lexer(&engine);
  lexer.setCode(text, 1, false);
  Parser parser(&engine);
  const bool parsed = rule == Rule::Body ? parser.parseExpression() : parser.parseProgram();
  AST::Node* root = parsed ? parser.rootNode() : nullptr;
  std::optional<Refusal> refusal;
  if (!parsed || (rule == Rule::Body && !AST::cast<AST::FunctionExpression*>(root))) {
    const DiagnosticMessage message = parser.diagnosticMessage();
    refusal = Refusal{message.message.isEmpty() ? QStringLiteral("Syntax error") : message.message, std::nullopt};
    if (message.loc.startLine > 0) refusal->offset = message.loc.offset;
  } else if (rule != Rule::Body) {
    refusal = listFunctions(AST::cast<AST::Program*>(root), code, rule, result.functions);
  }
  if (!refusal && root) {
    CompileLimits limits;
    root->accept(&limits);
    refusal = limits.refusal;
  }
  if (refusal) {
    result.functions.clear();
    result.error = ScriptError{kScriptErrorSyntax, refusal->description, {}, 0};
    if (refusal->offset) {
      // What the body's opening or closing holds is reported on the body's
      // first or last line.
      const qsizetype offset = std::clamp<qsizetype>(qsizetype(*refusal->offset) - opening.size(), 0, code.size());
      const EditorLines lines(code);
      const int line = lines.lineAt(offset);
      result.error->line = firstLine + line;
      result.error->source = lines.text(line);
    }
  }
  return result;
}

}  // namespace

std::optional<int> editorLineOfEngineLine(const QString& code, int engineLine, int firstLine) {
  int line = firstLine;
  qsizetype at = 0;
  for (; at < code.size() && line < engineLine; ++at) {
    const QChar c = code[at];
    if (c == u'\r' && at + 1 < code.size() && code[at + 1] == u'\n') ++at;
    if (c == u'\n' || c == u'\r' || c == QChar(0x2028) || c == QChar(0x2029)) ++line;
  }
  if (line != engineLine) return std::nullopt;
  return firstLine + EditorLines(code).lineAt(at);
}

QString editorLineText(const QString& code, int line, int firstLine) {
  return EditorLines(code).text(line - firstLine);
}

JavaScriptSyntax checkProgram(const QString& code, int firstLine) { return check(code, firstLine, Rule::Program); }

JavaScriptSyntax checkFunctionDeclaration(const QString& code, int firstLine) {
  return check(code, firstLine, Rule::OneFunction);
}

JavaScriptSyntax checkFunctionBody(const QString& body, int firstLine) { return check(body, firstLine, Rule::Body); }

}  // namespace vxa
