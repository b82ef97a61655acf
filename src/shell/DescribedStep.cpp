/*
 * Runs a step and shows a RuntimeError's description or a std::exception's message after leadIn in
 * a message box. It returns true only when the step finishes; any other exception passes on to the
 * caller.
 */
#include "shell/DescribedStep.h"

#include "platform/errorstep.h"
#include "platform/interaction.h"

namespace vxa {

bool runDescribedStep(const QString& leadIn, const std::function<void()>& step) {
  try {
    step();
    return true;
  } catch (const RuntimeError& error) {
    msgBox(leadIn + error.description());
  } catch (const std::exception& error) {
    // what() is read in the local 8-bit encoding.
    msgBox(leadIn + QString::fromLocal8Bit(error.what()));
  }
  return false;
}

}  // namespace vxa
