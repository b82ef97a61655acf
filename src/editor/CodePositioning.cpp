#include "editor/CodePositioning.h"

#include <algorithm>
#include <cstdlib>

namespace vxa {

bool namesAState(const QString& stateName) {
  return !stateName.isEmpty() && stateName.compare(kFunctionRowMarker, Qt::CaseInsensitive) != 0;
}

namespace {

// Where the state's name stands in the line, when the line belongs to it.
qsizetype stateNameAt(const QString& trimmedLine, const QString& stateName) {
  if (stateName.isEmpty()) return -1;
  const qsizetype at = trimmedLine.indexOf(stateName, 0, Qt::CaseInsensitive);
  return at >= 0 && at <= 2 ? at : -1;
}

bool isNameCharacter(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

enum class StateMatch { None, LongerName, WholeName };

StateMatch matchState(const QString& lineText, const QString& stateName) {
  const QString trimmed = lineText.trimmed();
  const qsizetype at = stateNameAt(trimmed, stateName);
  if (at < 0) return StateMatch::None;
  const qsizetype after = at + stateName.size();
  return after < trimmed.size() && isNameCharacter(trimmed.at(after)) ? StateMatch::LongerName
                                                                       : StateMatch::WholeName;
}

}  // namespace

bool lineStartsWithState(const QString& lineText, const QString& stateName) {
  return stateNameAt(lineText.trimmed(), stateName) >= 0;
}

int findStateLine(const std::function<QString(int)>& lineText, int lineCount, int startLine,
                  const QString& stateName) {
  // Every line counts, the first ones included: a state defined at the top
  // of a file must be reachable.
  if (startLine >= 0 && lineStartsWithState(lineText(startLine), stateName)) return startLine;
  int longerName = -1;
  const int farthest = std::max(startLine, lineCount - 1 - startLine);
  for (int distance = 1; distance <= farthest; ++distance) {
    for (const int line : {startLine - distance, startLine + distance}) {
      if (line < 0 || line >= lineCount) continue;
      const StateMatch match = matchState(lineText(line), stateName);
      if (match == StateMatch::WholeName) return line;
      if (match == StateMatch::LongerName && longerName < 0) longerName = line;
    }
  }
  if (longerName >= 0) return longerName;
  for (int line = startLine; line >= 0; --line)
    if (lineText(line).trimmed().contains(QStringLiteral("script"), Qt::CaseInsensitive)) return line;
  return startLine;
}

CodeViewPlan planCodeView(const std::function<QString(int)>& lineText, int lineCount, int lLineNo,
                          const QString& stateName) {
  CodeViewPlan plan;
  if (namesAState(stateName)) {
    if (lLineNo < 0) return plan;
    int line = findStateLine(lineText, lineCount, lLineNo, stateName);
    if (lineCount < 2) {
      line = 0;
    } else if (line >= lineCount) {
      line = lineCount - 1;
      plan.firstVisibleLine = std::abs(lineCount - 2);
    } else if (line > 2) {
      plan.firstVisibleLine = line - 2;
    } else {
      // Line 1 at the top, unless the target is line 0 itself.
      plan.firstVisibleLine = line == 0 ? 0 : 1;
    }
    if (lineCount > 0) plan.selectLine = line;
    return plan;
  }

  // Without a state the target is the line after lLineNo; -1 stands for
  // line 0, and anything below it for line 0 as well.
  int line = std::max(lLineNo, -1);
  if (lineCount < 2) {
    // Too short to scroll.
  } else if (line > lineCount) {
    line = lineCount - 1;
    plan.firstVisibleLine = std::abs(lineCount - 2);
  } else if (line > 2) {
    plan.firstVisibleLine = line - 2;
  } else {
    plan.firstVisibleLine = line == -1 ? 0 : 1;
  }
  if (lineCount > 0 && lineCount >= line + 2) plan.selectLine = line + 1;
  return plan;
}

}  // namespace vxa
