#pragma once
// The controls of the explorer's "To Do" page, made by the to-do list that
// owns them: each named, at its design position, the file name's label a
// buddy of its box. The window lays them out and shows them with the page.
#include "worklists/ToDoList.h"

class QLabel;
class QWidget;

namespace vxa {

struct ToDoPage {
  ToDoWidgets widgets;
  QLabel* lblToDoFileName = nullptr;

  // Every control of the page shows with its page and hides with it.
  void setShown(bool shown) const;
};

ToDoPage createToDoPage(QWidget* explorer);

}  // namespace vxa
