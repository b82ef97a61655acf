#pragma once
// One side of the compare: its rows painted straight from the side's text,
// only the rows and columns in view, so neither a line of megabytes nor a
// million lines costs more to show than a screenful, and the memory is the
// text, one view a line and five bytes a row. The user selects text in it
// as in a read-only editor (mouse, Shift with the keys, Select All) and
// copies it; nothing in it can be changed.
#include <QAbstractScrollArea>
#include <QRect>
#include <QString>
#include <QStringView>
#include <vector>

class QAction;

namespace vxa {

class ComparePane : public QAbstractScrollArea {
  Q_OBJECT
public:
  enum class Row : char { Same, Changed, Filler };
  // A place between characters: a row and a UTF-16 index into its line,
  // from 0 to the line's length (its end). Never inside a surrogate pair.
  struct Place {
    int row = 0;
    qsizetype index = 0;
    friend bool operator==(const Place&, const Place&) = default;
    friend auto operator<=>(const Place&, const Place&) = default;
  };
  // Whether a filler row's blank line belongs to the text asked for.
  enum class Fillers { Left, Blank };

  explicit ComparePane(QWidget* parent);
  // The side's text, its lines as views into it, and for each row the
  // 0-based line it shows (-1 for a filler) and what it is.
  void setRows(QString text, std::vector<QStringView> lines, std::vector<int> rowLines, std::vector<Row> kinds);
  int rowCount() const { return int(rowLines_.size()); }
  QString rowText(int row) const { return rowView(row).toString(); }
  // The row's line as a view into the side's text; empty for a filler.
  QStringView rowView(int row) const;
  Row rowKind(int row) const { return row >= 0 && row < int(kinds_.size()) ? kinds_[size_t(row)] : Row::Same; }
  // Grows by one at every setRows, so what is worked out from the rows is
  // known to be stale.
  int rowsVersion() const { return rowsVersion_; }

  // --- Selection ------------------------------------------------------------
  Place caret() const { return caret_; }
  Place anchor() const { return anchor_; }
  bool hasSelection() const { return anchor_ != caret_; }
  // Selects from anchor to caret, each brought into the rows; the caret is
  // scrolled into view.
  void setSelection(Place anchor, Place caret);
  void selectAll();
  // The selected lines as the file holds them, ended by "\n" between
  // lines; a filler is no line of the file and is left out.
  QString selectedText() const;
  // The text between two places, rows ended by "\n".
  QString textBetween(Place from, Place to, Fillers fillers) const;
  // The nearest place to a point of the viewport, and where a place's
  // character is drawn in the viewport (one column wide at a line's end).
  Place placeAt(QPoint point) const;
  QRect placeRect(Place place) const;
  void ensureVisible(Place place);
  // Puts the selection on the clipboard; nothing when none.
  void copy() const;
  QAction* copyAction() const { return copyAction_; }
  QAction* selectAllAction() const { return selectAllAction_; }

protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

private:
  void updateScrollRanges();
  int rowHeight() const;
  int columnWidth() const;
  Place clamped(Place place) const;
  // The caret moved by one key, or nothing for a key that moves none.
  bool movedByKey(const QKeyEvent& event, Place& to) const;
  void moveCaret(Place to, bool extend);

  QString text_;
  std::vector<QStringView> lines_;  // views into text_
  std::vector<int> rowLines_;
  std::vector<Row> kinds_;
  qsizetype widestColumns_ = 0;
  int rowsVersion_ = 0;
  Place anchor_, caret_;
  QAction* copyAction_;
  QAction* selectAllAction_;
};

}  // namespace vxa
