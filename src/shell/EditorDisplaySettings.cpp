/*
 * Carries the View menu's two check marks to the editors and the toolbar. Each read or change is a
 * separate step under the startup module's procedure name. An error in one step, such as a null
 * editor, is handled there and the steps after it still run.
 */
#include "shell/EditorDisplaySettings.h"

#include "platform/codeeditor.h"
#include "platform/errorstep.h"
#include "shell/Command.h"
#include "shell/ProcedureNames.h"

#include <QAction>

namespace vxa {
namespace {

const ProcedureName kLineNumbers =
    startupModuleProcedure(QStringLiteral("UpdateLineNumberSetting"), QStringLiteral("(error):"));
const ProcedureName kBookmarks =
    startupModuleProcedure(QStringLiteral("UpdateBookmarkSetting"), QStringLiteral("(error):"));

// An editor that is not there cannot be switched, as an unset object could
// not be in the classic runtime.
template <typename T>
T* required(T* object) {
  // A null target throws the object-not-set error, so a missing editor fails only its own step.
  if (!object) throw RuntimeError(errnum::kObjectNotSet);
  return object;
}

}  // namespace

void UpdateLineNumberSetting(const EditorDisplayTargets& t) {
  // If reading the mark fails, on stays false: every editor loses its numbers and the mark is
  // written back unticked.
  bool on = false;
  runStep(kLineNumbers, [&] { on = required(t.lineNumbers)->isChecked(); });
  runStep(kLineNumbers, [&] { required(t.script)->setLineNumbers(on); });
  runStep(kLineNumbers, [&] { required(t.phrase)->setLineNumbers(on); });
  for (CodeEditor* extra : t.extras) runStep(kLineNumbers, [&] { required(extra)->setLineNumbers(on); });
  // The mark is written back last, from the value the editors were given, so menu item, button and
  // editors agree.
  runStep(kLineNumbers, [&] { required(t.lineNumbers)->setChecked(on); });
}

void UpdateBookmarkSetting(const EditorDisplayTargets& t) {
  bool on = false;
  runStep(kBookmarks, [&] { on = required(t.mnuUseBookmarks)->isChecked(); });
  // Nothing is read after the mark, so a failed read leaves on false and takes the hiding branch.
  // Showing turns the margins on before the buttons; hiding does the reverse.
  if (on) {
    runStep(kBookmarks, [&] { required(t.script)->setBookmarkMargin(true); });
    runStep(kBookmarks, [&] { required(t.phrase)->setBookmarkMargin(true); });
    for (QAction* button : t.bookmarkButtons) runStep(kBookmarks, [&] { required(button)->setVisible(true); });
    for (CodeEditor* extra : t.extras) runStep(kBookmarks, [&] { required(extra)->setBookmarkMargin(true); });
  } else {
    for (QAction* button : t.bookmarkButtons) runStep(kBookmarks, [&] { required(button)->setVisible(false); });
    runStep(kBookmarks, [&] { required(t.script)->setBookmarkMargin(false); });
    runStep(kBookmarks, [&] { required(t.phrase)->setBookmarkMargin(false); });
    for (CodeEditor* extra : t.extras) runStep(kBookmarks, [&] { required(extra)->setBookmarkMargin(false); });
  }
}

}  // namespace vxa
