#include "shell/ReportingApplication.h"

#include "platform/errorstep.h"
#include "platform/interaction.h"

#include <QMetaEnum>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <exception>
#include <new>

namespace vxa {
namespace {

// The classic runtime's "Out of memory".
constexpr int kOutOfMemory = 7;

// The name the receiver is known by: its object name, else its class's.
QString nameOf(const QObject* object) {
  return object->objectName().isEmpty() ? QString::fromLatin1(object->metaObject()->className()) : object->objectName();
}

// The form the receiver lies on: the window of a widget, the first named
// window among an object's owners, the program's main form when there is
// none.
QString formOf(const QObject* receiver, const QString& mainForm) {
  for (const QObject* o = receiver; o; o = o->parent())
    if (o->isWidgetType()) {
      const QWidget* window = static_cast<const QWidget*>(o)->window();
      if (!window->objectName().isEmpty()) return window->objectName();
    }
  return mainForm;
}

enum class Outcome { Done, OutOfMemory, Failed };

// Runs `work`; whatever it throws stays here but the deliberate end of the
// process. A template, not a std::function: holding the work must not
// allocate when memory has run out.
template <typename Work>
Outcome contained(Work&& work, std::exception_ptr* thrown = nullptr) {
  try {
    work();
    return Outcome::Done;
  } catch (const DeliberateEnd&) {
    throw;
  } catch (const std::bad_alloc&) {
    return Outcome::OutOfMemory;
  } catch (...) {
    if (thrown) *thrown = std::current_exception();
    return Outcome::Failed;
  }
}

}  // namespace

ProcedureName procedureOfEvent(const QObject* receiver, const QEvent* event, const QString& mainForm) {
  QString what;
  if (event->type() == QEvent::Timer && qobject_cast<const QTimer*>(receiver)) {
    what = QStringLiteral("Timer");
  } else {
    const QMetaEnum types = QMetaEnum::fromType<QEvent::Type>();
    const char* key = types.valueToKey(event->type());
    what = key ? QString::fromLatin1(key) : QString::number(event->type());
  }
  return {nameOf(receiver) + QLatin1Char('_') + what, QStringLiteral("Form"), formOf(receiver, mainForm)};
}

ReportingApplication::ReportingApplication(int& argc, char** argv, const QString& mainForm)
    : QApplication(argc, argv),
      mainForm_(mainForm),
      outOfMemory_(QStringLiteral("Error ") + QString::number(kOutOfMemory) + QStringLiteral(" (Out of memory)")) {}

bool ReportingApplication::notify(QObject* receiver, QEvent* event) {
  // A failing handler may have deleted its receiver by the time its
  // exception arrives here; the report then names the receiver's class.
  QPointer<QObject> alive;
  contained([&] { alive = receiver; });
  const QMetaObject* kind = receiver ? receiver->metaObject() : nullptr;
  bool handled = false;
  std::exception_ptr thrown;
  const Outcome ran = contained([&] { handled = QApplication::notify(receiver, event); }, &thrown);
  if (ran == Outcome::Done) return handled;
  if (ran == Outcome::Failed) {
    // Described once the handler's frames are gone.
    Report report;
    const Outcome described = contained([&] {
      const std::optional<StepFailure> failure = failureOfStep([&] { std::rethrow_exception(thrown); });
      const ProcedureName where =
          alive ? procedureOfEvent(receiver, event, mainForm_)
                : ProcedureName{QString::fromLatin1(kind ? kind->className() : "QObject"), QStringLiteral("Form"),
                                mainForm_};
      report = {where.owner + QLatin1Char('.') + where.procedure,
                errorMessageText(failure->number, failure->description, where)};
    });
    thrown = nullptr;
    const bool outOfMemory = described == Outcome::OutOfMemory ||
                             (described == Outcome::Done && contained([&] { show(report); }) == Outcome::OutOfMemory);
    if (!outOfMemory) return true;
  }
  // Memory ran out in the handler, in its description or in its box: the
  // report made before needs none.
  contained([&] { show({outOfMemory_, outOfMemory_}); });
  return true;
}

void ReportingApplication::show(const Report& report) {
  if (reporting_) {
    // The box's own event loop runs the handlers again: a repeat of what is
    // shown or waiting is the same report; another failure waits its turn.
    if (report.key == shownKey_) return;
    for (const Report& waiting : waiting_)
      if (waiting.key == report.key) return;
    waiting_.append(report);
    return;
  }
  struct Showing {
    ReportingApplication& app;
    ~Showing() {
      app.reporting_ = false;
      app.shownKey_.clear();
      // After a box that could not be shown, what waited would come out of
      // its context.
      app.waiting_.clear();
    }
  } showing{*this};
  reporting_ = true;
  Report next = report;
  for (;;) {
    shownKey_ = next.key;
    msgBox(next.text);
    if (waiting_.isEmpty()) return;
    next = waiting_.takeFirst();
  }
}

}  // namespace vxa
