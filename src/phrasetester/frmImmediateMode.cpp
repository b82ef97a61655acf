/*
 * Runs the immediate window: a dialog around one code editor whose Enter key hands the caret's
 * line to an ImmediateSession bound to the script engine. Form_Load restores the stored place and
 * sets up the editor, resizeEvent passes through Form_Resize to keep the editor filling the
 * window, and done stops any running statement and then saves the place once through Form_Unload.
 * showImmediateWindow creates the window, calls Form_Load and shows it modally, in that order,
 * because the constructor alone restores no place and sets no language.
 */
#include "phrasetester/frmImmediateMode.h"

#include "phrasetester/frmPlayPhrase.h"
#include "platform/codeeditor.h"
#include "platform/errorstep.h"
#include "platform/forms.h"
#include "platform/interaction.h"
#include "platform/windowplace.h"
#include "platform/profile.h"
#include "phrasetester/NumberText.h"

#include <QResizeEvent>

namespace vxa::phrasetester {

namespace {
ProcedureName where(const char* procedure) {
  return {QString::fromLatin1(procedure), QStringLiteral("Form"), QStringLiteral("frmImmediateMode")};
}
}  // namespace

frmImmediateMode::frmImmediateMode(ScriptEngine& engine, ImmediateSession::Logger log, EditorLanguage* language,
                                   QWidget* parent)
    : QDialog(parent), session_(engine, std::move(log)), language_(language) {
  setObjectName(QStringLiteral("frmImmediateMode"));
  setWindowTitle(QStringLiteral("Java Script Immediate Mode"));
  txtImmediate_ = new CodeEditor(this);
  txtImmediate_->setObjectName(QStringLiteral("txtImmediate"));
  txtImmediate_->setAccessibleName(QStringLiteral("Immediate statements"));
  setGeometryTwips(this, {60, 345, 6345, 2505});
  setGeometryTwips(txtImmediate_, {0, 0, 6315, 2385});
  connect(txtImmediate_, &CodeEditor::keyDown, this, [this](int key, int, bool* cancel) { txtImmediate_KeyDown(key, cancel); });
}

frmImmediateMode::~frmImmediateMode() = default;

void frmImmediateMode::Form_Load() {
  runStep(where("Form_Load"), [&] {
    // A stored value that cannot be read is the design one, without a
    // message; the place is checked against the screen.
    const TwipsRect fresh = outerGeometryTwips(this);
    // Laying the window out at 0 by 0 gives the smallest size the layout holds, and this is set as
    // the least size before the stored place is applied.
    const ImmediateLayout least = layoutImmediateWindow(0, 0);
    setLeastSizeTwips(this, least.windowWidth, least.windowHeight, SizeMeasure::Inside);
    const TwipsRect stored =
        GetPlaceSetting(kSettingsApp, kImmediateSettingsSection, {"Left", "Top", "width", "height"}, fresh);
    restoreOuterGeometryTwips(this, stored, fresh);
  });
  runStep(where("Form_Load"), [&] {
    txtImmediate_->setBookmarkMargin(false);
    txtImmediate_->clearUndo();
    txtImmediate_->setLanguage(language_);
  });
}

void frmImmediateMode::Form_Unload() {
  const TwipsRect g = outerGeometryTwips(this);
  SaveSetting(kSettingsApp, kImmediateSettingsSection, QStringLiteral("Left"), numberText(g.left));
  SaveSetting(kSettingsApp, kImmediateSettingsSection, QStringLiteral("Top"), numberText(g.top));
  SaveSetting(kSettingsApp, kImmediateSettingsSection, QStringLiteral("height"), numberText(g.height));
  SaveSetting(kSettingsApp, kImmediateSettingsSection, QStringLiteral("width"), numberText(g.width));
}

void frmImmediateMode::Form_Resize() {
  // inResize_ stops re-entry, since the resize() below raises another resizeEvent that would come
  // straight back here. A minimized window is left as it is.
  if (inResize_ || isMinimized()) return;
  inResize_ = true;
  const TwipsRect window = geometryTwips(this);
  const ImmediateLayout layout = layoutImmediateWindow(int(window.width), int(window.height));
  // The layout may return a larger window than the current one, for example one below the least
  // size. Only then is the window resized, before the editor is fitted to the layout.
  if (layout.windowWidth != int(window.width) || layout.windowHeight != int(window.height))
    resize(twipsToPixels(layout.windowWidth), twipsToPixels(layout.windowHeight));
  setGeometryTwips(txtImmediate_, {0, 0, double(layout.editorWidth), double(layout.editorHeight)});
  inResize_ = false;
}

void frmImmediateMode::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  Form_Resize();
}

void frmImmediateMode::done(int result) {
  // Closed while a statement runs: the statement goes with the window.
  session_.stop();
  // done can be reached more than once, for example through reject after a stopped statement. The
  // stop always runs, but closed_ lets the settings save and QDialog::done happen only once.
  if (closed_) return;
  closed_ = true;
  Form_Unload();
  QDialog::done(result);
}

void frmImmediateMode::txtImmediate_KeyDown(int key, bool* cancel) {
  if (session_.running()) {
    // While a statement runs, Escape is Stop, and Enter starts no second
    // statement (the runner is busy with the first).
    if (key == Qt::Key_Escape) session_.stop();
    // Setting cancel keeps the editor from acting on the key, so Enter inserts no line break while
    // the first statement is still running.
    if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) *cancel = true;
    return;
  }
  if (key != Qt::Key_Return && key != Qt::Key_Enter) return;
  // The line Enter was pressed on, read before the editor splits it.
  session_.ExecuteImmediateLine(txtImmediate_->lineText(txtImmediate_->caretPosition().line));
  // A stopped statement ended the run: the break is over.
  if (session_.stoppedByUser() && !closed_) reject();
}

void showImmediateWindow(ScriptEngine& engine, const ImmediateSession::Logger& log, EditorLanguage* language) {
  // Form_Load is called before the window is shown. The modal show returns when the window closes,
  // and the window is then destroyed with this scope.
  frmImmediateMode window(engine, log, language);
  window.Form_Load();
  interaction().showModal(&window);
}

}  // namespace vxa::phrasetester
