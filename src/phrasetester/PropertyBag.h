#pragma once
// The property bag: the simulated properties of a call, one row per
// property in the grid gridProps (columns Prop, Type, Value). Names match
// without regard to case and the first matching row answers. Values are
// text; numbers are written in the tester's one number format.
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

#include "phrasetester/PhraseTesterHost.h"

namespace vxa {
class Grid;
}

namespace vxa::phrasetester {

inline const QString kPropCol = QStringLiteral("Prop");
inline const QString kTypeCol = QStringLiteral("Type");
inline const QString kValueCol = QStringLiteral("Value");

inline const QString kInvalidLongInputText = QStringLiteral("Invalid input for GetPropLong");
inline const QString kInvalidTypeText = QStringLiteral("Invalid type");

// The longest value a property holds, in characters. A call's properties
// are short; the bag shows each value in a cell and keeps it in the IDE.
inline constexpr qsizetype kLongestPropValue = 100000;
// Why a value was not stored: "The value for Name is longer than the 100000
// characters a property holds; it was not stored".
QString propValueTooLongText(const QString& strPropName);
// The longest name a property has, in characters. A name is a key: short,
// shown whole as a row of the bag, compared at every look-up.
inline constexpr qsizetype kLongestPropName = 1000;
// Why a name was not stored, naming only its start: "The name beginning
// "xxx…" is longer than the 1000 characters a property's name holds; it
// was not stored".
QString propNameTooLongText(const QString& strPropName);

// A name or value on its way to the bag (or into a question about it): a
// text longer than `longest` is cut to one character more, so the bag
// still refuses it with its own message while the whole text never has to
// cross to the window.
QString cutPastTheBound(const QString& text, qsizetype longest);

// What the bag says when it refuses a name or value past its bounds;
// nothing for one it takes.
std::optional<QString> propRefusal(const QString& strPropName, const QString& valueText);

// Gives the grid the bag's three columns and no data rows.
void setUpPropertyBagColumns(Grid& gridProps);

class PropertyBag : public PropertyStore {
public:
  using Logger = std::function<void(const QString& text, qint64 colour)>;
  PropertyBag(Grid& gridProps, Logger log);

  void ClearProps() override;
  // The first row whose name equals the given one (untrimmed, any case).
  bool bPropExists(const QString& strPropName) const override { return bPropExists(strPropName, nullptr); }
  bool bPropExists(const QString& strPropName, int* iRow) const;
  QString strGetPropType(const QString& strPropName) const;
  double lGetPropLong(const QString& strPropName) const override;
  // Throws RuntimeError 13 when the value does not read as a number.
  bool bGetPropBool(const QString& strPropName) const override;
  QString strGetPropString(const QString& strPropName) const override;
  QVariant varGetPropObject(const QString& strPropName) const override;
  // Replaces the value of an existing row (type kept) or appends a row. A
  // name longer than kLongestPropName or a value longer than
  // kLongestPropValue is refused with an error 380 of AddProp, and the bag
  // stays as it was.
  void AddProp(const QString& strPropName, const QVariant& vValue, const QString& strType) override;
  // Removes the first matching row, so a later lookup answers as a live
  // call's property store would.
  void RemoveProp(const QString& strPropName) override;
  void DumpPropsToOutput() const override;

  // A double-click on a row: edits its value by its type, asking through
  // the interaction seam; askDate shows the date dialog.
  void editRow(int row, const std::function<QDateTime(const QString& caption)>& askDate);

  Grid& grid() { return grid_; }

private:
  Grid& grid_;
  Logger log_;
};

// The value text a variant is stored as: yes/no as "1"/"0", numbers in the
// tester's number format, anything else as its text.
QString propValueText(const QVariant& value);

}  // namespace vxa::phrasetester
