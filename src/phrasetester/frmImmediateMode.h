#pragma once
// The window of a break in phrase code: one editor in which every line the
// author ends with Enter runs at once in the suspended run's engine. Shown
// modally by the script object's FunctionBreak; the run goes on when it is
// closed. Its place and size are kept in the per-user settings.
//
// While a statement runs, the window's modality keeps the tester's Stop out
// of reach, so the window is the Stop: Escape, or closing the window, stops
// the statement at once and with it the run, as Stop stops a run, and the
// window closes; nothing goes on running out of sight.
#include "phrasetester/ImmediateMode.h"

#include <QDialog>

namespace vxa {
class CodeEditor;
class EditorLanguage;
}

namespace vxa::phrasetester {

inline const QString kImmediateSettingsSection = QStringLiteral("ImmediateResponseForm");

class frmImmediateMode : public QDialog {
  Q_OBJECT
public:
  // The editor colours and comments by the language (none: plain text).
  frmImmediateMode(ScriptEngine& engine, ImmediateSession::Logger log, EditorLanguage* language = nullptr,
                   QWidget* parent = nullptr);
  ~frmImmediateMode() override;

  CodeEditor& txtImmediate() { return *txtImmediate_; }
  void Form_Load();
  void Form_Unload();
  void Form_Resize();

protected:
  void resizeEvent(QResizeEvent* event) override;
  void done(int result) override;

private:
  void txtImmediate_KeyDown(int key, bool* cancel);

  ImmediateSession session_;
  CodeEditor* txtImmediate_ = nullptr;
  EditorLanguage* language_ = nullptr;
  bool inResize_ = false;
  bool closed_ = false;
};

// Shows the window modally for one break; returns when the author closes it.
void showImmediateWindow(ScriptEngine& engine, const ImmediateSession::Logger& log,
                         EditorLanguage* language = nullptr);

}  // namespace vxa::phrasetester
