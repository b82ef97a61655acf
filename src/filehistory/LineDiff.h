#pragma once
// Which lines differ between two texts, for the side-by-side compare of a
// working copy and one of its revisions.
#include <QSet>
#include <QStringList>

namespace vxa {

struct LineDiff {
  QSet<int> changedLeft;   // 0-based lines of the left text not in the common part
  QSet<int> changedRight;  // the same for the right text
};

// A longest common subsequence of lines; every line outside it is changed.
// Beyond a few million line pairs the unmatched middle (after the common
// start and end) is marked changed as a whole rather than compared.
LineDiff diffLines(const QStringList& left, const QStringList& right);

// The compare tool's stored arguments split into words as a shell would
// (quotes group, nothing is expanded), with %Master% and %Archived% (any
// letter case) replaced inside each word by the two paths. The result is an
// argument list: the paths stay one argument each whatever they hold.
QStringList compareToolArguments(const QString& storedArguments, const QString& master, const QString& archived);

}  // namespace vxa
