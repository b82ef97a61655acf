#pragma once
// A process starter that starts nothing and records what it was asked to
// start or open, for tests of viewing copies and outside programs.
#include "platform/process.h"

#include <QStringList>

namespace vxa::test {

class RecordingStarter : public ProcessStarter {
public:
  qint64 start(const QString&, const QStringList&) override { return 0; }
  qint64 startDetached(const QString& program, const QStringList& arguments) override {
    started << program + " " + arguments.join(' ');
    return 1;
  }
  bool wait(qint64, int) override { return true; }
  bool openDocument(const QString& path) override {
    opened << path;
    return true;
  }
  QStringList started, opened;
};

}  // namespace vxa::test
