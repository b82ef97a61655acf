#pragma once
// Where a jump to code lands, worked out from the editor's lines alone: the
// upward search for a state's line and the line to select and scroll to.
// The main window's PositionCodeView applies the plan to an editor.
#include <QString>
#include <functional>

namespace vxa {

// The state list marks function rows with this in place of a phrase name;
// passed as a state name it means "no state".
inline const QString kFunctionRowMarker = QStringLiteral("<spanky>");

// True for a real state name: not empty and not the function-row marker.
bool namesAState(const QString& stateName);

// A line defines a state when its trimmed text begins with the whole name
// (any case), followed by blanks or tabs, if any, and "=": "Ask = Backend"
// defines Ask; "AskAccount = Backend", "//Ask", "; Ask", "\"Ask\"" and
// "ReAsk = Backend" do not.
bool lineDefinesState(const QString& lineText, const QString& stateName);

// The loose rule, for files where no line defines the state: a line belongs
// to it when the name (any case) first occurs within the first three
// characters of the line's trimmed text. A longer name that begins with the
// state name matches too; "goto = Name" does not.
bool lineStartsWithState(const QString& lineText, const QString& stateName);

// The state's line, searched for from startLine, the line the last compile
// gave it. Edits since then move definitions, in either direction, so the
// nearest line below is as good as the nearest above (above wins a tie).
// startLine itself is kept when it still defines the state; elsewhere the
// nearest line that defines it wins. Only in a file where no line defines
// it does the loose rule apply: startLine when it matches at all, else the
// nearest line where the name stands whole, else the nearest where it begins
// a longer name. When nothing matches, the nearest line at or above
// startLine whose text holds "script" (any case) is taken; when there is
// none either, startLine itself.
int findStateLine(const std::function<QString(int)>& lineText, int lineCount, int startLine,
                  const QString& stateName);

struct CodeViewPlan {
  int selectLine = -1;        // -1: nothing is selected
  int firstVisibleLine = -1;  // -1: the editor is not scrolled
  bool operator==(const CodeViewPlan&) const = default;
};

// The plan for an editor of lineCount lines.
// With a state name, lLineNo is where the search starts and the state's line
// is selected; a negative lLineNo positions nothing.
// Without one, the line after lLineNo is selected, so a caller that wants
// line T passes T - 1 (and -1 reaches line 0); a target beyond the last
// line selects nothing and only scrolls towards the end.
// The scroll leaves two lines of context above a state's line and three
// above a line selected without a state.
CodeViewPlan planCodeView(const std::function<QString(int)>& lineText, int lineCount, int lLineNo,
                          const QString& stateName);

}  // namespace vxa
