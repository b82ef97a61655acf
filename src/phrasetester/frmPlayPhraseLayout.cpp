// The tester window's layout: the panes placed for the window's size and
// the splitters' places, the smallest size kept, and the splitters dragged.
#include "phrasetester/PlayPhraseLayout.h"
#include "phrasetester/frmPlayPhrase.h"
#include "platform/codeeditor.h"
#include "platform/errorstep.h"
#include "platform/forms.h"
#include "platform/grid.h"
#include "shell/ProgramVariables.h"
#include "phrasetester/TesterProcedure.h"

#include <QFrame>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QTextEdit>

namespace vxa::phrasetester {

void frmPlayPhrase::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  Form_Resize();
}

void frmPlayPhrase::Form_Resize() {
  if (inResize_ || isMinimized()) return;
  runStep(testerProcedure("Form_Resize"), [&] {
    inResize_ = true;
    struct Reset {
      bool& flag;
      ~Reset() { flag = false; }
    } reset{inResize_};
    PlayPhraseSizes sizes;
    const int menuHeight = menuBar()->height();
    sizes.width = int(pixelsToTwips(width()));
    sizes.height = int(pixelsToTwips(height() - menuHeight));
    sizes.verSplitter = verSplitter_;
    sizes.horSplitter = horSplitter_;
    sizes.allowance = programVariables().iLayoutAllowance;
    sizes.maximized = isMaximized();
    const PlayPhraseLayout layout = layoutPlayPhrase(sizes);
    // The window keeps its smallest size; the panes below are placed for
    // the size it gets.
    if (layout.width != sizes.width || layout.height != sizes.height)
      resize(std::max(width(), twipsToPixels(layout.width)), std::max(height(), twipsToPixels(layout.height) + menuHeight));
    verSplitter_ = layout.verSplitter;
    horSplitter_ = layout.horSplitter;
    // The central area starts below the menu and toolbar; the layout's
    // numbers count from the window's top.
    const int shift = int(pixelsToTwips(centralWidget()->geometry().top() - menuHeight));
    auto place = [&](QWidget* pane, const PaneRect& rect) {
      setGeometryTwips(pane, {double(rect.left), double(rect.top - shift), double(rect.width), double(rect.height)});
    };
    place(gridPhrases_, layout.gridPhrases);
    place(txtCode_, layout.txtCode);
    const PaneRect& output = layout.txtOutput;
    const PaneRect& props = layout.gridProps;
    place(txtOutput_, {output.left, output.top - 30, output.width, output.height});
    place(gridProps_, {props.left, props.top - 30, props.width, props.height});
    place(imgSplitter_Vertical_, {layout.verSplitter, shift, 90, layout.verSplitterHeight});
    place(imgSplitter_Hor_, {0, layout.horSplitter, layout.horSplitterWidth, 75});
    int left = 30;
    for (QPushButton* button : {cmdClearPropBag_, cmdLoadPropBag_, cmdSavePropBag_, cmdAddProp_}) {
      place(button, {left, props.top - 30 + props.height + 45, 705, 315});
      left += 750;
    }
  });
}

bool frmPlayPhrase::eventFilter(QObject* watched, QEvent* event) {
  auto* splitter = qobject_cast<QFrame*>(watched);
  if (splitter != imgSplitter_Vertical_ && splitter != imgSplitter_Hor_) return QMainWindow::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      dragging_ = splitter;
      return true;
    case QEvent::MouseButtonRelease:
      dragging_ = nullptr;
      return true;
    case QEvent::MouseMove:
      if (dragging_ == splitter) dragSplitter(splitter, static_cast<QMouseEvent*>(event)->position().toPoint());
      return true;
    default:
      return QMainWindow::eventFilter(watched, event);
  }
}

void frmPlayPhrase::dragSplitter(QFrame* splitter, QPoint offset) {
  const bool vertical = splitter == imgSplitter_Vertical_;
  auto step = [&] {
    int& position = vertical ? verSplitter_ : horSplitter_;
    const int before = position;
    position = vertical ? draggedVerticalSplitter(before, int(pixelsToTwips(width())), int(pixelsToTwips(offset.x())))
                        : draggedHorizontalSplitter(before, int(pixelsToTwips(height() - menuBar()->height())),
                                                    int(pixelsToTwips(offset.y())));
    if (position != before) Form_Resize();
  };
  // The horizontal splitter's drag passes its failures over in silence.
  if (vertical) {
    runStep(testerProcedure("imgSplitter_Vertical_MouseMove"), step);
  } else {
    runSilently(step);
  }
}

}  // namespace vxa::phrasetester
