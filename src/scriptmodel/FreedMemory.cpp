#include "scriptmodel/FreedMemory.h"

#include <QAbstractEventDispatcher>
#include <QMetaObject>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace vxa {

void releaseFreedMemoryWhenIdle() {
#if defined(__GLIBC__)
  static QMetaObject::Connection pending;
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  if (!dispatcher || pending) return;
  // Not in the waits that process pending events while remote work runs:
  // only once nothing is left to do, so the whole command's freed memory
  // goes at once.
  pending = QObject::connect(
      dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher, [] { malloc_trim(0); },
      Qt::SingleShotConnection);
#endif
}

}  // namespace vxa
