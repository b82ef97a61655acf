#pragma once
// A tester host without a window: the output pane is a list of lines, the
// queue a list, the server a set of paths. The bag and the engine are the
// real ones.
#include "phrasetester/PhraseTesterHost.h"
#include "phrasetester/PropertyBag.h"
#include "platform/grid.h"
#include "platform/scriptengine.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>

namespace vxa::test {

struct LoggedLine {
  QString text;
  qint64 colour;
  bool operator==(const LoggedLine&) const = default;
};

class FakeHost : public phrasetester::PhraseTesterHost {
public:
  FakeHost() : bag_(grid_, [this](const QString& t, qint64 c) { writeOutput(t, c); }) {
    phrasetester::setUpPropertyBagColumns(grid_);
  }

  QList<LoggedLine> lines;
  QList<phrasetester::QueuedWave> queue;
  QHash<QString, QPair<QString, QString>> prompts;  // name -> (wave path, wording)
  QSet<QString> serverFiles;
  QHash<QString, QString> wordings;
  QString lang = QStringLiteral("ENU");
  bool testMode = false;
  QDateTime date;
  bool speechWorks = true;
  QStringList spoken;
  QTemporaryDir folder;

  void writeOutput(const QString& text, qint64 colour) override { lines.append({text, colour}); }
  void queueWave(const phrasetester::QueuedWave& wave) override { queue.append(wave); }
  phrasetester::PropertyBag& bag() override { return bag_; }
  ScriptEngine& engine() override { return engine_; }
  InProcessScriptEngine& local() { return engine_; }
  bool responseTestMode() const override { return testMode; }
  QString language() const override { return lang; }
  QString fetchPrompt(const QString& name, QString* wording) override {
    const auto it = prompts.find(name);
    if (it == prompts.end()) return {};
    *wording = it->second;
    return it->first;
  }
  bool remoteFileExists(const QString& p) override { return serverFiles.contains(p); }
  QString promptWording(const QString& p) override { return wordings.value(p); }
  QDateTime askDate(const QString&) override { return date; }
  QString programFolder() const override { return folder.path(); }
  bool renderSpeech(const QString& text, const QString& wave) override {
    spoken << text;
    if (!speechWorks) return false;
    QFile f(wave);
    return f.open(QIODevice::WriteOnly) && f.write(text.toUtf8()) > 0;
  }

  Grid grid_;

private:
  phrasetester::PropertyBag bag_;
  InProcessScriptEngine engine_;
};

}  // namespace vxa::test
