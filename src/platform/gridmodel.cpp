#include "platform/gridmodel.h"

#include <QBrush>
#include <QFont>
#include <algorithm>
#include <cstring>
#include <numeric>
#include <string>

namespace vxa {

// What the few rows with more than texts have: the row's value and each
// cell's look (empty until a cell of the row gets one).
struct GridModel::RowExtras {
  QVariant data;
  std::vector<GridCellLook> cells;
};

namespace {

bool mayReadAsNumber(QStringView trimmed) {
  if (trimmed.isEmpty()) return false;
  // Besides digits, signs and points only "inf" and "nan" read as numbers:
  // a text that opens with any other letter is spared the conversion.
  const QChar first = trimmed.front();
  if (!first.isLetter()) return true;
  const char16_t c = first.toLower().unicode();
  return c == u'i' || c == u'n';
}

// A text as the sort compares it, worked out once per row. Texts that read
// as numbers on both sides compare as numbers; others compare without
// regard to case, the way QString::compare does. For ASCII texts that is
// the order of their lower-case bytes, which are kept for a quick compare.
struct SortKey {
  const QString* text = nullptr;
  double number = 0;
  size_t foldedAt = 0;
  size_t foldedSize = 0;
  bool isNumber = false;
  bool ascii = false;
};

SortKey sortKeyOf(const QString& text, std::string& folded) {
  SortKey key;
  key.text = &text;
  const QStringView trimmed = QStringView(text).trimmed();
  if (mayReadAsNumber(trimmed)) key.number = trimmed.toDouble(&key.isNumber);
  key.foldedAt = folded.size();
  key.ascii = true;
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u >= 0x80) {
      key.ascii = false;
      folded.resize(key.foldedAt);
      return key;
    }
    folded.push_back(char(u >= 'A' && u <= 'Z' ? u + ('a' - 'A') : u));
  }
  key.foldedSize = folded.size() - key.foldedAt;
  return key;
}

int compareKeys(const SortKey& a, const SortKey& b, const char* folded) {
  if (a.isNumber && b.isNumber) return a.number < b.number ? -1 : (a.number > b.number ? 1 : 0);
  if (a.ascii && b.ascii) {
    const size_t common = std::min(a.foldedSize, b.foldedSize);
    if (const int cmp = std::memcmp(folded + a.foldedAt, folded + b.foldedAt, common)) return cmp;
    return a.foldedSize < b.foldedSize ? -1 : (a.foldedSize > b.foldedSize ? 1 : 0);
  }
  return QString::compare(*a.text, *b.text, Qt::CaseInsensitive);
}

// A data row in the sort: most comparisons are settled by the first bytes
// of its first key.
struct SortEntry {
  quint64 prefix = 0;
  int row = 0;
  bool asciiText = false;  // the first key is ASCII text, not a number

  void setFirstKey(const SortKey& key, const char* folded) {
    asciiText = key.ascii && !key.isNumber;
    prefix = 0;
    if (!asciiText) return;
    // The first eight lower-case bytes, the first one highest: a different
    // prefix orders two texts as their whole bytes would.
    for (size_t i = 0; i < 8; ++i)
      prefix = prefix << 8 | (i < key.foldedSize ? quint64(quint8(folded[key.foldedAt + i])) : 0);
  }
};

int compareRows(const std::vector<SortKey>& keys, size_t width, int a, int b, const char* folded) {
  const SortKey* x = &keys[size_t(a) * width];
  const SortKey* y = &keys[size_t(b) * width];
  for (size_t k = 0; k < width; ++k)
    if (const int cmp = compareKeys(x[k], y[k], folded)) return cmp;
  return 0;
}

}  // namespace

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent) {}

GridModel::~GridModel() = default;

// --- The view's side ---------------------------------------------------------------------

int GridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_ - fixedRows_; }

int GridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : cols_; }

QVariant GridModel::cellRole(int row, int col, int role) const {
  if (role == Qt::DisplayRole || role == Qt::EditRole) return text(row, col);
  const GridCellLook* cell = look(row, col);
  if (!cell) return QVariant();
  switch (role) {
    case Qt::ForegroundRole: return cell->fore.isValid() ? QVariant(QBrush(cell->fore)) : QVariant();
    case Qt::BackgroundRole: return cell->back.isValid() ? QVariant(QBrush(cell->back)) : QVariant();
    case Qt::FontRole: {
      if (!cell->bold) return QVariant();
      // Only the weight: the view puts the rest of its own font under it.
      QFont bold;
      bold.setBold(true);
      return bold;
    }
    case Qt::DecorationRole: return cell->picture.isNull() ? QVariant() : QVariant(cell->picture);
    case Qt::CheckStateRole:
      if (cell->check == GridCheck::None) return QVariant();
      return int(cell->check == GridCheck::Checked ? Qt::Checked : Qt::Unchecked);
    case kCellDataRole: return cell->data;
    default: return QVariant();
  }
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount() || index.column() >= cols_) return QVariant();
  return cellRole(index.row() + fixedRows_, index.column(), role);
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= cols_) return QVariant();
  if (fixedRows_ > 0) return cellRole(0, section, role);
  // An empty heading rather than the header's own column numbers.
  return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
  // Cells are not edited in place, and a check box changes only when the
  // window's click handling says so.
  return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}

// --- Shape ---------------------------------------------------------------------------------

void GridModel::setRows(int rows) {
  rows = std::max(rows, fixedRows_);
  if (rows == rows_) return;
  if (rows < rows_) {
    beginRemoveRows(QModelIndex(), rows - fixedRows_, rows_ - 1 - fixedRows_);
    // The cut rows go as two blocks of memory, not cell by cell through
    // the view.
    texts_.resize(cellAt(rows, 0));
    extras_.resize(size_t(rows));
    rows_ = rows;
    endRemoveRows();
  } else {
    beginInsertRows(QModelIndex(), rows_ - fixedRows_, rows - 1 - fixedRows_);
    texts_.resize(cellAt(rows, 0));
    extras_.resize(size_t(rows));
    rows_ = rows;
    endInsertRows();
  }
}

void GridModel::setCols(int cols) {
  cols = std::max(cols, 0);
  if (cols == cols_) return;
  const int old = cols_;
  if (cols > old)
    beginInsertColumns(QModelIndex(), old, cols - 1);
  else
    beginRemoveColumns(QModelIndex(), cols, old - 1);
  std::vector<QString> texts(size_t(rows_) * size_t(cols));
  const int kept = std::min(old, cols);
  for (int r = 0; r < rows_; ++r)
    for (int c = 0; c < kept; ++c) texts[size_t(r) * size_t(cols) + size_t(c)] = std::move(texts_[cellAt(r, c)]);
  texts_ = std::move(texts);
  for (std::unique_ptr<RowExtras>& extras : extras_)
    if (extras && !extras->cells.empty()) extras->cells.resize(size_t(cols));
  cols_ = cols;
  if (cols > old)
    endInsertColumns();
  else
    endRemoveColumns();
}

void GridModel::setFixedRows(int fixedRows) {
  fixedRows = std::clamp(fixedRows, 0, std::min(1, rows_));
  if (fixedRows == fixedRows_) return;
  if (fixedRows == 0) {
    beginInsertRows(QModelIndex(), 0, 0);
    fixedRows_ = 0;
    endInsertRows();
  } else {
    beginRemoveRows(QModelIndex(), 0, 0);
    fixedRows_ = fixedRows;
    endRemoveRows();
  }
  if (cols_ > 0) emit headerDataChanged(Qt::Horizontal, 0, cols_ - 1);
}

void GridModel::addRows(int count, QStringList cells) {
  if (count <= 0) return;
  const int first = rows_;
  beginInsertRows(QModelIndex(), first - fixedRows_, first + count - 1 - fixedRows_);
  const size_t start = texts_.size();
  texts_.resize(start + size_t(count) * size_t(cols_));
  const size_t given = std::min(size_t(cells.size()), size_t(count) * size_t(cols_));
  for (size_t i = 0; i < given; ++i) texts_[start + i] = std::move(cells[qsizetype(i)]);
  extras_.resize(size_t(first + count));
  rows_ = first + count;
  endInsertRows();
}

// --- Cells ---------------------------------------------------------------------------------

void GridModel::cellChanged(int row, int col) {
  if (row < fixedRows_) {
    emit headerDataChanged(Qt::Horizontal, col, col);
  } else {
    const QModelIndex cell = index(row - fixedRows_, col);
    emit dataChanged(cell, cell);
  }
}

void GridModel::setText(int row, int col, const QString& text) {
  texts_[cellAt(row, col)] = text;
  cellChanged(row, col);
}

const GridCellLook* GridModel::look(int row, int col) const {
  const RowExtras* extras = extras_[size_t(row)].get();
  return extras && !extras->cells.empty() ? &extras->cells[size_t(col)] : nullptr;
}

GridModel::RowExtras& GridModel::extrasToChange(int row) {
  std::unique_ptr<RowExtras>& extras = extras_[size_t(row)];
  if (!extras) extras = std::make_unique<RowExtras>();
  return *extras;
}

GridCellLook& GridModel::lookToChange(int row, int col) {
  RowExtras& extras = extrasToChange(row);
  if (extras.cells.empty()) extras.cells.resize(size_t(cols_));
  return extras.cells[size_t(col)];
}

QVariant GridModel::rowData(int row) const {
  const RowExtras* extras = extras_[size_t(row)].get();
  return extras ? extras->data : QVariant();
}

void GridModel::setRowData(int row, const QVariant& data) {
  if (!data.isValid() && !extras_[size_t(row)]) return;
  extrasToChange(row).data = data;
}

// --- Order ---------------------------------------------------------------------------------

void GridModel::sortDataRows(const QList<int>& cols, Qt::SortOrder order) {
  const int count = rows_ - fixedRows_;
  if (count < 2 || cols.isEmpty()) return;

  const size_t width = size_t(cols.size());
  std::vector<SortKey> keys(size_t(count) * width);
  std::vector<SortEntry> entries(static_cast<size_t>(count));
  std::string folded;
  folded.reserve(size_t(count) * width * 16);
  for (int r = 0; r < count; ++r) {
    for (size_t k = 0; k < width; ++k)
      keys[size_t(r) * width + k] = sortKeyOf(texts_[cellAt(fixedRows_ + r, cols[qsizetype(k)])], folded);
    entries[size_t(r)].row = r;
  }
  for (int r = 0; r < count; ++r) entries[size_t(r)].setFirstKey(keys[size_t(r) * width], folded.data());

  // A stable sort: equal rows keep their order. It also stays within the
  // list where numbers and texts mixed in one column order in a circle
  // ("2" < "10" as numbers, "10" < "1a" < "2" as texts).
  const char* bytes = folded.data();
  const bool ascending = order == Qt::AscendingOrder;
  std::stable_sort(entries.begin(), entries.end(), [&](const SortEntry& a, const SortEntry& b) {
    if (a.asciiText && b.asciiText && a.prefix != b.prefix) return ascending == (a.prefix < b.prefix);
    const int cmp = compareRows(keys, width, a.row, b.row, bytes);
    return ascending ? cmp < 0 : cmp > 0;
  });

  // The rows move as a whole; the view keeps its current cell's number
  // (no persistent index moves with its row).
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  std::vector<QString> texts(texts_.size());
  std::vector<std::unique_ptr<RowExtras>> extras(extras_.size());
  const size_t fixedCells = cellAt(fixedRows_, 0);
  std::move(texts_.begin(), texts_.begin() + std::ptrdiff_t(fixedCells), texts.begin());
  for (int r = 0; r < fixedRows_; ++r) extras[size_t(r)] = std::move(extras_[size_t(r)]);
  for (int to = 0; to < count; ++to) {
    const int from = fixedRows_ + entries[size_t(to)].row;
    const auto source = texts_.begin() + std::ptrdiff_t(cellAt(from, 0));
    std::move(source, source + cols_, texts.begin() + std::ptrdiff_t(cellAt(fixedRows_ + to, 0)));
    extras[size_t(fixedRows_ + to)] = std::move(extras_[size_t(from)]);
  }
  texts_ = std::move(texts);
  extras_ = std::move(extras);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

}  // namespace vxa
