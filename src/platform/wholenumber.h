#pragma once
// A box that takes a whole number takes the whole text read as one, or
// refuses it: never the number a text merely begins with ("1e3" is not 1,
// "22.9" is not 22), never a number past the box's range cut or wrapped to
// fit. One rule for every such box.
#include <QString>
#include <QtGlobal>

namespace vxa {

enum class NumberReading {
  Number,      // `value` holds it, within the range
  Empty,       // nothing but blanks
  NotANumber,  // anything but an optional sign and the digits 0-9
  OutOfRange,  // a whole number outside the range, however long
};

struct WholeNumber {
  NumberReading reading = NumberReading::Empty;
  qint64 value = 0;
  bool operator==(const WholeNumber&) const = default;
};

// Blanks around the text are ignored; one "+" or "-" may lead; digits of
// other scripts (full-width ones included) are not read as digits.
WholeNumber readWholeNumber(const QString& text, qint64 least, qint64 most);

}  // namespace vxa
