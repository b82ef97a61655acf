#include "editor/BackNavigation.h"

#include "platform/errorstep.h"
#include "shell/ProcedureNames.h"

namespace vxa {
namespace {

ProcedureName procedure(const char* name) {
  return startupModuleProcedure(QString::fromLatin1(name));
}

}  // namespace

void BackNavigation::AddJump(int iTab, int lLine) {
  runStep(procedure("AddJump"), [&] {
    if (history_.AddJump(iTab, lLine, host_.tabCount())) host_.setBackEnabled(true);
  });
}

void BackNavigation::JumpBack() {
  runStep(procedure("JumpBack"), [&] {
    if (history_.isEmpty()) {
      host_.setBackEnabled(false);
      return;
    }
    const std::optional<JumpPosition> position = history_.takeNewest();
    // A place whose tab has gone since is dropped without a word.
    if (!position || position->tab < 1 || position->tab > host_.tabCount()) return;
    host_.showTabLine(position->tab, position->line);
  });
}

}  // namespace vxa
