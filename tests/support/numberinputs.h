#pragma once
// What a user may type into a box that takes a whole number, and the number
// the whole text is, if any. Every such box is driven by this one table: it
// takes the number when it lies in the box's range, and refuses the rest.
#include <QList>
#include <QString>
#include <QtGlobal>

namespace vxa::test {

struct NumberInput {
  QString text;
  enum Kind { Number, Blank, NotANumber, PastAnyRange } kind;
  qint64 number = 0;  // for Number
  // Whether a box of [least, most] takes it.
  bool takenIn(qint64 least, qint64 most) const { return kind == Number && number >= least && number <= most; }
};

inline QList<NumberInput> numberInputs() {
  using N = NumberInput;
  return {
      {"22", N::Number, 22},
      {" 22 ", N::Number, 22},
      {"+22", N::Number, 22},
      {"007", N::Number, 7},
      {"1", N::Number, 1},
      {"65535", N::Number, 65535},
      {"65536", N::Number, 65536},
      {"0", N::Number, 0},
      {"-0", N::Number, 0},
      {"-1", N::Number, -1},
      {"99999999999", N::Number, 99999999999LL},
      {"4294967318", N::Number, 4294967318LL},
      {"9223372036854775807", N::Number, 9223372036854775807LL},
      {"9223372036854775808", N::PastAnyRange},
      {"-9223372036854775809", N::PastAnyRange},
      {"999999999999999999999999999999", N::PastAnyRange},
      {"", N::Blank},
      {"   ", N::Blank},
      {"\t", N::Blank},
      {"1e3", N::NotANumber},
      {"2.2e1", N::NotANumber},
      {"22.9", N::NotANumber},
      {"22.0", N::NotANumber},
      {"0x10", N::NotANumber},
      {"2^63", N::NotANumber},
      {"2 2", N::NotANumber},
      {"22x", N::NotANumber},
      {"x22", N::NotANumber},
      {"-", N::NotANumber},
      {"+-2", N::NotANumber},
      {"1,000", N::NotANumber},
      {QString::fromUtf8("\xef\xbc\x92\xef\xbc\x92"), N::NotANumber},  // full-width 22
      {QString::fromUtf8("\xd9\xa2\xd9\xa2"), N::NotANumber},          // Arabic-Indic 22
  };
}

}  // namespace vxa::test
