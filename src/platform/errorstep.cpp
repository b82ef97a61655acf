#include "platform/errorstep.h"

#include "platform/interaction.h"

namespace vxa {

QString errorMessageText(int number, const QString& description, const ProcedureName& where) {
  return where.prefix + QString::number(number) + QStringLiteral(" (") + description +
         QStringLiteral(") in procedure ") + where.procedure + QStringLiteral(" of ") +
         where.ownerKind + QStringLiteral(" ") + where.owner;
}

void reportError(int number, const QString& description, const ProcedureName& where) {
  msgBox(errorMessageText(number, description, where));
}

bool runStep(const ProcedureName& where, const std::function<void()>& step) {
  try {
    step();
    return true;
  } catch (const RuntimeError& error) {
    reportError(error.number(), error.description(), where);
  } catch (const std::exception& error) {
    reportError(5, QString::fromLocal8Bit(error.what()), where);
  }
  return false;
}

bool runSilently(const std::function<void()>& step) {
  try {
    step();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace vxa
