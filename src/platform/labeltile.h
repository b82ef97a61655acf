#pragma once
// The program's small pictures: a rounded 16-pixel tile with a short label,
// legible at that size and drawn the same on every platform.
#include <QColor>
#include <QIcon>
#include <QString>

namespace vxa {

// Filled with the colour and a white label, or, with outline, white with the
// label and border in the colour.
QIcon labelTile(const QString& label, const QColor& colour, bool outline = false);

}  // namespace vxa
