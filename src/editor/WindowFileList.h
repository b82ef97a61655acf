#pragma once
// The Windows menu's file list: item k names the file of tab k, and
// choosing it selects that tab. Item 1 always exists (the script's), so the
// menu is never empty.
#include <QList>

class QAction;
class QMenu;

namespace vxa {

class EditorTabStrip;

class WindowFileList {
public:
  // Adds item 1 ("&1 Window1" until the first update) to the menu.
  WindowFileList(QMenu& menu, EditorTabStrip& tabs);

  // Item i stands for tab i + 1.
  const QList<QAction*>& items() const { return items_; }

  // One item per tab, captioned with its file name; tab 1 shows the
  // current script's.
  void UpdateWindowFileList();
  // Selects the tab the item's caption names.
  void mnuWindowList_Click(int index);
  // Drops the items of the extra tabs; the script's and the phrase
  // server's stay.
  void dropExtraItems();

private:
  QAction* addItem(const QString& caption, int index);

  QMenu& menu_;
  EditorTabStrip& tabs_;
  QList<QAction*> items_;
};

}  // namespace vxa
