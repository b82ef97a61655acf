#pragma once
// The main window as the grammar compile sees it: extra tabs that hold the
// mirror copies of server files (the common grammar file leaving its
// compare reference, as the window's tabs do), saves that write a modified
// tab to its mirror copy and upload it, the progress lines, and the text
// view. Uploads and shell commands go to functions the test gives: the
// test server's sessions, or a local stand-in.
#include "compile/GrammarFiles.h"
#include "compile/GrammarHost.h"
#include "remote/ServerPaths.h"
#include "platform/forms.h"
#include "remote/ServerFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

namespace vxa::test {

// Puts the converter the build made into the test's program folder, where
// the IDE looks for it; false when it could not.
inline bool installConverter() {
  QDir().mkpath(appPath("ABNFCompile"));
  QFile::remove(appPath("ABNFCompile/abnf2xml"));
  return QFile::copy(VXA_BUILD_PROGRAM_DIR "/ABNFCompile/abnf2xml", appPath("ABNFCompile/abnf2xml"));
}

// Puts a shell script where the IDE looks for the converter, so a test can
// make it hang, leave files behind or report where it ran; false when it
// could not.
inline bool installConverterStandIn(const QByteArray& script) {
  QDir().mkpath(appPath("ABNFCompile"));
  QFile::remove(appPath("ABNFCompile/abnf2xml"));
  QFile standIn(appPath("ABNFCompile/abnf2xml"));
  if (!standIn.open(QIODevice::WriteOnly) || standIn.write(script) != script.size()) return false;
  standIn.close();
  return standIn.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

class GrammarWindow : public GrammarHost {
public:
  struct Tab {
    int tab;
    QString serverPath;
    QString text;
    bool modified = false;
    int reloads = 0;
  };

  explicit GrammarWindow(ServerFiles& files) : files_(files) {}

  std::function<bool(const QString& local, const QString& server)> uploader;
  std::function<void(const QString& command, int seconds)> shell = [](const QString&, int) {};

  QStringList progressLines, commands, shownReports, shownNames;
  int saves = 0;
  bool progressVisible = false;
  QList<Tab> tabs;

  // Opens a server file in a new extra tab, after the script and phrase tabs.
  Tab& open(const QString& serverPath) {
    const QString local = files_.strOpenRemoteFileLocally(serverPath, false, true);
    QFile file(local);
    file.open(QIODevice::ReadOnly);
    if (bIsCommonGrammarFile(serverPath)) {
      QFile::remove(strCompareReferencePath(local));
      QFile::copy(local, strCompareReferencePath(local));
    }
    tabs.append({int(tabs.size()) + 3, serverPath, QString::fromUtf8(file.readAll())});
    return tabs.last();
  }
  Tab* tabOf(const QString& serverPath) {
    for (Tab& t : tabs)
      if (t.serverPath == serverPath) return &t;
    return nullptr;
  }
  void edit(const QString& serverPath, const QString& text) {
    Tab* t = tabOf(serverPath);
    t->text = text;
    t->modified = true;
  }

  QList<ExtraTab> extraTabs() override {
    QList<ExtraTab> extras;
    for (const Tab& t : tabs) extras.append({t.tab, t.serverPath});
    return extras;
  }
  QString strFindOpenFileByName(const QString& name, int& iTab) const override {
    for (const Tab& t : tabs) {
      if (remoteFileName(t.serverPath).compare(name, Qt::CaseInsensitive) == 0) {
        iTab = t.tab;
        return t.serverPath;
      }
    }
    return {};
  }
  bool bIsExtraTab(int iTab) const override { return iTab >= 3; }
  void replaceTabText(int iTab, const QString& text) override {
    for (Tab& t : tabs) {
      if (t.tab != iTab) continue;
      t.text = text;
      t.modified = true;
      ++t.reloads;
    }
  }
  bool SaveAll(bool) override {
    ++saves;
    bool all = true;
    for (Tab& t : tabs) {
      if (!t.modified) continue;
      const QString local = files_.strGetLocalPathFromRemotePath(t.serverPath);
      QFile file(local);
      file.open(QIODevice::WriteOnly | QIODevice::Truncate);
      file.write(t.text.toUtf8());
      file.close();
      t.modified = !upload(local, t.serverPath);
      all = all && !t.modified;
    }
    return all;
  }
  void showProgress() override { progressVisible = true; }
  void progress(const QString& line) override { progressLines << line; }
  void hideProgress() override { progressVisible = false; }
  bool upload(const QString& local, const QString& server) override { return uploader && uploader(local, server); }
  void runServerCommand(const QString& command, int seconds) override {
    commands << command;
    shell(command, seconds);
  }
  void showTextFile(const QString& path, const QString& shownName) override {
    shownNames << shownName;
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    shownReports << QString::fromUtf8(file.readAll());
  }

private:
  ServerFiles& files_;
};

}  // namespace vxa::test
