#pragma once
// The pictures of the toolbar keys, one image list for every toolbar of the
// program: the main window's and the phrase tester's buttons of the same key
// look the same.
#include <QIcon>
#include <QString>

namespace vxa {

// A toolbar picture for a button key ("Save", "Undo", ...).
QIcon toolbarImage(const QString& key);

}  // namespace vxa
