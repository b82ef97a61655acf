// The real seam's message box: a question with a Cancel button beside its
// Yes and No answers Cancel to Escape and to the close button alike, so a
// question a run asks can always be left.
#include "platform/qtinteraction.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

using namespace vxa;

namespace {

TEST(QtInteraction, AYesNoCancelQuestionAnswersCancelToEscapeAndTheCloseButton) {
  struct Case {
    const char* what;
    std::function<void(QWidget* box)> leave;
  } cases[] = {
      {"Escape",
       [](QWidget* box) {
         QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
         QCoreApplication::sendEvent(box, &escape);
       }},
      {"the close button", [](QWidget* box) { box->close(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QTimer watch;
    bool left = false;
    QObject::connect(&watch, &QTimer::timeout, [&] {
      if (left) return;
      if (QWidget* box = QApplication::activeModalWidget()) {
        left = true;
        c.leave(box);
      }
    });
    watch.start(10);
    QtInteraction seam;
    const Answer answer = seam.message({"Shipped: Yes=TRUE, No=False", "GetPropBool - Shipped", Buttons::YesNoCancel});
    EXPECT_TRUE(left);
    EXPECT_EQ(answer, Answer::Cancel);
  }
}

}  // namespace
