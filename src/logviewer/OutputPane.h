#pragma once
// The log viewer's output pane: plain text in a bounded document, each
// character with its own colour. Text is only ever inserted as plain text;
// nothing the server sends is read as markup.
#include "logviewer/OutputBound.h"

#include <QColor>
#include <QPlainTextEdit>
#include <QTextCharFormat>
#include <optional>

namespace vxa::tailwick {

class OutputPane : public QPlainTextEdit {
  Q_OBJECT
public:
  explicit OutputPane(QWidget* parent = nullptr);

  // Appends one piece of received output in the given colours, in one edit
  // that inserts only what the bound lets the pane keep. Not paused,
  // the pane then ends at its last character, which is selected and in view;
  // paused, the reader's first visible line and a selection longer than one
  // character stay where they were, also when the bound cut old text.
  // `before`: output received ahead of the text that never came this far.
  void appendLog(const QString& text, const QColor& fore, const QColor& back, bool paused,
                 const PassedOver& before = {});

  // The same append made a slice at a time, so that the window answers
  // between slices however much text a flood brings: beginAppend() plans
  // it (first finishing one begun before), each appendSlice() inserts at
  // most `characters` more, in the pause mode of that moment, and says
  // whether any are left. The pane is drawn again after the last one, when
  // its text, colours, line count and view are those appendLog() gives. finishAppend() makes
  // what is left at once; clearPane() drops it.
  void beginAppend(const QString& text, const QColor& fore, const QColor& back, const PassedOver& before = {});
  bool appendSlice(qsizetype characters, bool paused);
  void finishAppend(bool paused);
  bool appending() const { return appending_.has_value(); }

  // Draws now what changed in the window and waits to be drawn, and only
  // that: a repaint() would draw the whole pane again.
  void paintNow();

  // Empties the pane.
  void clearPane();

  // Characters the pane holds.
  int length() const;
  // The character index at which the first visible line starts.
  int firstVisibleCharIndex() const;
  PaneView view() const;

  void setBackground(const QColor& back);

  // Gives the selected characters a colour; false when nothing is selected.
  bool colourSelection(const QColor& colour);

  // Line ends received since the pane was made, cut or not: how much of the
  // log has reached the pane.
  qint64 linesReceived() const { return linesReceived_; }

signals:
  // A press of the right button, where the popup menu opens.
  void rightButtonPressed(const QPoint& globalPosition);

protected:
  void mousePressEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

private:
  void select(int start, int length);
  void showFromCharacter(int position);

  // An append begun and not yet made whole: the text still to insert from
  // `next` on, the pane's front the bound cuts before it, the line ends of
  // the received text that will not be inserted (counted with the first
  // slice), its colour, and once the first slice is in, the reader's view
  // before it.
  struct Appending {
    QString plain;
    qsizetype next = 0;
    int paneCut = 0;
    qint64 uninsertedLineEnds = 0;
    QTextCharFormat format;
    std::optional<PaneView> noted;
    // Whether the pane's drawing waits for the last slice: when there are
    // several.
    bool hidden = false;
  };
  std::optional<Appending> appending_;
  // The pause mode of the last slice made.
  bool slicedPaused_ = false;
  LineEndJoiner lineEnds_;
  qint64 linesReceived_ = 0;
  QColor background_;
};

}  // namespace vxa::tailwick
