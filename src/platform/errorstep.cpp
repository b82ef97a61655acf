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

std::optional<StepFailure> failureOfStep(const std::function<void()>& step) {
  try {
    step();
    return std::nullopt;
  } catch (const RuntimeError& error) {
    return StepFailure{error.number(), error.description()};
  } catch (const std::exception& error) {
    return StepFailure{5, QString::fromLocal8Bit(error.what())};
  }
}

bool runStep(const ProcedureName& where, const std::function<void()>& step) {
  const std::optional<StepFailure> failure = failureOfStep(step);
  if (failure) reportError(failure->number, failure->description, where);
  return !failure;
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
