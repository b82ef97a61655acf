#pragma once
// The tester's code pane under the mouse: a right press opens the context
// menu with its three prompt commands and Paste, and moving over a word
// puts the macro's value or the prompt's wave path into the pane's hint.
// The last press and the last hover word belong to the tester window.
#include <QObject>
#include <QPoint>
#include <QString>
#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace vxa {
class CodeEditor;
class ScriptModel;
class ServerFiles;
}  // namespace vxa

namespace vxa::phrasetester {

class PhraseTester;

class CodePaneMenu : public QObject {
public:
  // Without a model or server files no word names a prompt or macro.
  CodePaneMenu(QWidget& window, CodeEditor& code, const ScriptModel* model, ServerFiles* files, PhraseTester& tester,
               std::function<void()> paste);

  void CodeViewMouseMove(int x, int y);
  void txtCode_MouseDown(int button, int x, int y);
  void mnuPopupFetchPromptText_Click();
  void mnuPopupPlayWavFile_Click();
  void mnuViewRawPromptINI_Click();

private:
  // The word at the last press and its prompt's wave path on the server.
  QString pressedPromptPath(QString* word) const;

  CodeEditor& code_;
  const ScriptModel* model_;
  ServerFiles* files_;
  PhraseTester& tester_;
  QMenu* mnuPopupCodePage_;
  QAction *mnuPopupFetchPromptText_, *mnuPopupPlayWavFile_, *mnuViewRawPromptINI_;
  QPoint lastPress_;
  QString lastHoverWord_;
};

}  // namespace vxa::phrasetester
