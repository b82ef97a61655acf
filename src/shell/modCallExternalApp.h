#pragma once
#include <QtGlobal>

namespace vxa {

// Waits for a program started hidden (startProgram) to end, or for
// lMilliseconds (-1: no limit), without processing window events. True when
// it ended or the time ran out; false when the wait could not be made (the
// id names no such running or unreleased program).
bool bWaitForProcess(qint64 lProcessId, qint32 lMilliseconds);

}  // namespace vxa
