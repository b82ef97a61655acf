#include "platform/qtinteraction.h"

#include <QColorDialog>
#include <QDialog>
#include <QEventLoop>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPointer>

namespace vxa {
namespace {
QMessageBox::StandardButtons standardButtons(Buttons buttons) {
  switch (buttons) {
    case Buttons::OK: return QMessageBox::Ok;
    case Buttons::OKCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case Buttons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case Buttons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case Buttons::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
  }
  return QMessageBox::Ok;
}

QMessageBox::StandardButton standardButton(Answer answer) {
  switch (answer) {
    case Answer::OK: return QMessageBox::Ok;
    case Answer::Cancel: return QMessageBox::Cancel;
    case Answer::Yes: return QMessageBox::Yes;
    case Answer::No: return QMessageBox::No;
    case Answer::Retry: return QMessageBox::Retry;
  }
  return QMessageBox::Ok;
}

QMessageBox::Icon messageIcon(Icon icon) {
  switch (icon) {
    case Icon::None: return QMessageBox::NoIcon;
    case Icon::Information: return QMessageBox::Information;
    case Icon::Question: return QMessageBox::Question;
    case Icon::Exclamation: return QMessageBox::Warning;
    case Icon::Critical: return QMessageBox::Critical;
  }
  return QMessageBox::NoIcon;
}
}  // namespace

Answer QtInteraction::message(const MessageRequest& request) {
  QMessageBox box(messageIcon(request.icon), request.title, request.text,
                  standardButtons(request.buttons));
  box.setDefaultButton(standardButton(request.defaultAnswer));
  switch (box.exec()) {
    case QMessageBox::Ok: return Answer::OK;
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Retry: return Answer::Retry;
    default: return Answer::Cancel;
  }
}

std::optional<QString> QtInteraction::input(const QString& prompt, const QString& title,
                                            const QString& defaultText) {
  bool ok = false;
  QString text = QInputDialog::getText(nullptr, title, prompt, QLineEdit::Normal, defaultText, &ok);
  if (!ok) return std::nullopt;
  return text;
}

QString QtInteraction::openFileName(const QString& title, const QString& folder,
                                    const QString& filter) {
  return QFileDialog::getOpenFileName(nullptr, title, folder, filter);
}

QString QtInteraction::saveFileName(const QString& title, const QString& folder,
                                    const QString& filter) {
  return QFileDialog::getSaveFileName(nullptr, title, folder, filter);
}

QString QtInteraction::folder(const QString& title, const QString& start) {
  return QFileDialog::getExistingDirectory(nullptr, title, start);
}

std::optional<QColor> QtInteraction::colour(const QColor& initial, const QString& title) {
  QColor chosen = QColorDialog::getColor(initial, nullptr, title);
  if (!chosen.isValid()) return std::nullopt;
  return chosen;
}

bool QtInteraction::choosePrinter(QPrinter& printer, QWidget* parent) {
  QPrintDialog dialog(&printer, parent);
  return dialog.exec() == QDialog::Accepted;
}

void QtInteraction::showModal(QWidget* form) {
  if (auto* dialog = qobject_cast<QDialog*>(form)) {
    dialog->exec();
    return;
  }
  // A plain widget shown modally: run a local loop until it is hidden.
  QPointer<QWidget> guard(form);
  form->setWindowModality(Qt::ApplicationModal);
  form->show();
  QEventLoop loop;
  while (guard && guard->isVisible()) loop.processEvents(QEventLoop::WaitForMoreEvents);
}

}  // namespace vxa
