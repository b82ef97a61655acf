#include "editor/CodeMaxTokens.h"

namespace vxa {

void InitCodeMaxTokens(EditorLanguage*) {}

}  // namespace vxa
