#pragma once
// Numbers as the phrase tester writes and reads them: in the property bag,
// in answers typed by the author and in calls built for the script engine.
// One format, independent of the user's locale, for the test and the parse,
// so "2,5" is never taken for 2.
#include <QDateTime>
#include <QString>

namespace vxa::phrasetester {

// A plain decimal number: blanks around it, an optional sign, digits, an
// optional point with digits, an optional exponent.
bool isPlainNumber(const QString& text);

// An answer to a request for a Long: a plain number that, rounded as
// roundHalfEven rounds, fits in a 32-bit Long ("1e3" is 1000, "22.9" is 23,
// "99999999999" is refused rather than stored and then overflowing).
bool isLongAnswer(const QString& text);

// The number a text begins with, blanks ignored, stopping at the first
// character that cannot continue it; 0 when it begins with no number.
double leadingNumber(const QString& text);

// The shortest text that reads back as the same number ("2.5", "-3", "1e+21").
QString numberText(double value);

// Rounds to the nearest whole number, halves to the even neighbour.
double roundHalfEven(double value);

// Milliseconds between a local moment and 1 January 1970 00:00:00 local
// time, in whole seconds; negative before 1970.
double localMilliseconds(const QDateTime& moment);

// The text as a script string literal: between double quotes, with a
// backslash, double quote, CR and LF escaped.
QString scriptStringLiteral(const QString& text);

}  // namespace vxa::phrasetester
