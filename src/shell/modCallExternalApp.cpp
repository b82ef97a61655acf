#include "shell/modCallExternalApp.h"

#include "platform/process.h"

#include <exception>

namespace vxa {

bool bWaitForProcess(qint64 lProcessId, qint32 lMilliseconds) {
  try {
    return waitForProcess(lProcessId, lMilliseconds);
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace vxa
