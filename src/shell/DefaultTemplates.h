#pragma once
// The four starter code templates a new installation gets. They are written
// only while the settings key has no "Templates" subkey, so templates the
// user changed or deleted never come back.
#include <QList>
#include <QPair>
#include <QString>

namespace vxa {

inline const QString kTemplatesSubkey = QStringLiteral("Templates");

// Name and text of each default template, in the order they are written.
// Lines are joined by CR LF, with none after the last.
QList<QPair<QString, QString>> defaultTemplates();

// Writes the defaults when the subkey is missing. Failures are passed over
// without a message; the next start tries again.
void CreateDefaultTemplates();

}  // namespace vxa
