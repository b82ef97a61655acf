#pragma once
// The find and replace window of a code editor. Modeless: the user keeps
// editing while it is open. The search text and options it sets are shared
// by all editors, so "find next" repeats them anywhere.
#include <QDialog>
#include <QPointer>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace vxa {

class CodeEditor;

class CodeEditorFindDialog : public QDialog {
  Q_OBJECT
public:
  explicit CodeEditorFindDialog(CodeEditor* editor);

  // Shows the window with a text to find (the last one when empty), with
  // or without the replace part.
  void showFor(const QString& text, bool replace);

  // The window's actions, also used by its buttons.
  bool findNext();
  bool replace();
  int replaceAll();

private:
  void takeOptions();
  void notFound();

  QPointer<CodeEditor> editor_;
  bool replaceMode_ = false;
  QComboBox* cmbFind_;
  QComboBox* cmbReplace_;
  QLabel* lblReplace_;
  QCheckBox* chkMatchCase_;
  QCheckBox* chkWholeWord_;
  QPushButton* cmdFindNext_;
  QPushButton* cmdReplace_;
  QPushButton* cmdReplaceAll_;
};

}  // namespace vxa
