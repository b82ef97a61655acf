#pragma once
// Opening a viewing copy of a server file. Only waves go to a desktop
// program (the player the desktop has for them), told by their name; every
// other file is shown as text in the program's own text view window, so no
// server file reaches a desktop program chosen by what its content looks
// like (a script that looks like text could be run).
#include <QString>

namespace vxa {

enum class Viewer { DesktopDefault, TextView };

Viewer viewerFor(const QString& localPath, bool forceTextView);

// Opens the copy; a wave the desktop cannot open is shown as text.
// Throws RuntimeError when the copy cannot be read.
void openViewingCopy(const QString& localPath, bool forceTextView);

}  // namespace vxa
