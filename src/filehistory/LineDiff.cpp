#include "filehistory/LineDiff.h"

#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace vxa {
namespace {

// The shortest edit script between two sequences of line numbers (equal
// numbers: equal lines). It only marks which elements are not in the common
// part; the search keeps its own work list, so no input nests calls deeply.
class ShortestEditScript {
public:
  ShortestEditScript(const std::vector<int>& a, const std::vector<int>& b)
      : a_(a), b_(b), changedA_(a.size(), 0), changedB_(b.size(), 0) {
    const size_t diagonals = a.size() + b.size() + 3;
    forward_.assign(diagonals, 0);
    backward_.assign(diagonals, 0);
    offset_ = static_cast<int>(b.size()) + 1;
    costLimit_ = std::max(1024, static_cast<int>(std::sqrt(static_cast<double>(diagonals))));
  }

  void run() {
    std::vector<Box> work{{0, static_cast<int>(a_.size()), 0, static_cast<int>(b_.size())}};
    while (!work.empty()) {
      Box box = work.back();
      work.pop_back();
      while (box.aLo < box.aHi && box.bLo < box.bHi && a_[box.aLo] == b_[box.bLo]) ++box.aLo, ++box.bLo;
      while (box.aLo < box.aHi && box.bLo < box.bHi && a_[box.aHi - 1] == b_[box.bHi - 1]) --box.aHi, --box.bHi;
      if (box.aLo == box.aHi || box.bLo == box.bHi) {
        std::fill(changedA_.begin() + box.aLo, changedA_.begin() + box.aHi, 1);
        std::fill(changedB_.begin() + box.bLo, changedB_.begin() + box.bHi, 1);
        continue;
      }
      const Point split = middle(box);
      const bool atStart = split.x == box.aLo && split.y == box.bLo;
      const bool atEnd = split.x == box.aHi && split.y == box.bHi;
      if (atStart || atEnd) {  // no progress possible: cannot happen, but never loop
        std::fill(changedA_.begin() + box.aLo, changedA_.begin() + box.aHi, 1);
        std::fill(changedB_.begin() + box.bLo, changedB_.begin() + box.bHi, 1);
        continue;
      }
      work.push_back({box.aLo, split.x, box.bLo, split.y});
      work.push_back({split.x, box.aHi, split.y, box.bHi});
    }
  }

  const std::vector<char>& changedA() const { return changedA_; }
  const std::vector<char>& changedB() const { return changedB_; }

private:
  struct Box {
    int aLo, aHi, bLo, bHi;
  };
  struct Point {
    int x, y;
  };

  int& fwd(int diagonal) { return forward_[static_cast<size_t>(diagonal + offset_)]; }
  int& bwd(int diagonal) { return backward_[static_cast<size_t>(diagonal + offset_)]; }

  // A point on a shortest path through the box, about halfway along it:
  // the forward search from the top left and the backward search from the
  // bottom right, one edit at a time, until their furthest reaches on one
  // diagonal (x - y) meet.
  Point middle(const Box& box) {
    const int dmin = box.aLo - box.bHi, dmax = box.aHi - box.bLo;
    const int fmid = box.aLo - box.bLo, bmid = box.aHi - box.bHi;
    int fmin = fmid, fmax = fmid, bmin = bmid, bmax = bmid;
    const bool odd = ((fmid - bmid) & 1) != 0;
    fwd(fmid) = box.aLo;
    bwd(bmid) = box.aHi;
    for (int cost = 1;; ++cost) {
      if (fmin > dmin) fwd(--fmin - 1) = -1;
      else ++fmin;
      if (fmax < dmax) fwd(++fmax + 1) = -1;
      else --fmax;
      for (int d = fmax; d >= fmin; d -= 2) {
        const int low = fwd(d - 1), high = fwd(d + 1);
        int x = low >= high ? low + 1 : high;
        int y = x - d;
        while (x < box.aHi && y < box.bHi && a_[x] == b_[y]) ++x, ++y;
        fwd(d) = x;
        if (odd && bmin <= d && d <= bmax && bwd(d) <= x) return {x, y};
      }
      if (bmin > dmin) bwd(--bmin - 1) = std::numeric_limits<int>::max();
      else ++bmin;
      if (bmax < dmax) bwd(++bmax + 1) = std::numeric_limits<int>::max();
      else --bmax;
      for (int d = bmax; d >= bmin; d -= 2) {
        const int low = bwd(d - 1), high = bwd(d + 1);
        int x = low < high ? low : high - 1;
        int y = x - d;
        while (x > box.aLo && y > box.bLo && a_[x - 1] == b_[y - 1]) --x, --y;
        bwd(d) = x;
        if (!odd && fmin <= d && d <= fmax && x <= fwd(d)) return {x, y};
      }
      if (cost >= costLimit_) return furthestReach(box, fmin, fmax, bmin, bmax);
    }
  }

  // When the search grows too long: the point, forward or backward, that
  // got furthest from its corner.
  Point furthestReach(const Box& box, int fmin, int fmax, int bmin, int bmax) {
    int forwardBest = -1, forwardX = box.aLo;
    for (int d = fmax; d >= fmin; d -= 2) {
      int x = std::min(fwd(d), box.aHi), y = x - d;
      if (y > box.bHi) x = box.bHi + d, y = box.bHi;
      if (x + y > forwardBest) forwardBest = x + y, forwardX = x;
    }
    int backwardBest = std::numeric_limits<int>::max(), backwardX = box.aHi;
    for (int d = bmax; d >= bmin; d -= 2) {
      int x = std::max(box.aLo, bwd(d)), y = x - d;
      if (y < box.bLo) x = box.bLo + d, y = box.bLo;
      if (x + y < backwardBest) backwardBest = x + y, backwardX = x;
    }
    if ((box.aHi + box.bHi) - backwardBest < forwardBest - (box.aLo + box.bLo))
      return {forwardX, forwardBest - forwardX};
    return {backwardX, backwardBest - backwardX};
  }

  const std::vector<int>& a_;
  const std::vector<int>& b_;
  std::vector<char> changedA_, changedB_;
  std::vector<int> forward_, backward_;
  int offset_ = 0;
  int costLimit_ = 0;
};

// The lines of both sides as numbers, equal lines getting equal numbers.
struct NumberedLines {
  std::vector<int> left, right;
  std::vector<int> countLeft, countRight;  // occurrences of each number on each side
};

// Each line is hashed once, read where it stands in its text.
NumberedLines numberLines(const std::vector<QStringView>& left, const std::vector<QStringView>& right) {
  NumberedLines n;
  QHash<QStringView, int> numbers;
  numbers.reserve(qsizetype(left.size() + right.size()));
  // One lookup a line: a new line's slot holds 0 until it is numbered
  // (from 1 in the table, from 0 outside it).
  auto numberOf = [&](QStringView line) {
    int& slot = numbers[line];
    if (slot == 0) {
      slot = static_cast<int>(numbers.size());
      n.countLeft.push_back(0);
      n.countRight.push_back(0);
    }
    return slot - 1;
  };
  n.left.reserve(left.size());
  for (QStringView line : left) ++n.countLeft[n.left.emplace_back(numberOf(line))];
  n.right.reserve(right.size());
  for (QStringView line : right) ++n.countRight[n.right.emplace_back(numberOf(line))];
  return n;
}

std::vector<QStringView> viewsOf(const QStringList& lines) {
  return std::vector<QStringView>(lines.cbegin(), lines.cend());
}

// Which lines of each side are changed: lines found nowhere on the other
// side certainly are; the search then runs over the rest only.
void markChanged(const NumberedLines& n, std::vector<char>& changedLeft, std::vector<char>& changedRight) {
  changedLeft.assign(n.left.size(), 1);
  changedRight.assign(n.right.size(), 1);
  std::vector<int> a, b, atA, atB;
  a.reserve(n.left.size());
  atA.reserve(n.left.size());
  b.reserve(n.right.size());
  atB.reserve(n.right.size());
  for (size_t i = 0; i < n.left.size(); ++i)
    if (n.countRight[n.left[i]] > 0) a.push_back(n.left[i]), atA.push_back(static_cast<int>(i));
  for (size_t j = 0; j < n.right.size(); ++j)
    if (n.countLeft[n.right[j]] > 0) b.push_back(n.right[j]), atB.push_back(static_cast<int>(j));
  ShortestEditScript script(a, b);
  script.run();
  for (size_t i = 0; i < a.size(); ++i) changedLeft[atA[i]] = script.changedA()[i];
  for (size_t j = 0; j < b.size(); ++j) changedRight[atB[j]] = script.changedB()[j];
}

}  // namespace

LineDiff diffLines(const QStringList& left, const QStringList& right) { return diffLines(viewsOf(left), viewsOf(right)); }

LineDiff diffLines(const std::vector<QStringView>& left, const std::vector<QStringView>& right) {
  std::vector<char> changedLeft, changedRight;
  markChanged(numberLines(left, right), changedLeft, changedRight);
  LineDiff diff;
  const int n = static_cast<int>(left.size()), m = static_cast<int>(right.size());
  diff.rows.reserve(std::max(n, m));
  int i = 0, j = 0;
  while (i < n || j < m) {
    if (i < n && j < m && !changedLeft[i] && !changedRight[j]) {
      diff.rows.append({i++, j++, false});
      continue;
    }
    // The changed lines up to the next common one, paired side by side.
    const int fromI = i, fromJ = j;
    while (i < n && changedLeft[i]) diff.changedLeft.insert(i++);
    while (j < m && changedRight[j]) diff.changedRight.insert(j++);
    // The common lines of the two sides pair up one to one; should they ever
    // not, the line in the way is shown as changed rather than lost.
    if (i == fromI && j == fromJ) i < n ? diff.changedLeft.insert(i++) : diff.changedRight.insert(j++);
    for (int k = 0; k < std::max(i - fromI, j - fromJ); ++k)
      diff.rows.append({fromI + k < i ? fromI + k : -1, fromJ + k < j ? fromJ + k : -1, true});
  }
  return diff;
}

QStringList compareToolArguments(const QString& storedArguments, const QString& master, const QString& archived) {
  static const QRegularExpression masterTag(QStringLiteral("%Master%"), QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression archivedTag(QStringLiteral("%Archived%"), QRegularExpression::CaseInsensitiveOption);
  QStringList words = QProcess::splitCommand(storedArguments);
  for (QString& word : words) {
    // Split first, then substitute, so a path's blanks or quotes never
    // change where one argument ends.
    QString out;
    qsizetype pos = 0;
    while (pos < word.size()) {
      const auto m1 = masterTag.match(word, pos);
      const auto m2 = archivedTag.match(word, pos);
      const bool has1 = m1.hasMatch(), has2 = m2.hasMatch();
      if (!has1 && !has2) break;
      const bool useMaster = has1 && (!has2 || m1.capturedStart() < m2.capturedStart());
      const auto& m = useMaster ? m1 : m2;
      out += word.mid(pos, m.capturedStart() - pos) + (useMaster ? master : archived);
      pos = m.capturedEnd();
    }
    word = out + word.mid(pos);
  }
  return words;
}

}  // namespace vxa
