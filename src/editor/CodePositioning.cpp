#include "editor/CodePositioning.h"

#include <algorithm>
#include <functional>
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

// The line nearest startLine, in either direction, for which the test
// holds; above wins a tie. -1 when there is none.
int nearestLine(int lineCount, int startLine, const std::function<bool(int)>& holds) {
  const int farthest = std::max(startLine, lineCount - 1 - startLine);
  for (int distance = 1; distance <= farthest; ++distance) {
    for (const int line : {startLine - distance, startLine + distance}) {
      if (line >= 0 && line < lineCount && holds(line)) return line;
    }
  }
  return -1;
}

}  // namespace

bool lineDefinesState(const QString& lineText, const QString& stateName) {
  if (stateName.isEmpty()) return false;
  const QString trimmed = lineText.trimmed();
  if (!trimmed.startsWith(stateName, Qt::CaseInsensitive)) return false;
  qsizetype at = stateName.size();
  while (at < trimmed.size() && (trimmed.at(at) == u' ' || trimmed.at(at) == u'\t')) ++at;
  return at < trimmed.size() && trimmed.at(at) == u'=';
}

bool lineStartsWithState(const QString& lineText, const QString& stateName) {
  return stateNameAt(lineText.trimmed(), stateName) >= 0;
}

int findStateLine(const std::function<QString(int)>& lineText, int lineCount, int startLine,
                  const QString& stateName) {
  // Every line counts, the first ones included: a state defined at the top
  // of a file must be reachable.
  const bool startInFile = startLine >= 0 && startLine < lineCount;
  // A comment or another state that mentions the name near its start may
  // stand nearer than the definition after an edit; only a definition is
  // taken while the file holds one.
  if (startInFile && lineDefinesState(lineText(startLine), stateName)) return startLine;
  const int definition =
      nearestLine(lineCount, startLine, [&](int line) { return lineDefinesState(lineText(line), stateName); });
  if (definition >= 0) return definition;

  if (startInFile && lineStartsWithState(lineText(startLine), stateName)) return startLine;
  const int wholeName = nearestLine(lineCount, startLine, [&](int line) {
    return matchState(lineText(line), stateName) == StateMatch::WholeName;
  });
  if (wholeName >= 0) return wholeName;
  const int longerName = nearestLine(lineCount, startLine, [&](int line) {
    return matchState(lineText(line), stateName) == StateMatch::LongerName;
  });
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
