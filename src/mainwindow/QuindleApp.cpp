#include "mainwindow/QuindleApp.h"

#include "editor/DocumentRules.h"
#include "editor/Editing.h"
#include "mainwindow/Form1.h"
#include "platform/errorstep.h"
#include "platform/forms.h"
#include "platform/interaction.h"
#include "remote/RemoteServices.h"
#include "remote/ServerShell.h"
#include "shell/Module1.h"
#include "shell/StartupPorts.h"

#include <QAction>
#include <QApplication>
#include <QMetaEnum>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace vxa {

QuindleApplication::QuindleApplication(int& argc, char** argv) : QApplication(argc, argv) {}

namespace {

// The name the receiver is known by: its object name, else its class's.
QString nameOf(const QObject* object) {
  return object->objectName().isEmpty() ? QString::fromLatin1(object->metaObject()->className()) : object->objectName();
}

// The form the receiver lies on: the window of a widget, the first named
// window among an object's owners, the main window when there is none.
QString formOf(const QObject* receiver) {
  for (const QObject* o = receiver; o; o = o->parent())
    if (o->isWidgetType()) {
      const QWidget* window = static_cast<const QWidget*>(o)->window();
      if (!window->objectName().isEmpty()) return window->objectName();
    }
  return QStringLiteral("Form1");
}

}  // namespace

ProcedureName procedureOfEvent(const QObject* receiver, const QEvent* event) {
  QString what;
  if (event->type() == QEvent::Timer && qobject_cast<const QTimer*>(receiver)) {
    what = QStringLiteral("Timer");
  } else {
    const QMetaEnum types = QMetaEnum::fromType<QEvent::Type>();
    const char* key = types.valueToKey(event->type());
    what = key ? QString::fromLatin1(key) : QString::number(event->type());
  }
  return {nameOf(receiver) + QLatin1Char('_') + what, QStringLiteral("Form"), formOf(receiver)};
}

bool QuindleApplication::notify(QObject* receiver, QEvent* event) {
  // A failing handler may have deleted its receiver by the time its
  // exception arrives here; the report then names the receiver's class.
  const QPointer<QObject> alive(receiver);
  const QMetaObject* kind = receiver ? receiver->metaObject() : nullptr;
  bool handled = false;
  // failureOfStep lets only the deliberate end of the process through.
  const std::optional<StepFailure> failure =
      failureOfStep([&] { handled = QApplication::notify(receiver, event); });
  if (!failure) return handled;
  ProcedureName where = alive ? procedureOfEvent(receiver, event)
                              : ProcedureName{QString::fromLatin1(kind ? kind->className() : "QObject"),
                                              QStringLiteral("Form"), QStringLiteral("Form1")};
  reportError(failure->number, failure->description, where);
  return true;
}

void wireQuindleServices() {
  StartupServices services;
  services.mainForm = []() -> MainFormPort& { return form1(); };
  services.documents = []() -> DocumentsPort& { return form1().editing(); };
  services.existingMainWindow = []() -> QWidget* { return form1Exists() ? &form1() : nullptr; };
  services.remote = []() -> RemotePort& { return quindleRemotePort(); };
  setStartupServices(services);
  setDebugViewHandler([](bool bDebugMode) { form1().showDebugPage(bDebugMode); });
}

int runQuindle(int argc, char** argv) {
  QuindleApplication app(argc, argv);
  app.setApplicationName(QStringLiteral("VXAStudioQuindle"));
  app.setQuitOnLastWindowClosed(false);
  setApplicationTitle(kProgramTitle);
  wireQuindleServices();
  // The program's own path is not part of the command line the switches are
  // looked for in.
  Main(QApplication::arguments().mid(1).join(QLatin1Char(' ')));
  return app.exec();
}

}  // namespace vxa
