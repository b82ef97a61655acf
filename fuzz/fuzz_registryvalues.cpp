// Values read back from the settings store. The store is a file in the
// user's folder that anything running as the user can change, so a value
// may hold any type code and any bytes: each is read as every type the
// program asks for, listed, and, as the stored password, decoded.
#include "fuzzsupport.h"

#include "platform/errorstep.h"
#include "platform/registry.h"
#include "remote/ConnectionSettings.h"
#include "shell/RegistryAPI.h"

using namespace vxa;

namespace {
const QString kKey = QStringLiteral("Software\\Fuzz");
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::scratchFolder();
  CreateRegKey(HKEY_LOCAL_MACHINE, kKey);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // The first byte is the stored type code; the rest is the value's data.
  registry::Value value{QStringLiteral("Value"), int(int8_t(data[0])),
                        QByteArray(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1))};
  registry::writeValue(HKEY_LOCAL_MACHINE, kKey, value);

  for (int type : {1, 3, 4}) {
    const QVariant read = GetRegValue(HKEY_LOCAL_MACHINE, kKey, value.name, type, QStringLiteral("default"));
    VXA_FUZZ_CHECK(read.isValid());
  }
  const auto listed = EnumRegValues(HKEY_LOCAL_MACHINE, kKey);
  VXA_FUZZ_CHECK(listed.size() == 1 && listed.first().first == value.name);

  const QString text = GetRegValue(HKEY_LOCAL_MACHINE, kKey, value.name, 1, QString()).toString();
  try {
    passwordFromPWHash(text);
  } catch (const RuntimeError&) {
    // A protected password this user cannot read is reported, not guessed.
  }
  bookmarksFromSetting(text);
  portNumber(text);
  return 0;
}
