#include "filehistory/LineDiff.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <future>
#include <limits>
#include <utility>
#include <vector>

namespace vxa {
namespace {

// The shortest edit script between two sequences of line numbers (equal
// numbers: equal lines). It only marks which elements are not in the common
// part; the search keeps its own work list, so no input nests calls deeply.
class ShortestEditScript {
public:
  // costLimit: the most edits one search for a middle point may try.
  ShortestEditScript(const std::vector<int>& a, const std::vector<int>& b, int costLimit)
      : a_(a), b_(b), changedA_(a.size(), 0), changedB_(b.size(), 0), costLimit_(costLimit) {
    diagonals_ = a.size() + b.size() + 3;
    offset_ = static_cast<int>(b.size()) + 1;
  }

  // The cost limit for sequences of these sizes: about the square root of
  // their total, so a pathological pair stops early, at least 1024.
  static int costLimitFor(size_t aSize, size_t bSize) {
    return std::max(1024, static_cast<int>(std::sqrt(static_cast<double>(aSize + bSize + 3))));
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
      // The furthest reaches along the diagonals, only once a search is
      // needed: texts that differ only at their ends never need one.
      if (forward_.empty()) forward_.assign(diagonals_, 0), backward_.assign(diagonals_, 0);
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
  int costLimit_;
  size_t diagonals_ = 0;
  int offset_ = 0;
};

// A line's hash over its UTF-16 units: four independent chains of eight
// bytes a step while 32 bytes remain, which a processor runs side by side,
// then one chain. The seed differs from run to run, so which lines
// share a hash cannot be known in advance.
quint32 lineHash(QStringView line, quint64 seed) {
  constexpr quint64 kMultiplier = 0x9E3779B97F4A7C15ull;
  const auto step = [](quint64 h, const unsigned char* bytes) {
    quint64 word;
    std::memcpy(&word, bytes, 8);
    return std::rotl((h ^ word) * kMultiplier, 29);
  };
  const auto* bytes = reinterpret_cast<const unsigned char*>(line.data());
  size_t size = size_t(line.size()) * sizeof(char16_t);
  quint64 h = seed ^ (size * kMultiplier);
  if (size >= 32) {
    quint64 h1 = h + kMultiplier, h2 = h ^ 0xC2B2AE3D27D4EB4Full, h3 = h - kMultiplier;
    for (; size >= 32; bytes += 32, size -= 32) {
      h = step(h, bytes);
      h1 = step(h1, bytes + 8);
      h2 = step(h2, bytes + 16);
      h3 = step(h3, bytes + 24);
    }
    h = (h ^ std::rotl(h1, 16)) * kMultiplier ^ std::rotl(h2, 32) ^ std::rotl(h3 * kMultiplier, 48);
  }
  for (; size >= 8; bytes += 8, size -= 8) h = step(h, bytes);
  if (size > 0) {
    unsigned char last[8] = {};
    std::memcpy(last, bytes, size);
    h = step(h, last);
  }
  // The finish of MurmurHash3: every bit of h reaches the low ones.
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  h *= 0xC4CEB9FE1A85EC53ull;
  h ^= h >> 33;
  return quint32(h);
}

// An empty line may have no characters to point at at all.
bool sameLine(QStringView a, QStringView b) {
  return a.size() == b.size() &&
         (a.isEmpty() || std::memcmp(a.data(), b.data(), size_t(a.size()) * sizeof(char16_t)) == 0);
}

// The left side's distinct lines, each numbered in the order it first
// occurs: one flat open-addressing table of (hash, number) pairs, the
// lines themselves read where they stand in their text.
class LineNumbers {
public:
  LineNumbers() { slots_.assign(1024, Slot{}); }

  // The line's number, new if it was not in the table.
  int add(QStringView line, quint32 hash) {
    if ((distinct_.size() + 1) * 2 > slots_.size()) grow();
    Slot& slot = find(line, hash);
    if (slot.number < 0) {
      slot = {hash, int(distinct_.size())};
      distinct_.push_back(line);
    }
    return slot.number;
  }
  // The line's number, or -1 when the table does not hold it.
  int numberOf(QStringView line, quint32 hash) { return find(line, hash).number; }
  size_t size() const { return distinct_.size(); }
  // Asks for the slot a line of this hash starts its search at, ahead of
  // its turn: the slots are reached in no order the processor could guess.
  void prefetch(quint32 hash) const { __builtin_prefetch(&slots_[hash & (slots_.size() - 1)]); }

private:
  struct Slot {
    quint32 hash = 0;
    int number = -1;  // -1: empty
  };

  Slot& find(QStringView line, quint32 hash) {
    const size_t mask = slots_.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
      Slot& slot = slots_[i];
      if (slot.number < 0 || (slot.hash == hash && sameLine(distinct_[size_t(slot.number)], line))) return slot;
    }
  }

  void grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    const size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
      if (slot.number < 0) continue;
      size_t i = slot.hash & mask;
      while (slots_[i].number >= 0) i = (i + 1) & mask;
      slots_[i] = slot;
    }
  }

  std::vector<Slot> slots_;
  std::vector<QStringView> distinct_;
};

std::vector<quint32> hashesOf(const std::vector<QStringView>& lines, quint64 seed) {
  std::vector<quint32> hashes;
  hashes.reserve(lines.size());
  for (QStringView line : lines) hashes.push_back(lineHash(line, seed));
  return hashes;
}

// The lines of both sides as numbers, equal lines getting equal numbers; a
// line that occurs nowhere on the other side is -1, for it can only be
// changed.
struct NumberedLines {
  std::vector<int> left, right;
};

NumberedLines numberLines(const std::vector<QStringView>& left, const std::vector<QStringView>& right) {
  // How far ahead of its turn a line's slot is asked for.
  constexpr size_t kAhead = 16;
  const quint64 seed = QRandomGenerator::global()->generate64();
  // A long right side is hashed on a thread of its own beside the left.
  const auto policy = right.size() > 10000 ? std::launch::async : std::launch::deferred;
  std::future<std::vector<quint32>> rightHashing = std::async(policy, hashesOf, std::cref(right), seed);
  const std::vector<quint32> leftHashes = hashesOf(left, seed);
  NumberedLines n;
  LineNumbers numbers;
  n.left.reserve(left.size());
  for (size_t i = 0; i < left.size(); ++i) {
    if (i + kAhead < left.size()) numbers.prefetch(leftHashes[i + kAhead]);
    n.left.push_back(numbers.add(left[i], leftHashes[i]));
  }
  const std::vector<quint32> rightHashes = rightHashing.get();
  std::vector<char> onRight(numbers.size(), 0);
  n.right.reserve(right.size());
  for (size_t j = 0; j < right.size(); ++j) {
    if (j + kAhead < right.size()) numbers.prefetch(rightHashes[j + kAhead]);
    const int number = numbers.numberOf(right[j], rightHashes[j]);
    if (number >= 0) onRight[size_t(number)] = 1;
    n.right.push_back(number);
  }
  for (int& number : n.left)
    if (!onRight[size_t(number)]) number = -1;
  return n;
}

std::vector<QStringView> viewsOf(const QStringList& lines) {
  return std::vector<QStringView>(lines.cbegin(), lines.cend());
}

// Which lines of each side are changed: lines found nowhere on the other
// side certainly are; the search then runs over the rest only. The rest's
// common start and end are unchanged, as the search would find them first
// thing; only what lies between them is copied out for it.
void markChanged(const NumberedLines& n, std::vector<char>& changedLeft, std::vector<char>& changedRight) {
  const std::vector<int>&left = n.left, &right = n.right;
  changedLeft.assign(left.size(), 1);
  changedRight.assign(right.size(), 1);
  const auto kept = [](const std::vector<int>& numbers) {
    return size_t(std::count_if(numbers.begin(), numbers.end(), [](int number) { return number >= 0; }));
  };
  const int costLimit = ShortestEditScript::costLimitFor(kept(left), kept(right));
  size_t i = 0, j = 0, iEnd = left.size(), jEnd = right.size();
  for (;; ++i, ++j) {
    while (i < iEnd && left[i] < 0) ++i;
    while (j < jEnd && right[j] < 0) ++j;
    if (i == iEnd || j == jEnd || left[i] != right[j]) break;
    changedLeft[i] = changedRight[j] = 0;
  }
  for (;; --iEnd, --jEnd) {
    while (iEnd > i && left[iEnd - 1] < 0) --iEnd;
    while (jEnd > j && right[jEnd - 1] < 0) --jEnd;
    if (iEnd == i || jEnd == j || left[iEnd - 1] != right[jEnd - 1]) break;
    changedLeft[iEnd - 1] = changedRight[jEnd - 1] = 0;
  }
  std::vector<int> a, b, atA, atB;
  for (size_t k = i; k < iEnd; ++k)
    if (left[k] >= 0) a.push_back(left[k]), atA.push_back(static_cast<int>(k));
  for (size_t k = j; k < jEnd; ++k)
    if (right[k] >= 0) b.push_back(right[k]), atB.push_back(static_cast<int>(k));
  ShortestEditScript script(a, b, costLimit);
  script.run();
  for (size_t k = 0; k < a.size(); ++k) changedLeft[atA[k]] = script.changedA()[k];
  for (size_t k = 0; k < b.size(); ++k) changedRight[atB[k]] = script.changedB()[k];
}

}  // namespace

LineDiff diffLines(const QStringList& left, const QStringList& right) { return diffLines(viewsOf(left), viewsOf(right)); }

QList<DiffRow> diffRows(const std::vector<QStringView>& left, const std::vector<QStringView>& right) {
  std::vector<char> changedLeft, changedRight;
  markChanged(numberLines(left, right), changedLeft, changedRight);
  const int n = static_cast<int>(left.size()), m = static_cast<int>(right.size());
  // Walked twice: once to count the rows, once to write them in place.
  const auto walk = [&](auto&& row) {
    int i = 0, j = 0;
    while (i < n || j < m) {
      if (i < n && j < m && !changedLeft[size_t(i)] && !changedRight[size_t(j)]) {
        row(DiffRow{i++, j++, false});
        continue;
      }
      // The changed lines up to the next common one, paired side by side.
      const int fromI = i, fromJ = j;
      while (i < n && changedLeft[size_t(i)]) ++i;
      while (j < m && changedRight[size_t(j)]) ++j;
      // The common lines of the two sides pair up one to one; should they
      // ever not, the line in the way is shown as changed rather than lost.
      if (i == fromI && j == fromJ) ++(i < n ? i : j);
      for (int k = 0; k < std::max(i - fromI, j - fromJ); ++k)
        row(DiffRow{fromI + k < i ? fromI + k : -1, fromJ + k < j ? fromJ + k : -1, true});
    }
  };
  qsizetype count = 0;
  walk([&count](const DiffRow&) { ++count; });
  QList<DiffRow> rows(count);
  DiffRow* next = rows.data();
  walk([&next](const DiffRow& row) { *next++ = row; });
  return rows;
}

LineDiff diffLines(const std::vector<QStringView>& left, const std::vector<QStringView>& right) {
  LineDiff diff;
  diff.rows = diffRows(left, right);
  for (const DiffRow& row : std::as_const(diff.rows)) {
    if (!row.changed) continue;
    if (row.left >= 0) diff.changedLeft.insert(row.left);
    if (row.right >= 0) diff.changedRight.insert(row.right);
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
