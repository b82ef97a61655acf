#pragma once
// The sample conversations and the simulated server compiler, for tests that
// need compiled XML as the server produces it. The samples are copied into a
// test's temporary folder, which then plays the server's conversation
// folder: the paths inside the compiled XML are paths below it.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vxa::test {

inline QString sampleCompilerPath() {
  return QDir::cleanPath(QStringLiteral(VXA_BUILD_PROGRAM_DIR "/../testserver/sombreline-compile"));
}
inline QString samplesFolder() { return QStringLiteral(VXA_SOURCE_DIR "/testserver/samples"); }

// Copies a folder tree.
inline void copyTree(const QString& from, const QString& to) {
  QDir().mkpath(to);
  for (const QFileInfo& info : QDir(from).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
    const QString target = to + u'/' + info.fileName();
    if (info.isDir())
      copyTree(info.filePath(), target);
    else
      QFile::copy(info.filePath(), target);
  }
}

// A server tree: <root>/tui holds the sample conversations, <root>/prompts
// the prompt folders.
class SampleServer {
public:
  SampleServer() {
    copyTree(samplesFolder() + QStringLiteral("/tui"), tui());
    copyTree(samplesFolder() + QStringLiteral("/prompts"), prompts());
  }
  QString root() const { return dir_.path(); }
  QString tui() const { return dir_.path() + QStringLiteral("/tui"); }
  QString tui(const QString& name) const { return tui() + u'/' + name; }
  QString prompts() const { return dir_.path() + QStringLiteral("/prompts"); }

private:
  QTemporaryDir dir_;
};

// Runs the compiler on a source; true when it ran to its end (any status).
inline bool runSampleCompiler(const QString& source, const QString& xmlOut, const QString& errOut,
                              const QString& promptFolder = QString()) {
  QStringList args;
  if (!promptFolder.isEmpty()) args << QStringLiteral("--prompts") << promptFolder;
  args << QStringLiteral("--xml") << xmlOut << QStringLiteral("--err") << errOut << QStringLiteral("--") << source;
  QProcess compiler;
  compiler.start(sampleCompilerPath(), args);
  return compiler.waitForFinished(30000) && compiler.exitStatus() == QProcess::NormalExit;
}

}  // namespace vxa::test
