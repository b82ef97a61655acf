#pragma once
// The file types whose line ends are converted between the workstation's
// CR LF and the server's LF when a file crosses over outside the mirror
// (dropped onto the explorer, fetched for viewing). A type is named as the
// desktop names a file's type: a few registered names, otherwise the
// extension in capitals followed by " File".
#include <QString>

namespace vxa {

// The built-in comma-separated list of type names; reads no setting.
QString strGetDefaultDocTypes();

// The type name of a local file, from its extension alone.
QString fileTypeName(const QString& localPath);

// True when the file exists and its type name is one of the built-in list,
// compared without regard to case.
bool typeRequiresLineEndConversion(const QString& localPath);
// The same for a file the caller has already found to be a regular file
// (one it holds open, whose name the local file system may not take as text).
bool typeOfFileRequiresLineEndConversion(const QString& localPath);

}  // namespace vxa
