#pragma once
// The main window's Help menu: its own help pages, the guides, the update
// check and the About window.
class QMenu;
class QString;

namespace vxa {

// Fills an empty Help menu, in order: "VXA Studio Help", a separator, the
// four guides (the extensions hidden), the hidden state reference, a
// separator, the update check and About.
void buildHelpMenu(QMenu* help, const QString& productName);

}  // namespace vxa
