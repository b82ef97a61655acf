#include "shell/RegistryAPI.h"

#include "platform/errorstep.h"
#include "platform/interaction.h"
#include "platform/registry.h"

#include <QLocale>
#include <QtEndian>
#include <cmath>
#include <limits>

namespace vxa {
namespace {

// The bytes a value holds as the registry sees them: text with its
// terminating NUL, numbers as 4 little-endian bytes.
QByteArray registryBytes(const registry::Value& value) {
  if (value.type == registry::kString) return value.data + '\0';
  return value.data;
}

[[noreturn]] void typeMismatch() { throw RuntimeError(errnum::kTypeMismatch); }

qint32 checkedNumber(double number) {
  // Halves round to the even neighbour, as the classic conversion did.
  double rounded = std::nearbyint(number);
  if (!std::isfinite(rounded) || rounded < std::numeric_limits<qint32>::min() ||
      rounded > std::numeric_limits<qint32>::max())
    throw RuntimeError(errnum::kOverflow);
  return static_cast<qint32>(rounded);
}

// The classic conversion to a 32-bit number: True is -1, Empty is 0, text
// must read as a number.
qint32 toDWord(const QVariant& v) {
  if (!v.isValid()) return 0;
  switch (v.typeId()) {
    case QMetaType::Bool:
      return v.toBool() ? -1 : 0;
    case QMetaType::QString: {
      bool ok = false;
      double number = QLocale::c().toDouble(v.toString().trimmed(), &ok);
      if (!ok) typeMismatch();
      return checkedNumber(number);
    }
    case QMetaType::Double: case QMetaType::Float:
      return checkedNumber(v.toDouble());
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::Long: case QMetaType::ULong:
    case QMetaType::LongLong: case QMetaType::Short: case QMetaType::UShort: case QMetaType::Char:
    case QMetaType::UChar: case QMetaType::SChar: {
      qlonglong n = v.toLongLong();
      if (n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
        throw RuntimeError(errnum::kOverflow);
      return static_cast<qint32>(n);
    }
    case QMetaType::ULongLong:
      if (v.toULongLong() > static_cast<qulonglong>(std::numeric_limits<qint32>::max()))
        throw RuntimeError(errnum::kOverflow);
      return static_cast<qint32>(v.toULongLong());
    default:
      typeMismatch();
  }
}

QString toText(const QVariant& v) {
  if (v.typeId() == QMetaType::Bool) return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
  if (v.typeId() == QMetaType::QByteArray) return QString::fromUtf8(v.toByteArray());
  return v.toString();
}

QByteArray dwordBytes(qint32 number) {
  QByteArray bytes(4, '\0');
  qToLittleEndian(number, bytes.data());
  return bytes;
}

// Data as the listing hands it out: text, number or bytes.
QVariant listedData(const registry::Value& value) {
  if (value.type == registry::kString) return QString::fromUtf8(value.data);
  if (value.type == registry::kDWord && value.data.size() == 4) return qFromLittleEndian<qint32>(value.data.constData());
  return value.data;
}

}  // namespace

QString storeTroubleText(const registry::StoreError& error) {
  const QString where = QStringLiteral("The settings store in ") + error.folder();
  switch (error.access()) {
    case registry::StoreError::Access::Open:
      return where + QStringLiteral(" cannot be opened: ") + error.cause() +
             QStringLiteral(".  The program goes on with its default settings, and changed settings are not kept.");
    case registry::StoreError::Access::Read:
      // What cannot be read cannot be changed either.
      return where + QStringLiteral(" cannot be read: ") + error.cause() +
             QStringLiteral(".  The program goes on with its default settings, and changed settings are not kept.");
    case registry::StoreError::Access::Write:
      return where + QStringLiteral(" cannot be written: ") + error.cause() +
             QStringLiteral(".  The changed settings are not kept.");
  }
  return where;
}

QString storeSetAsideText(const QString& path, const QString& aside, const QString& why) {
  return QStringLiteral("The settings store file ") + path + QStringLiteral(" is damaged (") + why +
         QStringLiteral(").  It was set aside as ") + aside +
         QStringLiteral(", and a new, empty settings store was made: the program goes on with its default settings.");
}

namespace {
// A damaged store set aside is told where it went, once each time.
[[maybe_unused]] const bool kSetAsideTold = [] {
  registry::onStoreSetAside([](const QString& path, const QString& aside, const QString& why) {
    msgBox(storeSetAsideText(path, aside, why));
  });
  return true;
}();
}  // namespace

void reportStoreTrouble(const registry::StoreError& error) {
  // Every setting read or written meets the same trouble: it is told once.
  static QStringList told;
  const QString text = storeTroubleText(error);
  if (told.contains(text)) return;
  told.append(text);
  msgBox(text);
}

bool bRegKeyExists(quint32 hKey, const QString& strKeyPath) {
  try {
    return registry::keyExists(hKey, strKeyPath);
  } catch (const registry::StoreError& error) {
    reportStoreTrouble(error);
  } catch (const std::exception&) {
  }
  return false;
}

bool CreateRegKey(quint32 hKey, const QString& strKeyPath) {
  try {
    return registry::createKey(hKey, strKeyPath);
  } catch (const registry::StoreError& error) {
    // The user has been told once what failed and that settings are not
    // kept; an error box from every caller that wanted a key would only
    // repeat it. Without the key the callers' writes do nothing.
    reportStoreTrouble(error);
    return false;
  } catch (const std::exception&) {
  }
  throw RuntimeError(1001, QStringLiteral("Unable to create the registry key"));
}

void DeleteRegKey(quint32 hKey, const QString& strKeyPath) {
  try {
    registry::deleteKey(hKey, strKeyPath);
  } catch (const registry::StoreError& error) {
    // Its callers do not look at the result: the key simply stays.
    reportStoreTrouble(error);
  } catch (const std::exception&) {
  }
}

QVariant GetRegValue(quint32 hKey, const QString& strKeyPath, const QString& strValueName, int iType,
                     const QVariant& vDefault) {
  if (iType != registry::kString && iType != registry::kBinary && iType != registry::kDWord) return vDefault;
  std::optional<registry::Value> value;
  try {
    value = registry::readValue(hKey, strKeyPath, strValueName);
  } catch (const registry::StoreError& error) {
    reportStoreTrouble(error);
    return vDefault;
  } catch (const std::exception&) {
    return vDefault;
  }
  if (!value) return vDefault;
  // The stored type is not compared with the one asked for: the data is read
  // as the requested kind, and only data that cannot be that kind fails.
  if (iType == registry::kString) {
    if (value->type == registry::kString) return QString::fromUtf8(value->data);
    QByteArray bytes = value->data;
    qsizetype nul = bytes.indexOf('\0');
    return QString::fromUtf8(nul < 0 ? bytes : bytes.left(nul));
  }
  QByteArray bytes = registryBytes(*value);
  if (iType == registry::kBinary) return bytes;
  if (bytes.size() != 4) return vDefault;
  return qFromLittleEndian<qint32>(bytes.constData());
}

bool SetRegValue(quint32 hKey, const QString& strKeyPath, const QString& strValueName, int iType,
                 const QVariant& vValue) {
  if (!bRegKeyExists(hKey, strKeyPath)) return false;
  registry::Value value{strValueName, iType, {}};
  switch (iType) {
    case registry::kString:
      value.data = toText(vValue).toUtf8();
      break;
    case registry::kBinary:
      if (vValue.typeId() != QMetaType::QByteArray) typeMismatch();
      value.data = vValue.toByteArray();
      break;
    case registry::kDWord:
      value.data = dwordBytes(toDWord(vValue));
      break;
    default:
      return false;
  }
  try {
    return registry::writeValue(hKey, strKeyPath, value);
  } catch (const registry::StoreError& error) {
    reportStoreTrouble(error);
  }
  return false;
}

void DeleteRegValue(quint32 hKey, const QString& strKeyPath, const QString& strValueName) {
  try {
    registry::deleteValue(hKey, strKeyPath, strValueName);
  } catch (const registry::StoreError& error) {
    reportStoreTrouble(error);
  }
}

QStringList EnumRegKeys(quint32 hKey, const QString& strKeyPath) {
  std::optional<QStringList> names;
  try {
    names = registry::subkeyNames(hKey, strKeyPath);
  } catch (const registry::StoreError& error) {
    reportStoreTrouble(error);
  } catch (const std::exception&) {
  }
  if (!names) return {};
  if (names->isEmpty()) return {QString()};
  return *names;
}

QList<QPair<QString, QVariant>> EnumRegValues(quint32 hKey, const QString& strKeyPath) {
  std::optional<QList<registry::Value>> values;
  try {
    values = registry::values(hKey, strKeyPath);
  } catch (const registry::StoreError& error) {
    reportStoreTrouble(error);
  } catch (const std::exception&) {
  }
  if (!values) return {};
  if (values->isEmpty()) return {{QString(), QVariant()}};
  QList<QPair<QString, QVariant>> listing;
  for (const registry::Value& value : *values) listing.append({value.name, listedData(value)});
  return listing;
}

void DeleteRegKeyTree(quint32 hKey, const QString& strKeyPath) {
  // One transaction removes the whole tree, so a key that cannot be deleted
  // ends the call with an error instead of being visited again and again.
  bool deleted = false;
  try {
    deleted = registry::deleteKeyTree(hKey, strKeyPath);
  } catch (const registry::StoreError& error) {
    // As for a key that cannot be created: the one message about the store
    // says it all.
    reportStoreTrouble(error);
    return;
  } catch (const std::exception&) {
    throw RuntimeError(1003, QStringLiteral("Unable to delete the registry key"));
  }
  if (!deleted) throw RuntimeError(1002, QStringLiteral("The registry key does not exist"));
}

}  // namespace vxa
