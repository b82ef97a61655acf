#pragma once
// The small modal chooser of the prompt directory for a new prompt, shown
// when the phrase server names several: the author picks one or types a name.
#include <QDialog>
#include <QStringList>

class QComboBox;
class QPushButton;

namespace vxa {

inline const QString kChooseDirectoryCaption = QStringLiteral("Choose Phrase Directory For New Prompt");
inline const QString kChooseDirectoryLabel = QStringLiteral(
    "There are multiple phrase directories referenced in this conversation.  Select which directory you'd like the "
    "new prompt added to.");

class frmChoosePhraseDirectory : public QDialog {
  Q_OBJECT
public:
  explicit frmChoosePhraseDirectory(QWidget* parent = nullptr);

  // The drop-down list holds the directories, the first one selected, and
  // the result is reset for this showing.
  void fill(const QStringList& directories);
  // The list's text when OK was pressed in this showing; "" otherwise.
  QString strDirectory;

  QComboBox* cmbDirectoryList() const { return cmbDirectoryList_; }
  QPushButton* cmdOk() const { return cmdOk_; }
  void cmdOk_Click();

private:
  QComboBox* cmbDirectoryList_;
  QPushButton* cmdOk_;
};

}  // namespace vxa
