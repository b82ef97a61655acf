#include "platform/runnerframes.h"

#include <QDataStream>
#include <QIODevice>
#include <QtEndian>

namespace vxa::runner {

QByteArray encodeFrame(const QVariantList& values) {
  QByteArray body;
  {
    QDataStream out(&body, QIODevice::WriteOnly);
    out << values;
  }
  QByteArray frame(4, '\0');
  qToBigEndian<quint32>(quint32(body.size()), frame.data());
  return frame + body;
}

std::optional<QVariantList> FrameBuffer::next() {
  if (broken_ || bytes_.size() < 4) return std::nullopt;
  const quint32 length = qFromBigEndian<quint32>(bytes_.constData());
  if (length > maxBytes_) {
    // Nothing of it is kept or waited for.
    tooLong_ = length;
    broken_ = true;
    bytes_.clear();
    return std::nullopt;
  }
  if (bytes_.size() < qsizetype(4 + length)) return std::nullopt;
  QVariantList values;
  QDataStream in(bytes_.mid(4, length));
  in >> values;
  bytes_.remove(0, 4 + length);
  if (in.status() != QDataStream::Ok || values.isEmpty()) {
    broken_ = true;
    return std::nullopt;
  }
  return values;
}

QString overTheBoundText(const QString& what) {
  return QStringLiteral("%1 is longer than the %2 bytes one message from the phrase runner may carry")
      .arg(what)
      .arg(kMaxRunnerFrameBytes);
}

namespace {
QString runnerText(const QString& text) {
  return text.size() > kLongestRunnerText ? text.left(kLongestRunnerText) : text;
}
}  // namespace

QVariantList errorFields(const ScriptError& error) {
  return {error.number, runnerText(error.description), error.source, error.line};
}

ScriptError errorFromFields(const QVariantList& fields, int from) {
  ScriptError e;
  if (fields.size() < from + 4) return e;
  e.number = fields[from].toInt();
  e.description = fields[from + 1].toString();
  e.source = fields[from + 2].toString();
  e.line = fields[from + 3].toInt();
  return e;
}

}  // namespace vxa::runner

namespace vxa::runner {
namespace {
enum Tag { Undefined, Null, Bool, Number, Text };
}

QVariantList plainValue(const QJSValue& value) {
  if (value.isUndefined()) return {Undefined};
  if (value.isNull()) return {Null};
  if (value.isBool()) return {Bool, value.toBool()};
  if (value.isNumber()) return {Number, value.toNumber()};
  return {Text, runnerText(value.toString())};
}

QJSValue jsValue(const QVariant& plain) {
  const QVariantList v = plain.toList();
  switch (v.value(0).toInt()) {
    case Null: return QJSValue(QJSValue::NullValue);
    case Bool: return QJSValue(v.value(1).toBool());
    case Number: return QJSValue(v.value(1).toDouble());
    case Text: return QJSValue(v.value(1).toString());
    default: return QJSValue(QJSValue::UndefinedValue);
  }
}
}  // namespace vxa::runner
