#include "logviewer/OutputPane.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>

namespace vxa::tailwick {

OutputPane::OutputPane(QWidget* parent) : QPlainTextEdit(parent) {
  setObjectName(QStringLiteral("txtOutput"));
  setAccessibleName(QStringLiteral("Log output"));
  setReadOnly(true);
  // Cuts and appends are never undone; an undo history would only hold a
  // second copy of the log.
  setUndoRedoEnabled(false);
  // Log lines are read as they stand; without wrapping the pane also lays
  // out a line once, however often the window is resized.
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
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
  if (text.isEmpty()) return;
  setBackground(back);
  const PaneView noted = view();

  // Every line end counts, also those of text older than the pane can show.
  linesReceived_ += before.lineEnds + text.count(QLatin1Char('\n'));
  // A CR held back belonged to text before what was passed over.
  if (before.any) lineEnds_.reset();
  QStringView received = text;
  if (received.size() > kIncomingKeep) {
    received = received.last(kIncomingKeep);
    // A CR held back belonged to the text passed over.
    lineEnds_.reset();
  }
  const QString plain = lineEnds_.take(received);
  const AppendPlan plan = planAppend(length(), plain.size());

  // One edit, repainted once after the whole change, keeps a burst of output
  // cheap.
  setUpdatesEnabled(false);
  if (plan.paneCut >= length()) {
    clear();
  } else if (plan.paneCut > 0) {
    QTextCursor front(document());
    front.setPosition(plan.paneCut, QTextCursor::KeepAnchor);
    front.removeSelectedText();
  }
  QTextCursor end(document());
  end.movePosition(QTextCursor::End);
  QTextCharFormat format;
  format.setForeground(fore);
  // Copied again only when its front is skipped.
  end.insertText(plan.skip == 0 ? plain : plain.sliced(plan.skip), format);

  if (!paused) {
    select(length() - 1, 1);
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
  } else {
    const PaneView kept = viewAfterCut(noted, plan.paneCut);
    if (noted.selLength > 1)
      select(kept.selStart, kept.selLength);
    else
      select(kept.firstVisible, 0);
    showFromCharacter(kept.firstVisible);
  }
  setUpdatesEnabled(true);
}

void OutputPane::clearPane() {
  clear();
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
