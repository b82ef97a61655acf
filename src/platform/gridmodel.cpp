#include "platform/gridmodel.h"

#include <QBrush>
#include <QFont>
#include <algorithm>
#include <array>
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

// A data row in the sort. Most comparisons are settled by the first bytes
// of its first key, kept in the entry itself: the sort then mostly moves
// and compares small entries that lie side by side.
struct SortEntry {
  static constexpr size_t kWords = 3;
  std::array<quint64, kWords> prefix{};
  int row = 0;
  bool asciiText = false;  // the first key is ASCII text, not a number

  void setFirstKey(const SortKey& key, const char* folded) {
    asciiText = key.ascii && !key.isNumber;
    if (!asciiText) return;
    // The first lower-case bytes, the first one highest and zeros after the
    // end: a different prefix orders two texts as their whole bytes would.
    for (size_t i = 0; i < kWords * 8; ++i) {
      const quint64 byte = i < key.foldedSize ? quint8(folded[key.foldedAt + i]) : 0;
      prefix[i / 8] = prefix[i / 8] << 8 | byte;
    }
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

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent), fixedRows_(1) {}

GridModel::~GridModel() = default;

// --- The view's side ---------------------------------------------------------------------

int GridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : dataRows(); }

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
  if (!index.isValid() || index.row() >= dataRows() || index.column() >= cols_) return QVariant();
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
  const int count = std::max(rows - fixedRows_, 0);
  const int old = dataRows();
  if (count < old) {
    beginRemoveRows(QModelIndex(), count, old - 1);
    keepDataRows(count);
    endRemoveRows();
  } else if (count > old) {
    addRows(count - old, {});
  }
}

void GridModel::keepDataRows(int count) {
  if (count == 0) {
    // The whole list goes as a few blocks of memory.
    texts_ = QStringList();
    extras_ = std::vector<std::unique_ptr<RowExtras>>();
    order_ = std::vector<int>();
    return;
  }
  bool inPlace = true;
  for (int i = 0; i < count && inPlace; ++i) inPlace = order_[size_t(i)] == i;
  if (inPlace) {
    texts_.resize(qsizetype(count) * cols_);
    extras_.resize(size_t(count));
  } else {
    // A sorted list is cut short: the rows kept are laid out anew.
    QStringList texts;
    texts.reserve(qsizetype(count) * cols_);
    std::vector<std::unique_ptr<RowExtras>> extras(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
      const int place = order_[size_t(i)];
      QString* from = textsOf(place);
      for (int c = 0; c < cols_; ++c) texts.append(std::move(from[c]));
      extras[size_t(i)] = std::move(extras_[size_t(place)]);
    }
    texts_ = std::move(texts);
    extras_ = std::move(extras);
    std::iota(order_.begin(), order_.begin() + count, 0);
  }
  order_.resize(size_t(count));
}

void GridModel::setCols(int cols) {
  cols = std::max(cols, 0);
  if (cols == cols_) return;
  const int old = cols_;
  if (cols > old)
    beginInsertColumns(QModelIndex(), old, cols - 1);
  else
    beginRemoveColumns(QModelIndex(), cols, old - 1);
  const int places = int(extras_.size());
  QStringList texts(qsizetype(places) * cols);
  const int kept = std::min(old, cols);
  for (int place = 0; place < places; ++place)
    for (int c = 0; c < kept; ++c)
      texts[qsizetype(place) * cols + c] = std::move(texts_[qsizetype(place) * old + c]);
  texts_ = std::move(texts);
  if (fixedRows_ > 0) headingTexts_.resize(cols);
  const auto fit = [cols](std::unique_ptr<RowExtras>& extras) {
    if (extras && !extras->cells.empty()) extras->cells.resize(size_t(cols));
  };
  fit(headingExtras_);
  for (std::unique_ptr<RowExtras>& extras : extras_) fit(extras);
  cols_ = cols;
  if (cols > old)
    endInsertColumns();
  else
    endRemoveColumns();
}

void GridModel::setFixedRows(int fixedRows) {
  fixedRows = std::clamp(fixedRows, 0, std::min(1, rows()));
  if (fixedRows == fixedRows_) return;
  if (fixedRows == 0) {
    // The heading becomes data row 0, in a place of its own.
    beginInsertRows(QModelIndex(), 0, 0);
    const int place = int(extras_.size());
    headingTexts_.resize(cols_);
    texts_.append(std::move(headingTexts_));
    headingTexts_ = QStringList();
    extras_.push_back(std::move(headingExtras_));
    order_.insert(order_.begin(), place);
    fixedRows_ = 0;
    endInsertRows();
  } else {
    // Data row 0 becomes the heading; its place stays empty until the rows
    // are laid out anew, unless it is the last one.
    beginRemoveRows(QModelIndex(), 0, 0);
    const int place = order_.front();
    QString* from = textsOf(place);
    headingTexts_ = QStringList(std::make_move_iterator(from), std::make_move_iterator(from + cols_));
    headingExtras_ = std::move(extras_[size_t(place)]);
    order_.erase(order_.begin());
    if (place == int(extras_.size()) - 1) {
      texts_.resize(qsizetype(place) * cols_);
      extras_.pop_back();
    }
    fixedRows_ = 1;
    endRemoveRows();
  }
  if (cols_ > 0) emit headerDataChanged(Qt::Horizontal, 0, cols_ - 1);
}

void GridModel::addRows(int count, QStringList cells) {
  if (count <= 0) return;
  const int firstPlace = int(extras_.size());
  const int firstRow = dataRows();
  beginInsertRows(QModelIndex(), firstRow, firstRow + count - 1);
  cells.resize(qsizetype(count) * cols_);
  // The texts are taken over: as the list's array when there is none yet,
  // else moved in behind the others.
  if (texts_.isEmpty())
    texts_ = std::move(cells);
  else
    texts_.append(std::move(cells));
  extras_.resize(size_t(firstPlace + count));
  order_.resize(size_t(firstRow + count));
  std::iota(order_.begin() + firstRow, order_.end(), firstPlace);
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

const QString& GridModel::text(int row, int col) const { return textsOf(placeOf(row))[col]; }

void GridModel::setText(int row, int col, const QString& text) {
  textsOf(placeOf(row))[col] = text;
  cellChanged(row, col);
}

const GridCellLook* GridModel::look(int row, int col) const {
  const RowExtras* extras = extrasOf(placeOf(row));
  return extras && !extras->cells.empty() ? &extras->cells[size_t(col)] : nullptr;
}

GridModel::RowExtras& GridModel::extrasToChange(int row) {
  std::unique_ptr<RowExtras>& extras = extrasOf(placeOf(row));
  if (!extras) extras = std::make_unique<RowExtras>();
  return *extras;
}

GridCellLook& GridModel::lookToChange(int row, int col) {
  RowExtras& extras = extrasToChange(row);
  if (extras.cells.empty()) extras.cells.resize(size_t(cols_));
  return extras.cells[size_t(col)];
}

QVariant GridModel::rowData(int row) const {
  const RowExtras* extras = extrasOf(placeOf(row));
  return extras ? extras->data : QVariant();
}

void GridModel::setRowData(int row, const QVariant& data) {
  if (!data.isValid() && !extrasOf(placeOf(row))) return;
  extrasToChange(row).data = data;
}

// --- Order ---------------------------------------------------------------------------------

void GridModel::sortDataRows(const QList<int>& cols, Qt::SortOrder order) {
  const int count = dataRows();
  if (count < 2 || cols.isEmpty()) return;

  const size_t width = size_t(cols.size());
  std::vector<SortKey> keys(size_t(count) * width);
  std::vector<SortEntry> entries(static_cast<size_t>(count));
  std::string folded;
  folded.reserve(size_t(count) * width * 16);
  for (int r = 0; r < count; ++r) {
    const QString* texts = textsOf(order_[size_t(r)]);
    for (size_t k = 0; k < width; ++k) keys[size_t(r) * width + k] = sortKeyOf(texts[cols[qsizetype(k)]], folded);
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

  // Only the rows' numbers change; the view keeps its current cell's
  // number (no persistent index moves with its row).
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  std::vector<int> sorted(static_cast<size_t>(count));
  for (int r = 0; r < count; ++r) sorted[size_t(r)] = order_[size_t(entries[size_t(r)].row)];
  order_ = std::move(sorted);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

}  // namespace vxa
