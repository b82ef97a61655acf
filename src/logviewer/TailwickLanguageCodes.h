#pragma once
// The log viewer's own table of the server's three-letter language codes.
// It holds fewer codes than the IDE's table and one more name for Hong Kong
// Chinese; each code it holds stands for the same locale id as in the IDE.
#include <QString>

namespace vxa::tailwick {

// The locale id of a code, compared without regard to case; 0 for a code
// this table does not hold.
int lLCIDFromLanguageCode(const QString& strCode);

}  // namespace vxa::tailwick
