#pragma once
// The chooser of a phrase's response file: an editable list of the ".txt"
// files of the phrase's folder, the default file preselected.
#include <QDialog>
#include <QString>

class QComboBox;
class QPushButton;

namespace vxa::phrasetester {

inline const QString kNoResponseFilesText = QStringLiteral("No response files found for this phrase.");

class frmLoadResponseFile : public QDialog {
  Q_OBJECT
public:
  explicit frmLoadResponseFile(QWidget* parent = nullptr);

  QString strResponseScriptRoot;
  QString strConversationName;
  QString strPhraseName;
  // The chosen file's full path; empty when nothing was chosen.
  QString strResponseFilePath;

  // Fills the list from the phrase folder; false when it stays empty.
  bool LoadListOfResponseFiles();
  QComboBox& cmbScripts() { return *cmbScripts_; }
  void cmdSelect_Click();
  void cmdCancel_Click();

private:
  QComboBox* cmbScripts_ = nullptr;
  QPushButton* cmdSelect_ = nullptr;
  QPushButton* cmdCancel_ = nullptr;
};

// Shows the chooser over a point of the screen (the output pane's corner)
// and returns the chosen path, or "" (after telling the user when the
// phrase has no response files).
QString chooseResponseFile(const QPoint& topLeft, const QString& root, const QString& conversation,
                           const QString& phrase);

}  // namespace vxa::phrasetester
