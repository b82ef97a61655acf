#pragma once
// The editor options window: font, tabs and the colour of each kind of
// text. It edits a copy of an editor's profile; the editor takes the
// result when the window is accepted.
#include "platform/codeeditorprofile.h"

#include <QDialog>

class QCheckBox;
class QFontComboBox;
class QListWidget;
class QSpinBox;

namespace vxa {

class CodeEditorOptionsDialog : public QDialog {
  Q_OBJECT
public:
  CodeEditorOptionsDialog(const EditorProfile& profile, const QStringList& styleNames, QWidget* parent = nullptr);

  EditorProfile profile() const;

  // Asks for the colour of the selected style (through the interaction
  // seam); the default button drops the override.
  void chooseColour();
  void useDefaultColour();
  void chooseBackground();

private:
  void showColours();

  EditorProfile profile_;
  QFontComboBox* cmbFont_;
  QSpinBox* spnFontSize_;
  QSpinBox* spnTabWidth_;
  QCheckBox* chkIndentWithTabs_;
  QCheckBox* chkAutoIndent_;
  QCheckBox* chkShowWhitespace_;
  QListWidget* lstStyles_;
};

}  // namespace vxa
