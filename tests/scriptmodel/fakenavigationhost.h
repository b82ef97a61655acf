#pragma once
// A main window stand-in for the state navigation: it records every
// positioning, tab selection, status text, beep and open, and answers the
// tab to report and the window's state as a test sets them.
#include "scriptmodel/CodeViewPort.h"
#include "scriptmodel/StateNavigationHost.h"

#include <QStringList>
#include <functional>

namespace vxa::test {

struct PositionCall {
  QString file;
  int line = 0;
  QString state;
  bool bMoveTab = false;
  bool bCreateTab = false;
  bool operator==(const PositionCall&) const = default;
};

class FakeNavigationHost : public StateNavigationHost, public CodeViewPort {
public:
  int PositionCodeView(QString& file, int& line, const QString& state, const CodeViewOptions& options) override {
    positions.append({file, line, state, options.moveTab, options.createTabOnTheFly});
    return tabForFile ? tabForFile(file) : 1;
  }
  int tabCount() override { return tabs; }
  void selectTab(int tab) override { selected << tab; }
  bool alwaysShowPhraseServerCode() const override { return showPhraseCode; }
  void setStatusPanel(int panel, const QString& text) override { status << QString::number(panel) + ":" + text; }
  void beep() override { ++beeps; }
  bool stateListShowing() const override { return listShowing; }
  void showTreePage() override { listShowing = false; ++treePageShown; }
  bool anyEditorModified() override { return modified; }
  bool saveAll(bool) override { return true; }
  void LoadUpFile(const QString& path) override {
    opened << path;
    modified = false;
    if (loadSucceeds) currentScript = path;
  }
  QString strCurrentScriptPath() const override { return currentScript; }
  QString strConversationRoot() const override { return conversationRoot; }

  // What the test sets.
  int tabs = 2;
  bool showPhraseCode = false;
  bool listShowing = true;
  bool modified = false;
  bool loadSucceeds = true;
  QString currentScript;
  QString conversationRoot;
  std::function<int(const QString& file)> tabForFile;

  // What happened.
  QList<PositionCall> positions;
  QList<int> selected;
  QStringList status, opened;
  int beeps = 0, treePageShown = 0;
};

}  // namespace vxa::test
