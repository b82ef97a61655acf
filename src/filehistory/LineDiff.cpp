#include "filehistory/LineDiff.h"

#include <QProcess>
#include <QRegularExpression>
#include <vector>

namespace vxa {
namespace {
constexpr qint64 kMaxComparedPairs = 4'000'000;
}

LineDiff diffLines(const QStringList& left, const QStringList& right) {
  LineDiff diff;
  int start = 0;
  while (start < left.size() && start < right.size() && left[start] == right[start]) ++start;
  int endL = static_cast<int>(left.size()), endR = static_cast<int>(right.size());
  while (endL > start && endR > start && left[endL - 1] == right[endR - 1]) --endL, --endR;
  const int n = endL - start, m = endR - start;
  if (static_cast<qint64>(n) * m > kMaxComparedPairs) {
    for (int i = start; i < endL; ++i) diff.changedLeft.insert(i);
    for (int j = start; j < endR; ++j) diff.changedRight.insert(j);
    return diff;
  }
  // lcs[i][j]: the common length of left[start+i..] and right[start+j..].
  std::vector<std::vector<int>> lcs(n + 1, std::vector<int>(m + 1, 0));
  for (int i = n - 1; i >= 0; --i)
    for (int j = m - 1; j >= 0; --j)
      lcs[i][j] = left[start + i] == right[start + j] ? lcs[i + 1][j + 1] + 1 : std::max(lcs[i + 1][j], lcs[i][j + 1]);
  int i = 0, j = 0;
  while (i < n && j < m) {
    if (left[start + i] == right[start + j]) {
      ++i, ++j;
    } else if (lcs[i + 1][j] >= lcs[i][j + 1]) {
      diff.changedLeft.insert(start + i++);
    } else {
      diff.changedRight.insert(start + j++);
    }
  }
  for (; i < n; ++i) diff.changedLeft.insert(start + i);
  for (; j < m; ++j) diff.changedRight.insert(start + j);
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
