#pragma once
// The real seam: message, question and input boxes of its own, drawing
// their text as plain text, and Qt's standard file, folder, colour and
// printer dialogs. A box and a form shown modally keep within their
// screen, buttons in view: a text
// longer than the screen holds is cut with a note of how much was left out
// (platform/panebound.h). Keys pressed while a box is being made reach it
// (platform/modalkeys.h). Each box, form and dialog is owned by the window
// it is opened from and opens above it, also when that window stays on top.
#include "platform/interaction.h"

namespace vxa {

class QtInteraction : public Interaction {
public:
  Answer message(const MessageRequest& request) override;
  std::optional<QString> input(const QString& prompt, const QString& title,
                               const QString& defaultText) override;
  QString openFileName(const QString& title, const QString& folder,
                       const QString& filter) override;
  QString saveFileName(const QString& title, const QString& folder,
                       const QString& filter) override;
  QString folder(const QString& title, const QString& start) override;
  std::optional<QColor> colour(const QColor& initial, const QString& title) override;
  bool choosePrinter(QPrinter& printer, QWidget* parent) override;
  void showModal(QWidget* form) override;
};

}  // namespace vxa
