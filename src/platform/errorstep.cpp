#include "platform/errorstep.h"

#include "platform/forms.h"
#include "platform/interaction.h"

namespace vxa {

QString runtimeErrorText(int number) {
  switch (number) {
    case errnum::kInvalidCall: return QStringLiteral("Invalid procedure call or argument");
    case errnum::kOverflow: return QStringLiteral("Overflow");
    case errnum::kSubscriptOutOfRange: return QStringLiteral("Subscript out of range");
    case errnum::kTypeMismatch: return QStringLiteral("Type mismatch");
    case errnum::kFileNotFound: return QStringLiteral("File not found");
    case errnum::kFileAlreadyExists: return QStringLiteral("File already exists");
    case errnum::kPermissionDenied: return QStringLiteral("Permission denied");
    case errnum::kPathFileAccess: return QStringLiteral("Path/File access error");
    case errnum::kPathNotFound: return QStringLiteral("Path not found");
    case errnum::kObjectNotSet: return QStringLiteral("Object variable or With block variable not set");
    case errnum::kInvalidUseOfNull: return QStringLiteral("Invalid use of Null");
    case errnum::kNoControlArrayElement: return QStringLiteral("Control array element does not exist");
    case errnum::kObjectAlreadyLoaded: return QStringLiteral("Object already loaded");
    case errnum::kInvalidPropertyValue: return QStringLiteral("Invalid property value");
    case errnum::kGridSubscript: return QStringLiteral("Subscript out of range");
    default: return QString();
  }
}

QString errorMessageText(int number, const QString& description, const ProcedureName& where) {
  return where.prefix + QString::number(number) + QStringLiteral(" (") + description +
         QStringLiteral(") in procedure ") + where.procedure + QStringLiteral(" of ") +
         where.ownerKind + QStringLiteral(" ") + where.owner;
}

void reportError(int number, const QString& description, const ProcedureName& where) {
  msgBox(errorMessageText(number, description, where));
}

void reportError(int number, const ProcedureName& where) { reportError(number, runtimeErrorText(number), where); }

std::optional<StepFailure> failureOfStep(const std::function<void()>& step) {
  try {
    step();
    return std::nullopt;
  } catch (const RuntimeError& error) {
    return StepFailure{error.number(), error.description()};
  } catch (const std::exception& error) {
    return StepFailure{errnum::kInvalidCall, QString::fromLocal8Bit(error.what())};
  } catch (const DeliberateEnd&) {
    // An end asked for on purpose is no failure of the step.
    throw;
  } catch (...) {
    // Whatever else a step throws is still its failure, reported like any
    // other, never lost and never let through to the event loop.
    return StepFailure{errnum::kInvalidCall, QStringLiteral("Unknown error")};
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
