#pragma once
// Whether two local files hold different bytes.
#include <QString>

namespace vxa {

// True unless both files exist and hold the same bytes. A file that cannot
// be opened or read to its end counts as different, so a caller that keeps
// a copy when files differ keeps one rather than losing a change.
bool bFilesDifferent(const QString& strFirstPath, const QString& strSecondPath);

}  // namespace vxa
