#include "platform/wholenumber.h"

namespace vxa {

WholeNumber readWholeNumber(const QString& text, qint64 least, qint64 most) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return {NumberReading::Empty, 0};
  qsizetype at = 0;
  const bool negative = trimmed.front() == QLatin1Char('-');
  if (negative || trimmed.front() == QLatin1Char('+')) ++at;
  if (at == trimmed.size()) return {NumberReading::NotANumber, 0};
  // Counted as a magnitude that stops growing once it is past any range,
  // so a long run of digits is out of range rather than wrapped.
  constexpr quint64 kPastAnyRange = quint64(1) << 63;
  quint64 magnitude = 0;
  for (; at < trimmed.size(); ++at) {
    const char16_t c = trimmed.at(at).unicode();
    if (c < u'0' || c > u'9') return {NumberReading::NotANumber, 0};
    magnitude = magnitude > kPastAnyRange / 10 ? kPastAnyRange + 1 : magnitude * 10 + (c - u'0');
  }
  if (magnitude > kPastAnyRange || (!negative && magnitude == kPastAnyRange))
    return {NumberReading::OutOfRange, 0};
  const qint64 value = negative ? qint64(0 - magnitude) : qint64(magnitude);
  if (value < least || value > most) return {NumberReading::OutOfRange, 0};
  return {NumberReading::Number, value};
}

}  // namespace vxa
