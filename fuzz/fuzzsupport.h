#pragma once
// What every fuzz target shares: a scratch folder in memory for parsers that
// read files, an offscreen application for the ones that fill widgets, and
// an interaction seam that answers every dialog at once, so a parser's error
// message never waits for a user.
#include "platform/interaction.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <unistd.h>

namespace vxa::fuzz {

class AnsweringInteraction : public WindowlessInteraction {
public:
  Answer message(const MessageRequest& request) override {
    switch (request.buttons) {
      case Buttons::OK: return Answer::OK;
      case Buttons::OKCancel:
      case Buttons::RetryCancel: return Answer::Cancel;
      case Buttons::YesNo:
      case Buttons::YesNoCancel: return Answer::No;
    }
    return Answer::OK;
  }
  std::optional<QString> input(const QString&, const QString&, const QString&) override { return std::nullopt; }
};

// A private folder below /dev/shm (or the temporary folder), made once per
// process; the program folder and the settings store point into it.
inline const QString& scratchFolder() {
  static const QString folder = [] {
    const char* base = QDir("/dev/shm").exists() ? "/dev/shm" : "/tmp";
    QString path = QString::fromLatin1(base) + QStringLiteral("/vxa-fuzz-") + QString::number(getpid());
    QDir().mkpath(path + "/program");
    QDir().mkpath(path + "/registry");
    qputenv("VXA_PROGRAM_FOLDER", (path + "/program").toLocal8Bit());
    qputenv("VXA_REGISTRY_DIR", (path + "/registry").toLocal8Bit());
    std::atexit([] { QDir(scratchFolder()).removeRecursively(); });
    return path;
  }();
  return folder;
}

// Writes the input to a file of the scratch folder and returns its path.
inline QString writeScratchFile(const QString& name, const uint8_t* data, size_t size) {
  const QString path = scratchFolder() + QLatin1Char('/') + name;
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
  file.write(reinterpret_cast<const char*>(data), qint64(size));
  return path;
}

// The offscreen application and the answering seam; call from
// LLVMFuzzerInitialize.
inline void startApplication(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  scratchFolder();
  static QApplication app(*argc, *argv);
  setInteraction(std::make_shared<AnsweringInteraction>());
}

// Fails the run with a message when a property of the parser does not hold.
#define VXA_FUZZ_CHECK(condition)                                                  \
  do {                                                                             \
    if (!(condition)) {                                                            \
      fprintf(stderr, "%s:%d: property failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                \
    }                                                                              \
  } while (0)

}  // namespace vxa::fuzz
