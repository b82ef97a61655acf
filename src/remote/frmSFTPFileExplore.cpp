#include "remote/frmSFTPFileExplore.h"

#include "platform/forms.h"

#include <QComboBox>

namespace vxa {
namespace {

frmSFTPFileExplore* instance = nullptr;

}  // namespace

frmSFTPFileExplore::frmSFTPFileExplore() {
  setObjectName(QStringLiteral("frmSFTPFileExplore"));
  setWindowTitle(QStringLiteral("Remote File Explorer"));
  setGeometryTwips(this, {165, 450, 6465, 5025});
  txtRemotePath_ = new QComboBox(this);
  txtRemotePath_->setObjectName(QStringLiteral("txtRemotePath"));
  txtRemotePath_->setEditable(true);
  txtRemotePath_->setInsertPolicy(QComboBox::NoInsert);
  txtRemotePath_->setEditText(QStringLiteral("/"));
  setGeometryTwips(txtRemotePath_, {0, 360, 6375, 315});
}

frmSFTPFileExplore& sftpFileExplore() {
  if (!instance) instance = new frmSFTPFileExplore;
  return *instance;
}

bool sftpFileExploreLoaded() { return instance != nullptr; }

void unloadSftpFileExplore() {
  delete instance;
  instance = nullptr;
}

}  // namespace vxa
