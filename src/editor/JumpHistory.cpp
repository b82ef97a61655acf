/*
 * Positions are kept as "tab,line" text: AddJump checks and formats them, and takeNewest pops the
 * newest and parses it back.
 */
#include "editor/JumpHistory.h"

namespace vxa {

bool JumpHistory::AddJump(int tab, int line, int tabCount) {
  if (tab < 0 || tab > tabCount || line < 0) return false;
  const QString entry = QString::number(tab) + QLatin1Char(',') + QString::number(line);
  // Only the newest entry is compared, so a repeat further back is kept.
  if (!entries_.isEmpty() && entries_.last().compare(entry, Qt::CaseInsensitive) == 0) return false;
  // Trimming starts once the list holds more than kMaxEntries: at 121 entries it drops to 101, and
  // the append makes 102.
  if (entries_.size() > kMaxEntries) entries_.remove(0, kDroppedAtOnce);
  entries_.append(entry);
  return true;
}

std::optional<JumpPosition> JumpHistory::takeNewest() {
  if (entries_.isEmpty()) return std::nullopt;
  // takeLast removes the entry before it is parsed, so a malformed entry is discarded rather than
  // left in place.
  const QStringList parts = entries_.takeLast().split(QLatin1Char(','));
  if (parts.size() != 2) return std::nullopt;
  bool tabOk = false, lineOk = false;
  JumpPosition position{parts[0].toInt(&tabOk), parts[1].toInt(&lineOk)};
  if (!tabOk || !lineOk) return std::nullopt;
  return position;
}

}  // namespace vxa
