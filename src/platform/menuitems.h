#pragma once
// Menu items that carry an object name, so tests and assistive tools find
// each one by name whatever its caption says.
#include <QKeySequence>
#include <QString>

class QAction;
class QMenu;
class QObject;

namespace vxa {

// Adds an item at the end of the menu.
QAction* addNamedItem(QMenu* menu, const char* name, const QString& caption, const QKeySequence& shortcut = {});
// A caption that shows a name or path exactly as it reads: an "&" is
// doubled so it is no mnemonic, and a tab or other control character, which
// a menu line would take as the start of its shortcut text or cannot show,
// becomes a space.
QString literalMenuCaption(const QString& text);

// An item not yet in any menu, for a place chosen later (insertAction).
QAction* newNamedItem(QObject* parent, const char* name, const QString& caption, const QKeySequence& shortcut = {});

}  // namespace vxa
