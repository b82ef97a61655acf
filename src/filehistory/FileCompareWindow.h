#pragma once
// The in-process compare of a working copy and one of its revisions: the
// two texts side by side, lined up row by row (a blank filler opposite a
// line that only one side has), changed rows marked, both panes scrolling
// together.
#include <QList>
#include <QPlainTextEdit>
#include <QWidget>
#include <vector>

namespace vxa {

// One side of the compare. The marks are painted behind the visible rows
// only, so a compare of 100,000 changed lines costs no more to show than
// one of a few.
class ComparePane : public QPlainTextEdit {
public:
  enum class Row : char { Same, Changed, Filler };
  explicit ComparePane(QWidget* parent);
  // The pane's text, one row a line, and what each row is.
  void setRows(const QString& text, std::vector<Row> rows);
  Row rowKind(int row) const { return row >= 0 && row < int(rows_.size()) ? rows_[size_t(row)] : Row::Same; }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  std::vector<Row> rows_;
};

class frmArchiveCompare : public QWidget {
public:
  // The window belongs to `owner` (the archive viewer): a window of its own
  // that takes input while its owner is shown modally, and goes with it.
  frmArchiveCompare(const QString& masterPath, const QString& archivedPath, QWidget* owner = nullptr);
  // 0-based lines of each file marked as changed.
  QList<int> markedLeft() const { return markedLeft_; }
  QList<int> markedRight() const { return markedRight_; }
  ComparePane* leftPane() const { return left_; }
  ComparePane* rightPane() const { return right_; }

private:
  QList<int> markedLeft_, markedRight_;
  ComparePane *left_, *right_;
};

// A file's lines as the editor reads them (its encoding, CR LF or LF ends).
QStringList compareLinesOf(const QString& path);

}  // namespace vxa
