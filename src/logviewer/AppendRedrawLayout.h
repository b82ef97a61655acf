#pragma once
// The output pane's text layout: the toolkit's plain-text layout, but an
// append at the end of the text has only the lines it touched drawn again.
// The toolkit's own spares the other lines only for an edit that reaches
// into the last line, so an append that ends with a line end (every line a
// log brings) had the whole pane drawn again: a line of a slow log cost the
// drawing of every line shown, and a fill of the whole pane, which the
// toolkit spreads over a thread pool and so waits for other threads.
#include <QPlainTextDocumentLayout>

namespace vxa::tailwick {

class AppendRedrawLayout final : public QPlainTextDocumentLayout {
public:
  using QPlainTextDocumentLayout::QPlainTextDocumentLayout;

  // An append of more lines than this has the pane drawn whole: more than
  // a pane shows, drawn line by line, costs no less than the whole pane.
  static constexpr int kMostLinesDrawnApart = 64;

protected:
  void documentChanged(int from, int charsRemoved, int charsAdded) override;
};

}  // namespace vxa::tailwick
