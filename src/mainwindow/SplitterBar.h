#pragma once
// A splitter bar of the main window (imgSplitter_Vertical, imgSplitter_Hor):
// a thin strip with the sizing pointer that reports presses, moves and
// releases with the mouse position inside the bar, in twips. The window
// moves the bar and lays itself out again.
#include <QFrame>

namespace vxa {

class SplitterBar : public QFrame {
  Q_OBJECT
public:
  SplitterBar(Qt::Orientation orientation, const QString& name, QWidget* parent);

signals:
  void mouseDown(double xTwips, double yTwips);
  void mouseMove(double xTwips, double yTwips);
  void mouseUp(double xTwips, double yTwips);

protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace vxa
