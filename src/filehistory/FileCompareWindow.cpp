#include "filehistory/FileCompareWindow.h"

#include "filehistory/LineDiff.h"
#include "platform/codeeditortext.h"
#include "platform/forms.h"
#include "platform/fso.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QScrollBar>
#include <bit>
#include <cstring>
#include <future>
#include <utility>

namespace vxa {
namespace {

// One side's rows: the number of its line where the row has one, a filler
// elsewhere. The side's text and lines go to the pane.
void setSideRows(ComparePane* pane, CompareText side, const QList<DiffRow>& rows, bool left) {
  std::vector<int> rowLines(size_t(rows.size()));
  std::vector<ComparePane::Row> kinds(size_t(rows.size()));
  for (size_t i = 0; i < rowLines.size(); ++i) {
    const DiffRow& row = rows[qsizetype(i)];
    rowLines[i] = left ? row.left : row.right;
    kinds[i] = rowLines[i] < 0 ? ComparePane::Row::Filler : row.changed ? ComparePane::Row::Changed : ComparePane::Row::Same;
  }
  pane->setRows(std::move(side.text), std::move(side.lines), std::move(rowLines), std::move(kinds));
}

// The UTF-16 units of a word of four that are line feeds: bit 15 of each
// such unit's lane set, nothing else.
quint64 lineFeedLanes(quint64 word) {
  constexpr quint64 kLow15 = 0x7FFF7FFF7FFF7FFFull;
  const quint64 x = word ^ 0x000A000A000A000Aull;
  return ~(((x & kLow15) + kLow15) | x) & ~kLow15;
}

// The lines of a text (CR LF or LF ends) as views into it, found four
// units at a time; the end of the last line is no line of its own.
std::vector<QStringView> splitLines(QStringView text) {
  static_assert(std::endian::native == std::endian::little, "the lanes are read as a little-endian word");
  const char16_t* units = text.utf16();
  const qsizetype size = text.size(), whole = size - size % 4;
  const auto wordAt = [units](qsizetype i) {
    quint64 word;
    std::memcpy(&word, units + i, sizeof word);
    return word;
  };
  // Counted first, for one allocation: each word's lanes summed into its
  // top lane (no popcount instruction is assumed of the processor).
  qsizetype feeds = 0;
  for (qsizetype i = 0; i < whole; i += 4)
    feeds += qsizetype(((lineFeedLanes(wordAt(i)) >> 15) * 0x0001000100010001ull) >> 48);
  for (qsizetype i = whole; i < size; ++i) feeds += units[i] == u'\n';
  std::vector<QStringView> lines;
  lines.reserve(size_t(feeds) + 1);
  qsizetype from = 0;
  const auto endLineAt = [&](qsizetype end) {
    const qsizetype last = end > from && units[end - 1] == u'\r' ? end - 1 : end;
    lines.emplace_back(units + from, last - from);
    from = end + 1;
  };
  for (qsizetype i = 0; i < whole; i += 4)
    for (quint64 lanes = lineFeedLanes(wordAt(i)); lanes != 0; lanes &= lanes - 1)
      endLineAt(i + std::countr_zero(lanes) / 16);
  for (qsizetype i = whole; i < size; ++i)
    if (units[i] == u'\n') endLineAt(i);
  if (from < size) {
    endLineAt(size);
    if (lines.back().isEmpty()) lines.pop_back();  // a lone CR after the last line end
  }
  return lines;
}

}  // namespace

CompareText compareTextOf(const QString& path) {
  CompareText side;
  {
    const QByteArray bytes = fso::readAllBytes(path);
    side.text = decodeText(bytes, detectEncoding(bytes));
  }
  side.lines = splitLines(side.text);
  return side;
}

QStringList compareLinesOf(const QString& path) {
  const CompareText side = compareTextOf(path);
  QStringList lines;
  lines.reserve(qsizetype(side.lines.size()));
  for (QStringView line : side.lines) lines.append(line.toString());
  return lines;
}

frmArchiveCompare::frmArchiveCompare(const QString& masterPath, const QString& archivedPath, QWidget* owner)
    : QWidget(owner, Qt::Window) {
  setObjectName(QStringLiteral("frmArchiveCompare"));
  setWindowTitle(QStringLiteral("Compare: ") + QFileInfo(masterPath).fileName());
  setAccessibleName(windowTitle());
  setAttribute(Qt::WA_DeleteOnClose);
  // The two files are read and split side by side; a failure is raised
  // here as before, the working copy's first.
  std::future<CompareText> archivedRead = std::async(std::launch::async, compareTextOf, archivedPath);
  CompareText master = compareTextOf(masterPath);
  CompareText archived = archivedRead.get();
  const QList<DiffRow> rows = diffRows(master.lines, archived.lines);
  // The rows hold each side's lines in order: its marks come out sorted.
  for (const DiffRow& row : rows) {
    if (!row.changed) continue;
    if (row.left >= 0) markedLeft_.append(row.left);
    if (row.right >= 0) markedRight_.append(row.right);
  }

  left_ = new ComparePane(this);
  left_->setObjectName(QStringLiteral("txtMaster"));
  left_->setAccessibleName(QStringLiteral("Working copy ") + QFileInfo(masterPath).fileName());
  right_ = new ComparePane(this);
  right_->setObjectName(QStringLiteral("txtArchived"));
  right_->setAccessibleName(QStringLiteral("Revision ") + QFileInfo(archivedPath).fileName());
  setSideRows(left_, std::move(master), rows, true);
  setSideRows(right_, std::move(archived), rows, false);

  // The rows stay side by side whichever pane is scrolled, by wheel, keys
  // or scroll bar.
  for (auto [from, to] : {std::pair{left_, right_}, std::pair{right_, left_}}) {
    connect(from->verticalScrollBar(), &QScrollBar::valueChanged, to->verticalScrollBar(), &QScrollBar::setValue);
    connect(from->horizontalScrollBar(), &QScrollBar::valueChanged, to->horizontalScrollBar(),
            &QScrollBar::setValue);
  }
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(left_);
  layout->addWidget(right_);
  resize(twipsToPixels(14000), twipsToPixels(8000));
}

}  // namespace vxa
