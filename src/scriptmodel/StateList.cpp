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
}

void StateList::put(QStringList& cells, int col, const QString& text) const {
  if (col >= 0 && col < cells.size()) cells[col] = text;
}

void StateList::putState(QStringList& cells, qsizetype at, StateRow&& state) const {
  const int width = grid_.cols();
  const auto cell = [&](int col, QString&& text) {
    if (col >= 0 && col < width) cells[at + col] = std::move(text);
  };
  cell(0, QString(state.name));
  cell(col_.state, std::move(state.name));
  cell(col_.type, std::move(state.type));
  cell(col_.fileName, std::move(state.file));
  cell(col_.lineNumber, std::move(state.lineNumber));
  cell(col_.gosub, std::move(state.gosub));
  cell(col_.goTo, std::move(state.goTo));
  cell(col_.phraseID, std::move(state.phraseID));
}

StateList::Batch::Batch(const StateList& list, qsizetype expected) : list_(list) {
  cells_.reserve(expected * list.grid_.cols());
}

void StateList::Batch::add(StateRow&& state) {
  const qsizetype at = cells_.size();
  cells_.resize(at + list_.grid_.cols());
  list_.putState(cells_, at, std::move(state));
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
