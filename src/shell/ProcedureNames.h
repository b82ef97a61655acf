#pragma once
// The owners that error texts name for procedures spread over several
// subsystems. Users know the errors as "... in procedure X of Form Form1"
// or "... of Module Module1", wherever the code lives now, so each owner is
// spelled here once.
#include "platform/errorstep.h"

namespace vxa {

// The main window.
inline QString mainWindowForm() { return QStringLiteral("Form1"); }
inline ProcedureName mainWindowProcedure(const QString& name) { return {name, QStringLiteral("Form"), mainWindowForm()}; }
// With the error text's own opening ("(error):" where the procedure said so).
inline ProcedureName mainWindowProcedure(const QString& name, const QString& prefix) {
  return {name, QStringLiteral("Form"), mainWindowForm(), prefix};
}

// The start-up module, with the settings, exit and file helpers.
inline ProcedureName startupModuleProcedure(const QString& name) {
  return {name, QStringLiteral("Module"), QStringLiteral("Module1")};
}
inline ProcedureName startupModuleProcedure(const QString& name, const QString& prefix) {
  return {name, QStringLiteral("Module"), QStringLiteral("Module1"), prefix};
}

}  // namespace vxa
