#pragma once
// What an assistive client reads of a compare pane: a read-only text whose
// lines are the pane's rows (a filler row a blank line), each ended by "\n"
// but the last, counted in code points as every accessible text of the
// program counts them. It is answered from the pane's rows where they
// stand; only a client that asks for the whole text has it built.

namespace vxa {

class ComparePane;

// Makes every ComparePane answer assistive clients through the text above.
// The pane's constructor calls it; calls after the first change nothing.
void installComparePaneAccessibility();
// Tells an active client that the pane's selection changed, and its caret
// moved when `caretMoved`.
void reportComparePaneSelection(ComparePane* pane, bool caretMoved);

}  // namespace vxa
