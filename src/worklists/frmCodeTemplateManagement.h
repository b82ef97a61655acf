#pragma once
// The template manager: a modeless window, kept above the others, that
// lists the templates sorted by name and adds, edits, saves and deletes
// them. Exit rebuilds the editors' submenu (the caller's onExit) and closes.
#include <QString>
#include <QWidget>
#include <functional>

class QListWidget;
class QPushButton;

namespace vxa {

class CodeEditor;
class EditorLanguage;

class frmCodeTemplateManagement : public QWidget {
public:
  frmCodeTemplateManagement(EditorLanguage* language, std::function<void()> onExit, QWidget* parent = nullptr);

  void LoadTemplates();
  void listTemplates_Click();
  void cmdAdd_Click();
  void cmdDelete_Click();
  void cmdSave_Click();
  void cmdExit_Click();

  QListWidget* listTemplates() const { return listTemplates_; }
  CodeEditor* templateEditor() const { return templateEditor_; }
  QPushButton* cmdAdd() const { return cmdAdd_; }
  QPushButton* cmdDelete() const { return cmdDelete_; }
  QPushButton* cmdSave() const { return cmdSave_; }
  QPushButton* cmdExit() const { return cmdExit_; }

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  QString selectedName() const;

  std::function<void()> onExit_;
  QString strTemplateToSelect;
  QListWidget* listTemplates_;
  CodeEditor* templateEditor_;
  QPushButton *cmdAdd_, *cmdDelete_, *cmdSave_, *cmdExit_;
};

// Manager layout: the window's outer size in twips (raised to its minimum)
// gives the buttons' top, Exit's left and the editor's and list's sizes.
struct TemplateManagerLayout {
  int width, height, buttonTop, exitLeft, editorWidth, editorHeight, listHeight;
};
TemplateManagerLayout templateManagerLayout(int width, int height, int buttonHeight, int exitWidth);

}  // namespace vxa
