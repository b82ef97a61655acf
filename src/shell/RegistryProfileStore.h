#pragma once
// An editor profile store over one key of the settings registry, so an
// editor can save and load its profile under a key the window names.
// Numbers are stored as type 4, everything else as text; a key that does
// not exist takes no writes, as with every registry write.
#include "platform/codeeditorprofile.h"

#include <QString>

namespace vxa {

class RegistryProfileStore : public EditorProfileStore {
public:
  // A key below HKEY_LOCAL_MACHINE.
  explicit RegistryProfileStore(const QString& keyPath) : keyPath_(keyPath) {}

  std::optional<QVariant> value(const QString& name) const override;
  void setValue(const QString& name, const QVariant& value) override;

private:
  QString keyPath_;
};

}  // namespace vxa
