#include "phrasetester/NumberText.h"

#include "platform/errorstep.h"

#include <QRegularExpression>
#include <QTimeZone>
#include <cmath>

namespace vxa::phrasetester {

namespace {
const QRegularExpression& plainNumber() {
  static const QRegularExpression re(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?\\s*$"));
  return re;
}
}  // namespace

bool isPlainNumber(const QString& text) { return plainNumber().match(text).hasMatch(); }

bool isLongAnswer(const QString& text) {
  return isPlainNumber(text) && fitsInLong(roundHalfEven(leadingNumber(text)));
}

double leadingNumber(const QString& text) {
  QString compact = text;
  compact.remove(QRegularExpression(QStringLiteral("\\s")));
  static const QRegularExpression lead(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?"));
  const auto match = lead.match(compact);
  return match.hasMatch() ? match.captured(0).toDouble() : 0.0;
}

QString numberText(double value) { return QString::number(value, 'g', QLocale::FloatingPointShortest); }

double roundHalfEven(double value) { return std::nearbyint(value); }

double localMilliseconds(const QDateTime& moment) {
  // Both moments are read as wall-clock times, so no zone offset or summer
  // time enters.
  const QDateTime epoch(QDate(1970, 1, 1), QTime(0, 0), Qt::UTC);
  const QDateTime wall(moment.date(), moment.time(), Qt::UTC);
  return static_cast<double>(epoch.secsTo(wall)) * 1000.0;
}

QString scriptStringLiteral(const QString& text) {
  QString out = QStringLiteral("\"");
  for (const QChar c : text) {
    if (c == u'\\' || c == u'"') {
      out += u'\\';
      out += c;
    } else if (c == u'\r') {
      out += QStringLiteral("\\r");
    } else if (c == u'\n') {
      out += QStringLiteral("\\n");
    } else {
      out += c;
    }
  }
  return out + u'"';
}

}  // namespace vxa::phrasetester
