#pragma once
// The state list gridList: its columns, the texts and colours of its rows.
// State rows come from the compiled script, function rows from the open
// editors; every writer goes through here so the layout has one home.
#include <QColor>
#include <QString>
#include <QStringList>
#include <vector>

namespace vxa {

class Grid;

namespace statelist {

// Column keys in their order; column 0 has no key and holds the state name.
inline const QString kState = QStringLiteral("State");
inline const QString kType = QStringLiteral("Type");
inline const QString kLineNumber = QStringLiteral("LineNumber");
inline const QString kGoTo = QStringLiteral("GoTo");
inline const QString kGosub = QStringLiteral("Gosub");
inline const QString kPhraseID = QStringLiteral("phraseID");
inline const QString kFileName = QStringLiteral("FileName");

// The phraseID of a function row: a row that is no state.
inline const QString kFunctionMarker = QStringLiteral("<spanky>");
inline const QString kFunctionType = QStringLiteral("Function");

inline const QColor kOtherFileColour{192, 0, 0};
inline const QColor kRootStateColour{0, 0, 255};
inline const QColor kFunctionColour{0, 192, 0};

}  // namespace statelist

// Gives the grid the state list's layout: a heading row holding the column
// keys, only State and Type shown, no data rows.
void setUpStateListColumns(Grid& gridList);

// A line index written with a sign position: " 41" for 41, "-1" for -1.
QString strSignedNumberText(long long value);
// The row of the state list that names the state, in any case; 0 when none.
int stateListRow(const Grid& gridList, const QString& strStateName);

// One state as the compiled script describes it.
struct StateRow {
  QString name;
  QString type;
  QString file;
  QString lineNumber;  // in the sign-position form
  QString gosub;
  QString goTo;
  QString phraseID;
};

// Writes rows of a state list. The columns are found by key (without
// regard to case) once, when the writer is made; a key the grid lacks
// drops its text.
class StateList {
public:
  explicit StateList(Grid& gridList);

  // State rows gathered for one append. Each row's texts move straight
  // into the cells the grid takes over: a large script's rows are neither
  // copied nor held twice on their way into the list.
  class Batch {
  public:
    void add(StateRow&& state);
    qsizetype size() const { return rows_; }

  private:
    friend class StateList;
    Batch(const StateList& list, qsizetype expected);
    const StateList& list_;
    QStringList cells_;
    qsizetype rows_ = 0;
  };

  Grid& grid() { return grid_; }
  // Appends a state row (item text and State = the name); returns its number.
  int appendState(const StateRow& state);
  // A batch for about `expected` state rows.
  Batch batch(qsizetype expected) const { return Batch(*this, expected); }
  // Appends the batch's rows, as appendState does one, in a single step
  // (the quick way to fill the list from a large script); returns the
  // first one's number.
  int appendStates(Batch&& batch);
  // Appends a function row: State = the name, Type "Function", the editor's
  // line index less one, phraseID "<spanky>", the file, green text.
  int appendFunction(const QString& strName, int iLineIndex, const QString& strFilePath);
  // Dark red text in columns 0 to 2: a state defined in another file.
  void markOtherFile(int row);
  // Blue bold text in columns 0 to 2: the root state.
  void markRootState(int row);

private:
  struct Columns {
    int state = -1, type = -1, lineNumber = -1, goTo = -1, gosub = -1, phraseID = -1, fileName = -1;
  };
  // What a state row shows in a column.
  enum class Field { None, Name, Type, File, LineNumber, Gosub, GoTo, PhraseID };
  void put(QStringList& cells, int col, const QString& text) const;
  static QString take(StateRow& state, Field field);
  void colourNameColumns(int row, const QColor& colour);

  Grid& grid_;
  Columns col_;
  // The field of each column of the grid, in column order.
  std::vector<Field> fields_;
};

}  // namespace vxa
