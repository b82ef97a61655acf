#pragma once
// Which lines differ between two texts, for the side-by-side compare of a
// working copy and one of its revisions, and the argument list of a user's
// own compare tool.
#include <QList>
#include <QSet>
#include <QStringList>
#include <QStringView>
#include <vector>

namespace vxa {

// One row of the two texts lined up side by side: a line of each, or a
// line on one side opposite a blank filler (-1) on the other.
struct DiffRow {
  int left = -1;   // 0-based line of the left text, -1 for a filler
  int right = -1;  // the same for the right text
  bool changed = false;  // an unchanged row holds the same line on both sides
  bool operator==(const DiffRow&) const = default;
};

struct LineDiff {
  QSet<int> changedLeft;   // 0-based lines of the left text not in the common part
  QSet<int> changedRight;  // the same for the right text
  // Every line of both texts in order, lined up: the common lines share a
  // row; between two of them the changed lines of the two sides are paired
  // row by row, and the shorter side is filled out with fillers.
  QList<DiffRow> rows;
};

// A shortest edit script between the two lists of lines (Myers' O(ND)
// algorithm in linear space), so only lines that changed are marked, at any
// size and without a limit on the number of line pairs. Lines that occur
// nowhere on the other side are marked before the search, which keeps it
// short for texts that differ a lot. Only in a pathological text (very many
// edits among lines that all recur on both sides) does the search stop
// early at its best point so far: the lines it marks then are still all
// different, but perhaps more than the fewest possible.
LineDiff diffLines(const std::vector<QStringView>& left, const std::vector<QStringView>& right);
LineDiff diffLines(const QStringList& left, const QStringList& right);
// The same rows alone, for a caller that reads the changed lines off them.
QList<DiffRow> diffRows(const std::vector<QStringView>& left, const std::vector<QStringView>& right);

// The compare tool's stored arguments split into words as a shell would
// (quotes group, nothing is expanded), with %Master% and %Archived% (any
// letter case) replaced inside each word by the two paths. The result is an
// argument list: the paths stay one argument each whatever they hold.
QStringList compareToolArguments(const QString& storedArguments, const QString& master, const QString& archived);

}  // namespace vxa
