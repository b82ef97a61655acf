#pragma once
// The prompt windows' procedures, as their error texts name them, wherever
// the steps of those procedures live.
#include "platform/errorstep.h"

namespace vxa {

// The insert-prompt window's procedures open their errors with "(error):".
inline ProcedureName insertPromptProcedure(const QString& name) {
  return {name, QStringLiteral("Form"), QStringLiteral("frmInsertPrompt"), QStringLiteral("(error):")};
}
inline ProcedureName createPromptProcedure(const QString& name) {
  return {name, QStringLiteral("Form"), QStringLiteral("frmCreateNewPrompt")};
}

}  // namespace vxa
