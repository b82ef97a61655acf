#include "tailwickprobe.h"

#include "logviewer/TailwickMain.h"
#include "platform/interaction.h"
#include "support/scriptedinteraction.h"

#include <QCoreApplication>
#include <QTimer>
#include <cstdio>
#include <stdexcept>

namespace vxa::test {
namespace {

// Waits with events running until `done`, within a bound far above what
// the steps take.
template <typename Done>
void runEventsUntil(Done done) {
  for (int i = 0; i < 500 && !done(); ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

class FailWhileConnecting : public ScriptedInteraction {
public:
  FailWhileConnecting() { setAcknowledgeNotices(true); }

  // The connection dialog is up: a timer fails, then the loop goes on.
  void showModal(QWidget*) override {
    QTimer failing;
    failing.setObjectName(QStringLiteral("tmrProbe"));
    failing.setSingleShot(true);
    QObject::connect(&failing, &QTimer::timeout, [] { throw std::runtime_error("boom"); });
    failing.start(0);
    runEventsUntil([&] { return !messages().isEmpty(); });
    bool wentOn = false;
    QTimer::singleShot(0, [&] { wentOn = true; });
    runEventsUntil([&] { return wentOn; });
    for (const QString& shown : messages()) std::printf("%s\n", qPrintable(shown));
    if (wentOn) std::printf("went on\n");
    std::fflush(stdout);
  }
};

}  // namespace

int runTailwickWithAFailingTimer(char* programName) {
  setInteraction(std::make_shared<FailWhileConnecting>());
  char* arguments[] = {programName, nullptr};
  return tailwick::runTailwick(1, arguments);
}

}  // namespace vxa::test
