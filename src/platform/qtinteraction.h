#pragma once
// The real seam: Qt's standard dialogs.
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
