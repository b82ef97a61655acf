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
// An item not yet in any menu, for a place chosen later (insertAction).
QAction* newNamedItem(QObject* parent, const char* name, const QString& caption, const QKeySequence& shortcut = {});

}  // namespace vxa
