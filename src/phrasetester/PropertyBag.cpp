/*
 * The grid keeps a property bag: row 0 is the header and each later row holds one property's name,
 * type and value as text. Every lookup goes through bPropExists, a case-insensitive scan from row
 * 1, and the typed getters turn the matching row's value text into the type asked for. AddProp
 * checks the bounds with propRefusal before it touches the grid. It then replaces the value of a
 * matching row or appends a new row. editRow lets the user change one value, choosing the kind of
 * question from the row's type.
 */
#include "phrasetester/PropertyBag.h"

#include "phrasetester/NumberText.h"
#include "phrasetester/TesterProcedure.h"
#include "platform/errorstep.h"
#include "platform/forms.h"
#include "platform/grid.h"
#include "platform/interaction.h"

namespace vxa::phrasetester {

void setUpPropertyBagColumns(Grid& gridProps) {
  // setRows(1) leaves only the header row, so the bag starts empty.
  gridProps.setColumns({{kPropCol, kPropCol}, {kTypeCol, kTypeCol}, {kValueCol, kValueCol}});
  gridProps.setRows(1);
}

QString propValueText(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::Bool:
      // Booleans are stored as "1" or "0", which bGetPropBool later reads as plain numbers.
      return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
      return numberText(value.toDouble());
    default:
      return value.toString();
  }
}

QString propValueTooLongText(const QString& strPropName) {
  return QStringLiteral("The value for %1 is longer than the %2 characters a property holds; it was not stored")
      .arg(strPropName)
      .arg(kLongestPropValue);
}

QString propNameTooLongText(const QString& strPropName) {
  // Only the first 40 characters are quoted, so the message stays short even for a name many
  // thousands of characters long.
  constexpr qsizetype kNamedStart = 40;
  return QStringLiteral("The name beginning \"%1\" is longer than the %2 characters a property's name holds; it "
                        "was not stored")
      .arg(strPropName.left(kNamedStart))
      .arg(kLongestPropName);
}

QString cutPastTheBound(const QString& text, qsizetype longest) {
  // With longest 1000, a text of 5000 characters becomes 1001 characters, still over the bound, so
  // propRefusal still refuses it.
  return text.size() <= longest ? text : text.left(longest + 1);
}

std::optional<QString> propRefusal(const QString& strPropName, const QString& valueText) {
  // The name is checked first, so when both name and value are too long, only the name's message
  // is given.
  if (strPropName.size() > kLongestPropName) return propNameTooLongText(strPropName);
  if (valueText.size() > kLongestPropValue) return propValueTooLongText(strPropName);
  return std::nullopt;
}

PropertyBag::PropertyBag(Grid& gridProps, Logger log) : grid_(gridProps), log_(std::move(log)) {}

void PropertyBag::ClearProps() {
  // Only the header row is left; doEvents lets the cleared grid repaint at once.
  grid_.setRows(1);
  grid_.refresh();
  doEvents();
}

bool PropertyBag::bPropExists(const QString& strPropName, int* iRow) const {
  const int col = grid_.colIndex(kPropCol);
  // The scan starts at row 1 to skip the header. The first match returns, so with duplicate names
  // the upper row answers.
  for (int row = 1; row < grid_.rows(); ++row) {
    if (grid_.textMatrix(row, col).compare(strPropName, Qt::CaseInsensitive) == 0) {
      if (iRow) *iRow = row;
      return true;
    }
  }
  return false;
}

QString PropertyBag::strGetPropType(const QString& strPropName) const {
  int row = 0;
  return bPropExists(strPropName, &row) ? grid_.text(row, kTypeCol) : QString();
}

double PropertyBag::lGetPropLong(const QString& strPropName) const {
  int row = 0;
  // A missing property reads as 0. Otherwise the value is whatever leadingNumber takes from the
  // start of the text.
  return bPropExists(strPropName, &row) ? leadingNumber(grid_.text(row, kValueCol)) : 0.0;
}

bool PropertyBag::bGetPropBool(const QString& strPropName) const {
  int row = 0;
  if (!bPropExists(strPropName, &row)) return false;
  const QString value = grid_.text(row, kValueCol).trimmed();
  // "1" and "2.5" give true and "0" gives false. "TRUE" and "false" match in any case, while text
  // such as "yes" throws error 13.
  if (isPlainNumber(value)) return value.toDouble() != 0.0;
  if (value.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0) return true;
  if (value.compare(QStringLiteral("false"), Qt::CaseInsensitive) == 0) return false;
  throw RuntimeError(errnum::kTypeMismatch);
}

QString PropertyBag::strGetPropString(const QString& strPropName) const {
  int row = 0;
  return bPropExists(strPropName, &row) ? grid_.text(row, kValueCol) : QString();
}

QVariant PropertyBag::varGetPropObject(const QString& strPropName) const {
  int row = 0;
  return bPropExists(strPropName, &row) ? QVariant(grid_.text(row, kValueCol)) : QVariant();
}

void PropertyBag::AddProp(const QString& strPropName, const QVariant& vValue, const QString& strType) {
  runStep(testerProcedure("AddProp"), [&] {
    // The refusal is thrown before any change, so the grid stays exactly as it was.
    if (const auto refusal = propRefusal(strPropName, propValueText(vValue)))
      throw RuntimeError(errnum::kInvalidPropertyValue, *refusal);
    int row = 0;
    // On an existing row only the value is replaced. Name and type stay, and the BOOLEAN
    // conversion below is not applied.
    if (bPropExists(strPropName, &row)) {
      grid_.setText(row, kValueCol, propValueText(vValue));
      return;
    }
    grid_.setRedraw(false);
    row = grid_.addRow();
    grid_.setText(row, kPropCol, strPropName.trimmed());
    grid_.setText(row, kTypeCol, strType.trimmed());
    QString value = propValueText(vValue).trimmed();
    // For BOOLEAN, "false" in any case or "0" is stored as "0" and anything else as "1". For
    // example, "True" and "yes" both become "1".
    if (strType.compare(QStringLiteral("BOOLEAN"), Qt::CaseInsensitive) == 0) {
      const bool no = value.compare(QStringLiteral("false"), Qt::CaseInsensitive) == 0 || value == u'0';
      value = no ? QStringLiteral("0") : QStringLiteral("1");
    }
    grid_.setText(row, kValueCol, value);
    grid_.autoSize(0, 1);
    grid_.setRedraw(true);
  });
}

void PropertyBag::RemoveProp(const QString& strPropName) {
  int row = 0;
  if (!bPropExists(strPropName, &row)) return;
  // The rows below move up one and the last one goes.
  for (int below = row + 1; below < grid_.rows(); ++below)
    for (int col = 0; col < grid_.cols(); ++col) grid_.setTextMatrix(below - 1, col, grid_.textMatrix(below, col));
  // With rows 0 to 3, removing row 1 copies row 2 up to 1 and row 3 up to 2, then drops the last
  // row.
  grid_.setRows(grid_.rows() - 1);
}

void PropertyBag::DumpPropsToOutput() const {
  runStep(testerProcedure("DumpPropsToOutput"), [&] {
    for (int row = 1; row < grid_.rows(); ++row) {
      // Each row is logged as "Name [Type]", a tab and the value, with colour 0.
      log_(grid_.text(row, kPropCol) + QStringLiteral(" [") + grid_.text(row, kTypeCol) + QStringLiteral("]\t") +
               grid_.text(row, kValueCol),
           0);
    }
  });
}

void PropertyBag::editRow(int row, const std::function<QDateTime(const QString&)>& askDate) {
  runStep(testerProcedure("gridProps_DblClick"), [&] {
    // Row 0, the header, and rows past the end are ignored.
    if (row < 1 || row >= grid_.rows()) return;
    const QString name = grid_.text(row, kPropCol);
    const QString type = grid_.text(row, kTypeCol).trimmed().toUpper();
    if (type == QLatin1String("STRING")) {
      const auto answer =
          interaction().input(name + QStringLiteral(": "), QStringLiteral("GetPropString - ") + name, QString());
      // A cancelled question stores an empty value.
      grid_.setText(row, kValueCol, answer.value_or(QString()));
    } else if (type == QLatin1String("BOOLEAN")) {
      const Answer answer = msgBox(name + QStringLiteral(": Yes=TRUE, No=False"), Buttons::YesNo,
                                   QStringLiteral("GetPropBool - ") + name);
      // Yes stores "1"; any other answer stores "0".
      grid_.setText(row, kValueCol, answer == Answer::Yes ? QStringLiteral("1") : QStringLiteral("0"));
    } else if (type == QLatin1String("LONG") || type == QLatin1String("NUMBER")) {
      const auto answer = interaction().input(name + QStringLiteral(": ") + name,
                                              QStringLiteral("GetPropLong - ") + name, QString());
      const bool isLong = type == QLatin1String("LONG");
      // LONG answers are checked with isLongAnswer and NUMBER answers with isPlainNumber. On
      // cancel or bad input the message is shown and the old value stays.
      if (!answer || !(isLong ? isLongAnswer(*answer) : isPlainNumber(*answer))) {
        msgBox(kInvalidLongInputText);
        return;
      }
      grid_.setText(row, kValueCol, *answer);
    } else if (type == QLatin1String("DATE")) {
      const QDateTime when = askDate(QStringLiteral("Get date time: ") + name);
      const double ms = localMilliseconds(when);
      // A non-negative count gets a leading space, for example 1000 becomes " 1000"; a negative
      // one has none.
      grid_.setText(row, kValueCol, (ms >= 0 ? QStringLiteral(" ") : QString()) + numberText(ms));
    } else if (type != QLatin1String("OBJECT") && type != QLatin1String("VARIANT")) {
      msgBox(kInvalidTypeText);
    }
  });
}

}  // namespace vxa::phrasetester
