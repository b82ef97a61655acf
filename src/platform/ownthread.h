#pragma once
// Work for an object of the caller's thread done on a thread of its own: the
// object moves to the new thread for the work, so what the work sets up for
// it (a socket's watch, its timers) lives where the work runs, and moves
// back to the caller's thread as the work's last step. The caller waits on
// the returned thread before it touches the object again.
#include <QObject>
#include <QThread>

#include <functional>
#include <memory>

namespace vxa {

inline std::unique_ptr<QThread> startOnOwnThread(QObject& object, std::function<void()> work) {
  QThread* home = QThread::currentThread();
  std::unique_ptr<QThread> thread(QThread::create([&object, home, work = std::move(work)] {
    work();
    object.moveToThread(home);
  }));
  object.moveToThread(thread.get());
  thread->start();
  return thread;
}

}  // namespace vxa
