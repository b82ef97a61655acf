#include "platform/forms.h"

#include "platform/childscriptengine.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <QWidget>
#include <cstdlib>
#include <unistd.h>

namespace vxa {

namespace {
// Per thread: a helper thread's waits (a login that runs beside the user
// interface) are no nesting of the user interface's.
thread_local int depth = 0;
}  // namespace

void doEvents() {
  ++depth;
  // A handler may end the run by throwing (endProcess in tests).
  struct Leave {
    ~Leave() { --depth; }
  } leave;
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

int eventProcessingDepth() { return depth; }

void sleepMs(int milliseconds) {
  if (milliseconds > 0) QThread::msleep(static_cast<unsigned long>(milliseconds));
}

void sleepWithEvents(int milliseconds, int stepMilliseconds) {
  QElapsedTimer timer;
  timer.start();
  doEvents();
  while (timer.elapsed() < milliseconds) {
    int left = milliseconds - static_cast<int>(timer.elapsed());
    sleepMs(std::min(stepMilliseconds, left));
    doEvents();
  }
}

TwipsRect geometryTwips(const QWidget* widget) {
  QRect r = widget->isWindow() ? widget->frameGeometry() : widget->geometry();
  if (widget->isWindow()) r.setSize(widget->size());
  return {pixelsToTwips(r.x()), pixelsToTwips(r.y()), pixelsToTwips(r.width()),
          pixelsToTwips(r.height())};
}

void setGeometryTwips(QWidget* widget, const TwipsRect& rect) {
  QRect r(twipsToPixels(rect.left), twipsToPixels(rect.top), std::max(0, twipsToPixels(rect.width)),
          std::max(0, twipsToPixels(rect.height)));
  if (widget->isWindow()) {
    widget->move(r.topLeft());
    widget->resize(r.size());
  } else {
    widget->setGeometry(r);
  }
}

QString programFolder() {
  QByteArray overridden = qgetenv("VXA_PROGRAM_FOLDER");
  if (!overridden.isEmpty()) return QDir::cleanPath(QString::fromLocal8Bit(overridden));
  if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
  return QDir::currentPath();
}

QString appPath(const QString& name) {
  QString relative = name;
  while (relative.startsWith('/') || relative.startsWith('\\')) relative.remove(0, 1);
  return programFolder() + QLatin1Char('/') + relative;
}

namespace {
std::function<void(int)>& endHandler() {
  static std::function<void(int)> handler;
  return handler;
}
}  // namespace

void setProcessEndHandler(std::function<void(int)> handler) { endHandler() = std::move(handler); }

void endProcess(int exitCode) {
  // No destructor runs from here on: the phrase runners are ended now.
  endPhraseRunners();
  if (endHandler()) endHandler()(exitCode);
  // Settings and databases are written as they change; nothing is pending.
  std::fflush(nullptr);
  ::_exit(exitCode);
}

}  // namespace vxa
