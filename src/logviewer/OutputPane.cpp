#include "logviewer/OutputPane.h"

#include "logviewer/AppendRedrawLayout.h"

#include <QCoreApplication>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>

namespace vxa::tailwick {

OutputPane::OutputPane(QWidget* parent) : QPlainTextEdit(parent) {
  setObjectName(QStringLiteral("txtOutput"));
  setAccessibleName(QStringLiteral("Log output"));
  // A line appended has only the lines it touched drawn again.
  auto* text = new QTextDocument(this);
  text->setDocumentLayout(new AppendRedrawLayout(text));
  setDocument(text);
  setReadOnly(true);
  // Cuts and appends are never undone; an undo history would only hold a
  // second copy of the log.
  setUndoRedoEnabled(false);
  // Log lines are read as they stand; without wrapping the pane also lays
  // out a line once, however often the window is resized.
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  // The font keeps its shaping: without it Arabic letters lose their
  // joined forms and an accent is not placed on its letter.
  QFont font(QStringLiteral("Courier New"));
  font.setStyleHint(QFont::Monospace);
  setFont(font);
}

int OutputPane::length() const { return document()->characterCount() - 1; }

int OutputPane::firstVisibleCharIndex() const { return firstVisibleBlock().position(); }

PaneView OutputPane::view() const {
  const QTextCursor cursor = textCursor();
  return {firstVisibleCharIndex(), cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart()};
}

void OutputPane::setBackground(const QColor& back) {
  if (back == background_) return;
  background_ = back;
  QPalette colours = palette();
  colours.setColor(QPalette::Base, back);
  setPalette(colours);
}

void OutputPane::select(int start, int length) {
  QTextCursor cursor(document());
  cursor.setPosition(std::clamp(start, 0, this->length()));
  cursor.setPosition(std::clamp(start + length, 0, this->length()), QTextCursor::KeepAnchor);
  setTextCursor(cursor);
}

void OutputPane::showFromCharacter(int position) {
  // Without wrapping, the scroll bar counts blocks, one line each.
  verticalScrollBar()->setValue(document()->findBlock(position).blockNumber());
}

void OutputPane::appendLog(const QString& text, const QColor& fore, const QColor& back, bool paused,
                           const PassedOver& before) {
  beginAppend(text, fore, back, before);
  finishAppend(paused);
}

void OutputPane::beginAppend(const QString& text, const QColor& fore, const QColor& back, const PassedOver& before) {
  // Appends are made in the order they came: one begun before is made
  // whole first, in the pause mode of its last slice.
  finishAppend(slicedPaused_);
  if (text.isEmpty()) return;
  setBackground(back);

  Appending append;
  // Every line end counts, also those of text older than the pane can show.
  append.uninsertedLineEnds = before.lineEnds;
  // A CR held back belonged to text before what was passed over.
  if (before.any) lineEnds_.reset();
  QStringView received = text;
  if (received.size() > kIncomingKeep) {
    append.uninsertedLineEnds += received.first(received.size() - kIncomingKeep).count(QLatin1Char('\n'));
    received = received.last(kIncomingKeep);
    // A CR held back belonged to the text passed over.
    lineEnds_.reset();
  }
  append.plain = lineEnds_.take(received);
  const AppendPlan plan = planAppend(length(), append.plain.size());
  append.paneCut = plan.paneCut;
  // What the bound would cut again is never inserted; the joiner leaves
  // every LF where it was, so its line ends are counted here.
  append.next = plan.skip;
  append.uninsertedLineEnds += QStringView(append.plain).first(plan.skip).count(QLatin1Char('\n'));
  append.format.setForeground(fore);
  appending_ = std::move(append);
}

bool OutputPane::appendSlice(qsizetype characters, bool paused) {
  if (!appending_) return false;
  slicedPaused_ = paused;
  Appending& append = *appending_;
  qsizetype count = std::min(std::max<qsizetype>(characters, 1), append.plain.size() - append.next);
  // A slice never ends between the halves of a surrogate pair.
  if (append.next + count < append.plain.size() && append.plain.at(append.next + count - 1).isHighSurrogate())
    ++count;
  const QStringView slice = QStringView(append.plain).sliced(append.next, count);
  const qsizetype sliceLines = slice.count(QLatin1Char('\n'));
  linesReceived_ += std::exchange(append.uninsertedLineEnds, 0) + sliceLines;

  if (!append.noted) {
    // The first slice: what the reader saw, and the bound's cut. An append
    // of several slices is drawn again only once the last one is in, so it
    // costs one drawing however many slices it takes, and the reader never
    // sees half of it. So is one that has the whole pane drawn anyway (the
    // bound cuts its front, or more lines come than are drawn apart): its
    // scrolling then costs no drawing of its own. A few lines made whole
    // in this call are never seen half made either, and draw only what
    // they changed.
    append.noted = view();
    append.hidden = append.next + count < append.plain.size() || append.paneCut > 0 ||
                    sliceLines > AppendRedrawLayout::kMostLinesDrawnApart;
    if (append.hidden) setUpdatesEnabled(false);
    if (append.paneCut >= length()) {
      clear();
    } else if (append.paneCut > 0) {
      QTextCursor front(document());
      front.setPosition(append.paneCut, QTextCursor::KeepAnchor);
      front.removeSelectedText();
    }
  }
  QTextCursor end(document());
  end.movePosition(QTextCursor::End);
  // The whole text when it goes in whole; a copy of the slice otherwise.
  end.insertText(append.next == 0 && count == append.plain.size() ? append.plain : slice.toString(), append.format);
  append.next += count;
  if (append.next < append.plain.size()) return true;

  if (!paused) {
    select(length() - 1, 1);
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
  } else {
    const PaneView kept = viewAfterCut(*append.noted, append.paneCut);
    if (append.noted->selLength > 1)
      select(kept.selStart, kept.selLength);
    else
      select(kept.firstVisible, 0);
    showFromCharacter(kept.firstVisible);
  }
  if (append.hidden) setUpdatesEnabled(true);
  appending_.reset();
  return false;
}

void OutputPane::finishAppend(bool paused) {
  if (appending_) appendSlice(appending_->plain.size(), paused);
}

void OutputPane::paintNow() { QCoreApplication::sendPostedEvents(window(), QEvent::UpdateRequest); }

void OutputPane::clearPane() {
  appending_.reset();
  clear();
  setUpdatesEnabled(true);
  lineEnds_.reset();
}

bool OutputPane::colourSelection(const QColor& colour) {
  QTextCursor cursor = textCursor();
  if (!cursor.hasSelection()) return false;
  QTextCharFormat format;
  format.setForeground(colour);
  cursor.mergeCharFormat(format);
  return true;
}

void OutputPane::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    emit rightButtonPressed(event->globalPosition().toPoint());
    return;
  }
  QPlainTextEdit::mousePressEvent(event);
}

// The window's own popup menu replaces the standard one.
void OutputPane::contextMenuEvent(QContextMenuEvent* event) { event->accept(); }

}  // namespace vxa::tailwick
