#include "scriptmodel/StateList.h"

#include "platform/grid.h"

#include <charconv>

namespace vxa {
namespace {

using namespace statelist;

// Columns 0 to 2 (the item text, State and Type) carry the row's colour.
constexpr int kLastNamedColumn = 2;

}  // namespace

void setUpStateListColumns(Grid& gridList) {
  if (gridList.fixedRows() == 0) {
    gridList.setRows(0);
    gridList.addRow();
    gridList.setFixedRows(1);
  }
  gridList.setRows(1);
  gridList.setColumns({
      {QString(), QString(), 0, true},
      {kState, kState, 1500, false},
      {kType, kType, 1000, false},
      {kLineNumber, kLineNumber, 960, true},
      {kGoTo, kGoTo, 960, true},
      {kGosub, kGosub, 960, true},
      {kPhraseID, kPhraseID, 960, true},
      {kFileName, kFileName, 960, true},
  });
}

int stateListRow(const Grid& gridList, const QString& strStateName) {
  for (int row = gridList.fixedRows(); row < gridList.rows(); ++row)
    if (gridList.text(row, kState).compare(strStateName, Qt::CaseInsensitive) == 0) return row;
  return 0;
}

QString strSignedNumberText(long long value) {
  // Written straight into one string: a large list makes thousands.
  char text[24] = {' '};
  const std::to_chars_result end = std::to_chars(text + 1, text + sizeof text, value);
  const char* start = value < 0 ? text + 1 : text;
  return QString::fromLatin1(start, end.ptr - start);
}

StateList::StateList(Grid& gridList) : grid_(gridList) {
  col_.state = grid_.colIndex(kState);
  col_.type = grid_.colIndex(kType);
  col_.lineNumber = grid_.colIndex(kLineNumber);
  col_.goTo = grid_.colIndex(kGoTo);
  col_.gosub = grid_.colIndex(kGosub);
  col_.phraseID = grid_.colIndex(kPhraseID);
  col_.fileName = grid_.colIndex(kFileName);

  fields_.assign(size_t(std::max(grid_.cols(), 0)), Field::None);
  const auto show = [&](int col, Field field) {
    if (col >= 0 && size_t(col) < fields_.size()) fields_[size_t(col)] = field;
  };
  show(0, Field::Name);
  show(col_.state, Field::Name);
  show(col_.type, Field::Type);
  show(col_.fileName, Field::File);
  show(col_.lineNumber, Field::LineNumber);
  show(col_.gosub, Field::Gosub);
  show(col_.goTo, Field::GoTo);
  show(col_.phraseID, Field::PhraseID);
}

void StateList::put(QStringList& cells, int col, const QString& text) const {
  if (col >= 0 && col < cells.size()) cells[col] = text;
}

QString StateList::take(StateRow& state, Field field) {
  switch (field) {
    case Field::None: return QString();
    case Field::Name: return state.name;  // shown twice: item text and State
    case Field::Type: return std::move(state.type);
    case Field::File: return std::move(state.file);
    case Field::LineNumber: return std::move(state.lineNumber);
    case Field::Gosub: return std::move(state.gosub);
    case Field::GoTo: return std::move(state.goTo);
    case Field::PhraseID: return std::move(state.phraseID);
  }
  return QString();
}

StateList::Batch::Batch(const StateList& list, qsizetype expected) : list_(list) {
  cells_.reserve(expected * list.grid_.cols());
}

void StateList::Batch::add(StateRow&& state) {
  // In column order, each text written once.
  for (const Field field : list_.fields_) cells_.emplaceBack(take(state, field));
  ++rows_;
}

int StateList::appendState(const StateRow& state) {
  Batch one = batch(1);
  one.add(StateRow(state));
  return appendStates(std::move(one));
}

int StateList::appendStates(Batch&& batch) {
  // All cells in one append: the grid takes the texts over as they are.
  return grid_.addRows(int(batch.rows_), std::move(batch.cells_));
}

int StateList::appendFunction(const QString& strName, int iLineIndex, const QString& strFilePath) {
  QStringList cells(grid_.cols());
  put(cells, col_.state, strName);
  put(cells, col_.type, kFunctionType);
  put(cells, col_.fileName, strFilePath);
  put(cells, col_.lineNumber, strSignedNumberText(iLineIndex - 1));
  put(cells, col_.phraseID, kFunctionMarker);
  const int row = grid_.addRow(cells);
  colourNameColumns(row, kFunctionColour);
  return row;
}

void StateList::markOtherFile(int row) { colourNameColumns(row, kOtherFileColour); }

void StateList::markRootState(int row) {
  colourNameColumns(row, kRootStateColour);
  for (int col = 0; col <= kLastNamedColumn && col < grid_.cols(); ++col) grid_.setCellFontBold(row, col, true);
}

void StateList::colourNameColumns(int row, const QColor& colour) {
  for (int col = 0; col <= kLastNamedColumn && col < grid_.cols(); ++col) grid_.setCellForeColor(row, col, colour);
}

}  // namespace vxa
