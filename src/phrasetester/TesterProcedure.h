#pragma once
// The phrase tester's procedures. Their errors name the tester's window, as
// users know them, whichever file of the tester the code lives in.
#include "platform/errorstep.h"

namespace vxa::phrasetester {

inline ProcedureName testerProcedure(const char* name, const char* prefix = "Error ") {
  return {QString::fromLatin1(name), QStringLiteral("Form"), QStringLiteral("frmPlayPhrase"),
          QString::fromLatin1(prefix)};
}

}  // namespace vxa::phrasetester
