#pragma once
// The program's version as "major.minor.revision": the one the build stamps
// in, unless the application was given another (tests do).
#include <QString>

namespace vxa {

QString programVersion();

}  // namespace vxa
