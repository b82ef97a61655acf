#pragma once
// A process starter that records what the windows would start or open.
#include "platform/process.h"

#include <QList>
#include <QStringList>

namespace vxa::test {

struct RecordingStarter : ProcessStarter {
  qint64 start(const QString&, const QStringList&) override { return 1; }
  qint64 startDetached(const QString& program, const QStringList& arguments) override {
    started << (QStringList{program} + arguments);
    return 1;
  }
  bool wait(qint64, int) override { return true; }
  bool openDocument(const QString& path) override {
    opened << path;
    return true;
  }
  QList<QStringList> started;
  QStringList opened;
};

}  // namespace vxa::test
