#pragma once
// One side of the compare: its rows painted straight from the side's text,
// only the rows and columns in view, so neither a line of megabytes nor a
// million lines costs more to show than a screenful, and the memory is the
// text and one span a row.
#include <QAbstractScrollArea>
#include <QString>
#include <vector>

namespace vxa {

class ComparePane : public QAbstractScrollArea {
public:
  enum class Row : char { Same, Changed, Filler };
  // A row's characters in the side's text; a filler has none.
  struct Span {
    qsizetype start = 0;
    qsizetype length = -1;  // -1: a filler
  };
  explicit ComparePane(QWidget* parent);
  // The side's text and, for each row, its characters and what it is.
  void setRows(const QString& text, std::vector<Span> spans, std::vector<Row> kinds);
  int rowCount() const { return int(spans_.size()); }
  QString rowText(int row) const;
  Row rowKind(int row) const { return row >= 0 && row < int(kinds_.size()) ? kinds_[size_t(row)] : Row::Same; }

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

private:
  void updateScrollRanges();
  int rowHeight() const;
  int columnWidth() const;

  QString text_;
  std::vector<Span> spans_;
  std::vector<Row> kinds_;
  qsizetype widestColumns_ = 0;
};

}  // namespace vxa
