#pragma once
// The in-process compare of a working copy and one of its revisions: the
// two texts side by side, lined up row by row (a blank filler opposite a
// line that only one side has), changed rows marked, both panes scrolling
// together.
#include "filehistory/FileComparePane.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QWidget>
#include <vector>

namespace vxa {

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

// A file's text as the editor reads it (its encoding), and its lines (CR LF
// or LF ends) as views into that text. It is moved, never copied, so the
// views keep pointing into its own text.
struct CompareText {
  QString text;
  std::vector<QStringView> lines;
  CompareText() = default;
  CompareText(CompareText&&) = default;
  CompareText& operator=(CompareText&&) = default;
  CompareText(const CompareText&) = delete;
  CompareText& operator=(const CompareText&) = delete;
};
CompareText compareTextOf(const QString& path);
// The same lines as strings.
QStringList compareLinesOf(const QString& path);

}  // namespace vxa
