#pragma once
// A search window host that tells the window nothing is open and does
// nothing asked of it; a test overrides what it watches.
#include "filehistory/frmSearchFiles.h"

namespace vxa::test {

class FakeSearchWindowHost : public SearchWindowHost {
public:
  QStringList openFilePaths() override { return {}; }
  QString activeFilePath() override { return {}; }
  QString defaultSearchText() override { return {}; }
  void showLine(const QString&, int) override {}
  bool openRemoteFile(const QString&) override { return false; }
  CodeEditor* mainFormPreview(const QString&) override { return nullptr; }
  void relayout() override {}
  void refreshStatusBar() override {}
  ServerFiles& files() override { return sftpServerFiles(); }
};

}  // namespace vxa::test
