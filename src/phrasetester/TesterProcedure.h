#pragma once
// The phrase tester's procedures. Their errors name the tester's window, as
// users know them, whichever file of the tester the code lives in.
#include "platform/errorstep.h"

namespace vxa::phrasetester {

inline ProcedureName testerProcedure(const QString& name) {
  return {name, QStringLiteral("Form"), QStringLiteral("frmPlayPhrase")};
}
inline ProcedureName testerProcedure(const QString& name, const QString& prefix) {
  return {name, QStringLiteral("Form"), QStringLiteral("frmPlayPhrase"), prefix};
}

}  // namespace vxa::phrasetester
