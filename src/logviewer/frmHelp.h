#pragma once
// The log viewer's help: its own page, Tailwick.htm in the program folder,
// in a browser that fills the window.
#include <QWidget>

class QTextBrowser;

namespace vxa::tailwick {

class frmHelp : public QWidget {
  Q_OBJECT
public:
  explicit frmHelp(QWidget* owner = nullptr);
  QTextBrowser* browserHelp() const { return browserHelp_; }

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  void Form_Load();
  void Form_Resize();

  QTextBrowser* browserHelp_;
};

}  // namespace vxa::tailwick
