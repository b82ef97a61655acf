#pragma once
// The date dialog of the script's date requests. It starts from the last
// choice made with OK. Cancelled (its Cancel button, Escape or the close
// button) it forgets that choice and gives no date (an invalid QDateTime),
// which stops a run that asked.
#include <QDateTime>
#include <QString>
#include <optional>

class QWidget;

namespace vxa::phrasetester {

class frmGetDateTime {
public:
  explicit frmGetDateTime(QWidget* owner) : owner_(owner) {}
  QDateTime ask(const QString& caption);

private:
  QWidget* owner_;
  std::optional<QDateTime> last_;
};

}  // namespace vxa::phrasetester
