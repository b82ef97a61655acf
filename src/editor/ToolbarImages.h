#pragma once
// The pictures of the toolbar buttons, one image list for every toolbar of
// the program: the main window's and the phrase tester's buttons that name
// the same picture look the same. A command names its picture where it is
// registered (Command::Definition::image, the tester's button table).
#include <QIcon>
#include <QString>
#include <QStringList>
#include <optional>

namespace vxa {

// The picture of that name ("Save", "Undo", ...); nothing when the image
// list holds no such picture.
std::optional<QIcon> findToolbarImage(const QString& name);

// The picture of that name. A name the list does not hold is a fault of the
// program: it is logged as a critical error and the button shows no picture
// rather than a made-up one (the toolbar tests check that every registered
// command's picture is found).
QIcon toolbarImage(const QString& name);

// Every picture's name, in the list's order.
QStringList toolbarImageNames();

}  // namespace vxa
