#include "filehistory/FileCompareWindow.h"

#include "filehistory/LineDiff.h"
#include "platform/codeeditortext.h"
#include "platform/forms.h"
#include "platform/fso.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <algorithm>
#include <utility>

namespace vxa {
namespace {

const QColor kChangedRowColour(255, 228, 181);
const QColor kFillerRowColour(225, 225, 225);

// The rows of one side: its lines where the row has one, blank fillers
// elsewhere.
QString sideText(const QStringList& lines, const QList<DiffRow>& rows, bool left,
                 std::vector<ComparePane::Row>& kinds) {
  QString text;
  qsizetype size = rows.size();
  for (const QString& line : lines) size += line.size();
  text.reserve(size);
  kinds.reserve(size_t(rows.size()));
  bool first = true;
  for (const DiffRow& row : rows) {
    if (!first) text += QLatin1Char('\n');
    first = false;
    const int line = left ? row.left : row.right;
    if (line >= 0) text += lines[line];
    kinds.push_back(line < 0 ? ComparePane::Row::Filler
                             : row.changed ? ComparePane::Row::Changed : ComparePane::Row::Same);
  }
  return text;
}

QList<int> sorted(const QSet<int>& lines) {
  QList<int> list = lines.values();
  std::sort(list.begin(), list.end());
  return list;
}

}  // namespace

QStringList compareLinesOf(const QString& path) {
  const QByteArray bytes = fso::readAllBytes(path);
  QStringList lines = decodeText(bytes, detectEncoding(bytes)).split(QLatin1Char('\n'));
  for (QString& line : lines)
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
  // The end of the last line is no line of its own.
  if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
  return lines;
}

ComparePane::ComparePane(QWidget* parent) : QPlainTextEdit(parent) {
  setReadOnly(true);
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setUndoRedoEnabled(false);
}

void ComparePane::setRows(const QString& text, std::vector<Row> rows) {
  rows_ = std::move(rows);
  setPlainText(text);
}

void ComparePane::paintEvent(QPaintEvent* event) {
  {
    QPainter painter(viewport());
    const QPointF offset = contentOffset();
    const int width = viewport()->width();
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
      const QRectF box = blockBoundingGeometry(block).translated(offset);
      if (box.top() > event->rect().bottom()) break;
      const Row kind = rowKind(block.blockNumber());
      if (kind == Row::Same) continue;
      painter.fillRect(QRectF(0, box.top(), width, box.height()),
                       kind == Row::Changed ? kChangedRowColour : kFillerRowColour);
    }
  }
  QPlainTextEdit::paintEvent(event);
}

frmArchiveCompare::frmArchiveCompare(const QString& masterPath, const QString& archivedPath, QWidget* owner)
    : QWidget(owner, Qt::Window) {
  setObjectName(QStringLiteral("frmArchiveCompare"));
  setWindowTitle(QStringLiteral("Compare: ") + QFileInfo(masterPath).fileName());
  setAccessibleName(windowTitle());
  setAttribute(Qt::WA_DeleteOnClose);
  const QStringList master = compareLinesOf(masterPath), archived = compareLinesOf(archivedPath);
  const LineDiff diff = diffLines(master, archived);
  markedLeft_ = sorted(diff.changedLeft);
  markedRight_ = sorted(diff.changedRight);

  left_ = new ComparePane(this);
  left_->setObjectName(QStringLiteral("txtMaster"));
  left_->setAccessibleName(QStringLiteral("Working copy ") + QFileInfo(masterPath).fileName());
  right_ = new ComparePane(this);
  right_->setObjectName(QStringLiteral("txtArchived"));
  right_->setAccessibleName(QStringLiteral("Revision ") + QFileInfo(archivedPath).fileName());
  std::vector<ComparePane::Row> leftKinds, rightKinds;
  const QString leftText = sideText(master, diff.rows, true, leftKinds);
  const QString rightText = sideText(archived, diff.rows, false, rightKinds);
  left_->setRows(leftText, std::move(leftKinds));
  right_->setRows(rightText, std::move(rightKinds));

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
