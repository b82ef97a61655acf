// The date question as the user meets it, through the real seam: however
// long the name it asks about, its title begins with what it asks and the
// form lies within its screen.
#include "phrasetester/frmGetDateTime.h"
#include "platform/qtinteraction.h"

#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <QTimer>
#include <gtest/gtest.h>

using namespace vxa;

namespace {

TEST(frmGetDateTime, TheTitleBeginsWithWhatItAsksHoweverLongTheName) {
  const std::shared_ptr<Interaction> scripted = installedInteraction();
  setInteraction(std::make_shared<QtInteraction>());
  phrasetester::frmGetDateTime form(nullptr);
  for (const qsizetype size : {qsizetype(7), qsizetype(20000), qsizetype(2000000)}) {
    SCOPED_TRACE(testing::Message() << size << " characters");
    const QString name = QStringLiteral("Shipped on time ").repeated(size / 16 + 1).first(size);
    bool seen = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (seen || !box) return;
      seen = true;
      EXPECT_EQ(box->objectName(), "frmGetDateTime");
      EXPECT_TRUE(box->windowTitle().startsWith("Get date time: Shipped")) << box->windowTitle().left(60).toStdString();
      EXPECT_LT(box->windowTitle().size(), 1000);
      EXPECT_TRUE(box->screen()->availableGeometry().contains(box->frameGeometry()));
      box->reject();
    });
    watch.start(10);
    EXPECT_FALSE(form.ask(QStringLiteral("Get date time: ") + name).isValid());
    EXPECT_TRUE(seen);
  }
  setInteraction(scripted);
}

}  // namespace
