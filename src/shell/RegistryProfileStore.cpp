/*
 * Keeps profile entries as values of one settings key, read from its listing.
 */
#include "shell/RegistryProfileStore.h"

#include "shell/RegistryAPI.h"

namespace vxa {

std::optional<QVariant> RegistryProfileStore::value(const QString& name) const {
  // Matches names ignoring case, skipping the nameless entry listed for a key without values.
  for (const auto& [valueName, data] : EnumRegValues(HKEY_LOCAL_MACHINE, keyPath_))
    if (!valueName.isEmpty() && valueName.compare(name, Qt::CaseInsensitive) == 0) return data;
  return std::nullopt;
}

void RegistryProfileStore::setValue(const QString& name, const QVariant& value) {
  // Bools become type-4 numbers, true as 1.
  const bool number = value.typeId() == QMetaType::Int || value.typeId() == QMetaType::Bool;
  SetRegValue(HKEY_LOCAL_MACHINE, keyPath_, name, number ? 4 : 1,
              number ? QVariant(value.toInt()) : QVariant(value.toString()));
}

}  // namespace vxa
