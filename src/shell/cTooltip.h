#pragma once
// One tooltip window belonging to a form that shows tips for any number of
// that form's controls. Each control has at most one tool, found by the
// control itself; its text can be replaced at any time, also while the tip
// is showing (the editors' hover handling does that as the mouse moves).
// Every member but Create does nothing and gives 0, false or "" while the
// wrapper has no tooltip window.
#include <QColor>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <vector>

class QLabel;
class QTimer;
class QWidget;

namespace vxa {

class cTooltip : public QObject {
  Q_OBJECT
public:
  // Delay kinds of DelayTime.
  enum DelayType { Automatic = 0, Reshow = 1, AutoPop = 2, Initial = 3 };
  // Sides of Margin.
  enum MarginSide { MarginLeft = 0, MarginTop = 1, MarginRight = 2, MarginBottom = 3 };

  cTooltip();
  ~cTooltip() override;

  // Creates the tooltip window for the form unless there is one already;
  // whether a window exists afterwards.
  bool Create(QWidget* frm);
  // Adds a tool for the control; an empty text becomes "Tool" followed by
  // the new count. False when the control already has a tool.
  bool AddTool(QWidget* ctrl, const QString& sText = QString());
  // True when the control had a tool and it was removed.
  bool RemoveTool(QWidget* ctrl);

  QColor BackColor() const;
  void setBackColor(const QColor& colour);
  QColor ForeColor() const;
  void setForeColor(const QColor& colour);
  // Milliseconds of one delay; only the two low bits of dwType count.
  // Setting Automatic sets all three from one value (reshow a fifth, auto-pop
  // ten times); a negative value restores the defaults.
  int DelayTime(int dwType) const;
  void setDelayTime(int dwType, int dwMilliSecs);
  // An opaque non-zero id of the tooltip window, 0 while there is none.
  quintptr hWnd() const;
  // One side of the margin in pixels; another dwType gives 0 and sets nothing.
  int Margin(int dwType) const;
  void setMargin(int dwType, int cPixels);
  // Widest tip in pixels before it wraps; -1 is no limit, and setting 0 or
  // less removes the limit.
  int MaxTipWidth() const;
  void setMaxTipWidth(int cx);
  int ToolCount() const;
  QString ToolText(QWidget* ctrl) const;
  void setToolText(QWidget* ctrl, const QString& sText);

  // For tests and callers that need to know what the user sees.
  bool tipVisible() const;
  QString shownText() const;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  struct Tool {
    QPointer<QWidget> control;
    QPointer<QWidget> target;  // the widget that receives the mouse
    QString text;
  };
  Tool* findTool(const QWidget* ctrl);
  const Tool* findTool(const QWidget* ctrl) const;
  Tool* findToolByTarget(const QObject* target);
  void forgetTool(QObject* control);
  void showTip();
  void hideTip();
  void applyLook();
  void fitTip();

  QPointer<QLabel> tip_;
  QTimer* showTimer_;
  QTimer* popTimer_;
  std::vector<Tool> tools_;
  QPointer<QWidget> hovered_;  // target under the mouse
  QPoint lastMousePos_;
  bool recentlyShown_ = false;
  QColor back_;
  QColor fore_;
  int initialMs_, reshowMs_, autoPopMs_;
  int margins_[4] = {0, 0, 0, 0};
  int maxTipWidth_ = -1;
};

}  // namespace vxa
