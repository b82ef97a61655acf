#pragma once
// The main window's left pane (tabExplore): page headers "List", "Tree",
// "To Do" and "Debug" over one area whose controls the main window places
// and shows itself (tabExplore_Click), so the pane only keeps the selected
// page and tells when the user picks another.
#include <QWidget>

class QTabBar;

namespace vxa {

class ExplorerPane : public QWidget {
  Q_OBJECT
public:
  enum Page { List = 0, Tree = 1, ToDo = 2, Debug = 3 };

  explicit ExplorerPane(QWidget* parent = nullptr);

  int Tab() const;
  // The List and Tree pages show states; the others do not.
  bool showsStates() const { return Tab() == List || Tab() == Tree; }
  // Selects a page; a page that does not exist or is hidden raises
  // vxa::RuntimeError 380 and the selection stays.
  void setTab(int page);
  bool tabVisible(int page) const;
  void setTabVisible(int page, bool visible);
  // Height of the page headers, in twips.
  double headerHeightTwips() const;

signals:
  // The user or the program selected another page.
  void clicked(int previousTab);

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  QTabBar* header_;
  int current_ = 0;
};

}  // namespace vxa
