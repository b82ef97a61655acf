#include "worklists/ToDoPage.h"

#include "platform/forms.h"
#include "platform/grid.h"
#include "platform/captionfit.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <initializer_list>

namespace vxa {
namespace {

// Sets the Qt object name and hands back the same pointer with its own type, so creation, naming
// and assignment fit in one statement.
template <typename W>
W* named(W* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

}  // namespace

// Covers the grid, both text boxes, both check boxes, both buttons and the label, all with the
// same visibility. A control added to the page but left out of this list would stay as it was when
// the page changes.
void ToDoPage::setShown(bool shown) const {
  const ToDoWidgets& w = widgets;
  for (QWidget* control : std::initializer_list<QWidget*>{w.gridToDo, w.txtTodoDescription, w.txtToDoFileName,
                                                          w.chkToDoShowAll, w.chkToDoShowFileNameInGrid, w.cmdToDoAdd,
                                                          w.cmdToDoPurge, lblToDoFileName})
    control->setVisible(shown);
}

ToDoPage createToDoPage(QWidget* explorer) {
  ToDoPage page;
  ToDoWidgets& w = page.widgets;
  w.gridToDo = named(new Grid(explorer), "gridToDo");
  w.cmdToDoAdd = named(new QPushButton(QStringLiteral("Add"), explorer), "cmdToDoAdd");
  w.cmdToDoPurge = named(new QPushButton(QStringLiteral("Purge"), explorer), "cmdToDoPurge");
  w.txtTodoDescription = named(new QPlainTextEdit(explorer), "txtTodoDescription");
  // Keeping the vertical scroll bar always on stops the box's usable width from changing as the
  // description grows past its height.
  w.txtTodoDescription->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  page.lblToDoFileName = named(new QLabel(QStringLiteral("FileName:"), explorer), "lblToDoFileName");
  w.txtToDoFileName = named(new QLineEdit(explorer), "txtToDoFileName");
  // The box only shows an item's file name; the user cannot type into it.
  w.txtToDoFileName->setReadOnly(true);
  // Through the buddy link, the label's mnemonic or a click on it sends focus to the file name
  // box.
  page.lblToDoFileName->setBuddy(w.txtToDoFileName);
  w.chkToDoShowAll = named(new QCheckBox(QStringLiteral("Show all to-do items"), explorer), "chkToDoShowAll");
  w.chkToDoShowFileNameInGrid =
      named(new QCheckBox(QStringLiteral("Show file name in grid"), explorer), "chkToDoShowFileNameInGrid");

  // Design positions of what the window's layout does not set.
  const std::pair<QWidget*, TwipsRect> design[] = {
      {w.cmdToDoAdd, {120, 0, 585, 315}},
      {w.cmdToDoPurge, {720, 0, 585, 315}},
      {w.txtTodoDescription, {80, 0, 2240, 1245}},
      {page.lblToDoFileName, {150, 0, 855, 165}},
      {w.txtToDoFileName, {80, 0, 2240, 285}},
      {w.chkToDoShowAll, {90, 0, 1725, 225}},
      {w.chkToDoShowFileNameInGrid, {90, 0, 1845, 225}},
  };
  // Each rectangle is left, top, width, height in twips. The tops are 0 here because the window's
  // layout places these controls vertically.
  for (const auto& [widget, rect] : design) setGeometryTwips(widget, rect);
  // The buttons' captions show whole in the interface font, which may be
  // wider than the one the design was drawn for.
  fitRowToCaptions({w.cmdToDoAdd, w.cmdToDoPurge});
  // The page is returned by value. Copying it copies only pointers, so every copy refers to the
  // same widgets.
  return page;
}

}  // namespace vxa
