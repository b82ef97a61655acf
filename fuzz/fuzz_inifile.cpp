// INI files as the server's prompt lists and the program's profiles hold
// them: every section and key listed and read, then one value written into
// the file. A write must be read back, and must leave every other section's
// values as they were.
#include "fuzzsupport.h"

#include "platform/errorstep.h"
#include "platform/inifile.h"

#include <QMap>

using namespace vxa;

namespace {

// Every (section, key) pair's value as the reader gives it; the first section
// of a name and the first key of a name win, as they do for the reader.
QMap<QString, QString> everyValue(const QString& file) {
  QMap<QString, QString> values;
  for (const QString& section : ini::sections(file))
    for (const QString& key : ini::keys(file, section)) {
      const QString id = section.toLower() + QChar(0) + key.toLower();
      if (values.contains(id)) continue;
      const std::optional<QString> value = ini::readValue(file, section, key);
      VXA_FUZZ_CHECK(value.has_value());
      values.insert(id, *value);
    }
  return values;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The input is the file; its last line, when it holds "section|key|value",
  // also names what is written.
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  const QString path = fuzz::writeScratchFile(QStringLiteral("prompt.ini"), data, size);
  const QMap<QString, QString> before = everyValue(path);

  const QStringList write = QString::fromLatin1(bytes.mid(bytes.lastIndexOf('\n') + 1)).split(u'|');
  if (write.size() != 3) return 0;
  const QString& section = write[0];
  const QString& key = write[1];
  const QString& value = write[2];
  try {
    ini::writeValue(path, section, key, value);
  } catch (const RuntimeError&) {
    return 0;  // a name or value no line can hold is refused
  }
  const std::optional<QString> readBack = ini::readValue(path, section, key);
  VXA_FUZZ_CHECK(readBack.has_value());
  const QMap<QString, QString> after = everyValue(path);
  const QString writtenSection = section.trimmed().toLower() + QChar(0);
  for (auto it = before.begin(); it != before.end(); ++it)
    if (!it.key().startsWith(writtenSection)) VXA_FUZZ_CHECK(after.value(it.key()) == it.value());
  return 0;
}
