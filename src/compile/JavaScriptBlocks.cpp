/*
 * Finds the JavaScript in one editor tab and hands each piece to a checker, stopping at the first
 * problem it reports. A ".js" tab goes to the checker whole. Any other tab is read line by line:
 * kindOf classifies each line, and a Scan state gathers a block's lines from its opening tag to
 * "<end>", skipping grammar sections. A checker's line number inside a block is moved by the
 * block's opening editor line.
 */
#include "compile/JavaScriptBlocks.h"

#include "shell/modCommon.h"

#include <QFileInfo>

namespace vxa {

namespace {
const QString kCrLf = QStringLiteral("\r\n");

enum class LineKind { End, Include, Comment, Grammar, Script, JavaScriptState, Other };

// Blanks and control characters go wherever they stand; case never counts.
LineKind kindOf(const QString& line) {
  // With every blank removed and the case lowered, "  Script = x;" becomes "script=x;". So spacing
  // and case never change the kind. Because Script is tested before JavaScriptState,
  // "script=javascript" counts as a script tag.
  const QString n = strStripWhitespace(line, false, false).toLower();
  if (n.startsWith(QLatin1String("<end>"))) return LineKind::End;
  if (n.startsWith(QLatin1String("#include")) || n.startsWith(QLatin1String("file="))) return LineKind::Include;
  if (n.startsWith(QLatin1String("//"))) return LineKind::Comment;
  if (n.startsWith(QLatin1String("[grammars]"))) return LineKind::Grammar;
  if (n.startsWith(QLatin1String("script="))) return LineKind::Script;
  if (n.endsWith(QLatin1String("=javascript"))) return LineKind::JavaScriptState;
  return LineKind::Other;
}

// block: inside a code block; grammar: inside a [grammars] section; code: the block text gathered
// so far, one CR LF per editor line; opening: the editor line of the block's tag.
struct Scan {
  bool block = false;
  bool grammar = false;
  QString code;
  int opening = 0;
};
}  // namespace

bool bJavaScriptOK(const JavaScriptTab& tab, const JavaScriptChecker& check, const JavaScriptReport& report) {
  const QString fileName = tab.serverPath.mid(tab.serverPath.lastIndexOf(u'/') + 1);
  if (QFileInfo(fileName).suffix().compare(QStringLiteral("js"), Qt::CaseInsensitive) == 0) {
    QString code = tab.text, description;
    int line = 0;
    if (check(code, description, line)) return true;
    report(kJavaScriptPrefix + description, std::max(line - 1, 0));
    return false;
  }

  Scan s;
  for (int l = 0; l < tab.lines.size(); ++l) {
    const QString& text = tab.lines[l];
    const LineKind kind = kindOf(text);
    // An "<end>" that closes neither a block nor a grammar section ends the scan with a report.
    if (kind == LineKind::End && !s.block && !s.grammar) {
      report(kEndWithoutScriptText, l);
      return false;
    }
    // Inside a grammar section, "<end>" closes that section only. Because this is tested before
    // the block case, an "<end>" there never sends code to the checker.
    if (kind == LineKind::End && s.grammar) {
      s.grammar = false;
      continue;
    }
    if (kind == LineKind::End) {
      s.block = false;
      QString description;
      int line = 0;
      if (!check(s.code, description, line)) {
        report(kJavaScriptPrefix + description, s.opening + line);
        return false;
      }
      s.code.clear();
      continue;
    }
    if (kind == LineKind::Include) {
      // Not code, but the lines after it keep their numbers.
      if (s.block) s.code += u' ' + kCrLf;
      continue;
    }
    if (s.block) {
      s.code += text + kCrLf;
      continue;
    }
    switch (kind) {
      case LineKind::Grammar:
        // A second [grammars] while a section is open is reported, but the scan goes on.
        if (s.grammar)
          report(kScriptTagWhileOpenText, l);
        else
          s.grammar = true;
        break;
      case LineKind::Script: {
        if (s.grammar) {
          report(kScriptTagWhileOpenText, l);
          return false;
        }
        // Takes the text after the first '=', stripped. "script = ;" gives ";", which opens a
        // block with no code. "script =" gives "", which is reported as a missing ';'.
        const QString rest = strStripWhitespace(text.mid(text.indexOf(u'=') + 1), true, false);
        if (rest.isEmpty()) {
          report(kMissingSemicolonText, l);
          return false;
        }
        s.block = true;
        s.opening = l;
        // Code on the tag's own line is joined by the next line.
        s.code = rest.startsWith(u';') ? QString() : rest;
        break;
      }
      case LineKind::JavaScriptState:
        s.block = true;
        s.opening = l;
        s.code.clear();
        break;
      default:
        break;
    }
  }
  // The tab ended inside a block. The report goes at the line of the block's opening tag.
  if (s.block) {
    report(kEndNotFoundText, s.opening);
    return false;
  }
  return true;
}

}  // namespace vxa
