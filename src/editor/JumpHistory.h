#pragma once
// The Back history: where the user was before each jump to code, newest
// last. Each entry is a tab number and a line (counted from 0) joined by
// ",", so the history reads the same whatever the editors hold now.
#include <QString>
#include <QStringList>
#include <optional>

namespace vxa {

struct JumpPosition {
  int tab = 0;
  int line = 0;
  bool operator==(const JumpPosition&) const = default;
};

class JumpHistory {
public:
  // The history keeps its size in bounds: once it has grown beyond this many
  // entries, the oldest kDroppedAtOnce go before the next one is added.
  static constexpr int kMaxEntries = 120;
  static constexpr int kDroppedAtOnce = 20;

  // Records a position. Ignored (false) for a tab outside 0..tabCount, a
  // negative line, or an exact repeat of the newest entry.
  bool AddJump(int tab, int line, int tabCount);
  // Removes and returns the newest entry; nothing when empty. An entry that
  // does not read as "tab,line" is dropped and nothing is returned for it.
  std::optional<JumpPosition> takeNewest();
  void clear() { entries_.clear(); }
  bool isEmpty() const { return entries_.isEmpty(); }
  const QStringList& entries() const { return entries_; }

private:
  QStringList entries_;
};

}  // namespace vxa
