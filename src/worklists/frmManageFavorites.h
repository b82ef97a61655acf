#pragma once
// The modal dialog that lists the favorites and deletes them.
#include <QDialog>
#include <functional>

class QListWidget;
class QPushButton;

namespace vxa {

class frmManageFavorites : public QDialog {
public:
  // onRemoved rebuilds the main window's menu after a removal.
  explicit frmManageFavorites(std::function<void()> onRemoved, QWidget* parent = nullptr);

  void LoadQueryList();
  void cmdDelete_Click();

  QListWidget* listQueryNames() const { return listQueryNames_; }
  QPushButton* cmdDelete() const { return cmdDelete_; }
  QPushButton* cmdExit() const { return cmdExit_; }

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  std::function<void()> onRemoved_;
  QListWidget* listQueryNames_;
  QPushButton *cmdDelete_, *cmdExit_;
};

}  // namespace vxa
