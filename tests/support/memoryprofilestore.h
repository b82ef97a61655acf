#pragma once
// An editor profile store kept in memory, so a test reads back exactly what
// the editor stored.
#include "platform/codeeditorprofile.h"

#include <QMap>
#include <QString>
#include <QVariant>
#include <optional>

namespace vxa::test {

class MemoryProfileStore : public EditorProfileStore {
public:
  std::optional<QVariant> value(const QString& name) const override {
    auto it = values.find(name);
    return it == values.end() ? std::nullopt : std::optional<QVariant>(*it);
  }
  void setValue(const QString& name, const QVariant& v) override { values.insert(name, v); }
  QMap<QString, QVariant> values;
};

}  // namespace vxa::test
