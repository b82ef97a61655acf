#include "editor/CodePositioning.h"

#include <algorithm>
#include <cstdlib>

namespace vxa {

bool namesAState(const QString& stateName) {
  return !stateName.isEmpty() && stateName.compare(kFunctionRowMarker, Qt::CaseInsensitive) != 0;
}

bool lineStartsWithState(const QString& lineText, const QString& stateName) {
  if (stateName.isEmpty()) return false;
  const qsizetype at = lineText.trimmed().indexOf(stateName, 0, Qt::CaseInsensitive);
  return at >= 0 && at <= 2;
}

int findStateLine(const std::function<QString(int)>& lineText, int startLine, const QString& stateName) {
  // Every line counts, the first ones included: a state defined at the top
  // of a file must be reachable.
  for (int line = startLine; line >= 0; --line)
    if (lineStartsWithState(lineText(line), stateName)) return line;
  for (int line = startLine; line >= 0; --line)
    if (lineText(line).trimmed().contains(QStringLiteral("script"), Qt::CaseInsensitive)) return line;
  return startLine;
}

CodeViewPlan planCodeView(const std::function<QString(int)>& lineText, int lineCount, int lLineNo,
                          const QString& stateName) {
  CodeViewPlan plan;
  if (namesAState(stateName)) {
    if (lLineNo < 0) return plan;
    int line = findStateLine(lineText, lLineNo, stateName);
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
