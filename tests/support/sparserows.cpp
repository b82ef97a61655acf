/*
 * Checks each item view inside a window for rows taller than one line of its font, or the small
 * icon size if larger, plus six pixels of margin. A table's row height is its vertical header's
 * default section size; any other view uses the size hint of its first row.
 */
#include "support/sparserows.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>

#include <algorithm>

namespace vxa::test {

QStringList sparseRows(QWidget* window) {
  QStringList sparse;
  for (QAbstractItemView* list : window->findChildren<QAbstractItemView*>()) {
    // A line of text, or a small picture or check box beside it, and the
    // item's margins.
    const int small = list->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, list);
    const int line = std::max(list->fontMetrics().height(), small);
    constexpr int kMargins = 6;
    // The -1 stays for a view with no model or no rows; it never passes the check below, so such a
    // view is never listed.
    int rows = -1;
    if (auto* table = qobject_cast<QTableView*>(list))
      rows = table->verticalHeader()->defaultSectionSize();
    else if (list->model() && list->model()->rowCount() > 0)
      rows = list->sizeHintForRow(0);
    // Example: a 16-pixel line allows rows up to 22 pixels, so a 24-pixel row is listed; the note
    // gives the line height without the margins.
    if (rows > line + kMargins)
      sparse << QStringLiteral("%1/%2: rows %3, a line needs %4")
                    .arg(window->objectName(), list->objectName())
                    .arg(rows)
                    .arg(line);
  }
  return sparse;
}

}  // namespace vxa::test
