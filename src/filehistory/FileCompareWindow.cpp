#include "filehistory/FileCompareWindow.h"

#include "filehistory/LineDiff.h"
#include "platform/codeeditortext.h"
#include "platform/forms.h"
#include "platform/fso.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QScrollBar>
#include <algorithm>
#include <utility>

namespace vxa {
namespace {

// One side's rows: the span of its line where the row has one, a filler
// elsewhere.
void setSideRows(ComparePane* pane, const CompareText& side, const QList<DiffRow>& rows, bool left) {
  std::vector<ComparePane::Span> spans;
  std::vector<ComparePane::Row> kinds;
  spans.reserve(size_t(rows.size()));
  kinds.reserve(size_t(rows.size()));
  for (const DiffRow& row : rows) {
    const int line = left ? row.left : row.right;
    if (line < 0) {
      spans.push_back({});
      kinds.push_back(ComparePane::Row::Filler);
      continue;
    }
    const QStringView view = side.lines[size_t(line)];
    spans.push_back({view.data() - side.text.constData(), view.size()});
    kinds.push_back(row.changed ? ComparePane::Row::Changed : ComparePane::Row::Same);
  }
  pane->setRows(side.text, std::move(spans), std::move(kinds));
}

QList<int> sorted(const QSet<int>& lines) {
  QList<int> list = lines.values();
  std::sort(list.begin(), list.end());
  return list;
}

}  // namespace

CompareText compareTextOf(const QString& path) {
  CompareText side;
  {
    const QByteArray bytes = fso::readAllBytes(path);
    side.text = decodeText(bytes, detectEncoding(bytes));
  }
  const QStringView text(side.text);
  side.lines.reserve(size_t(text.count(u'\n')) + 1);
  qsizetype from = 0;
  while (from <= text.size()) {
    qsizetype end = text.indexOf(u'\n', from);
    if (end < 0) end = text.size();
    QStringView line = text.mid(from, end - from);
    if (line.endsWith(u'\r')) line.chop(1);
    side.lines.push_back(line);
    from = end + 1;
  }
  // The end of the last line is no line of its own.
  if (!side.lines.empty() && side.lines.back().isEmpty()) side.lines.pop_back();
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
  const CompareText master = compareTextOf(masterPath), archived = compareTextOf(archivedPath);
  const LineDiff diff = diffLines(master.lines, archived.lines);
  markedLeft_ = sorted(diff.changedLeft);
  markedRight_ = sorted(diff.changedRight);

  left_ = new ComparePane(this);
  left_->setObjectName(QStringLiteral("txtMaster"));
  left_->setAccessibleName(QStringLiteral("Working copy ") + QFileInfo(masterPath).fileName());
  right_ = new ComparePane(this);
  right_->setObjectName(QStringLiteral("txtArchived"));
  right_->setAccessibleName(QStringLiteral("Revision ") + QFileInfo(archivedPath).fileName());
  setSideRows(left_, master, diff.rows, true);
  setSideRows(right_, archived, diff.rows, false);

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
