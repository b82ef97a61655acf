#include "logviewer/AppendRedrawLayout.h"

#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextDocument>

namespace vxa::tailwick {

void AppendRedrawLayout::documentChanged(int from, int charsRemoved, int charsAdded) {
  const QTextDocument& text = *document();
  const QTextBlock first = text.findBlock(from);
  const bool atEnd = charsRemoved == 0 && charsAdded > 0 && from + charsAdded == text.characterCount() - 1;
  if (!atEnd || text.blockCount() - first.blockNumber() > kMostLinesDrawnApart) {
    QPlainTextDocumentLayout::documentChanged(from, charsRemoved, charsAdded);
    return;
  }
  // The toolkit lays the lines out and keeps its counts; only what it asks
  // to have drawn is left out, and asked for here line by line. The lines
  // before the append did not move, so they stay as they were drawn.
  {
    const QSignalBlocker quiet(this);
    QPlainTextDocumentLayout::documentChanged(from, charsRemoved, charsAdded);
  }
  emit documentSizeChanged(documentSize());
  for (QTextBlock block = first; block.isValid(); block = block.next()) emit updateBlock(block);
}

}  // namespace vxa::tailwick
