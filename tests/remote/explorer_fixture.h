#pragma once
// Tests of the remote file explorer window: each starts and ends without the
// explorer and the connection settings window, so none sees another's state.
#include "sftpservice_fixture.h"

#include "remote/frmSFTPFileExplore.h"
#include "remote/frmSSHConnProps.h"

namespace vxa::test {

class ExplorerWindowTest : public SftpServiceTest {
protected:
  void SetUp() override {
    SftpServiceTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    unloadSftpFileExplore();
    unloadSshConnProps();
  }
  void TearDown() override {
    unloadSftpFileExplore();
    unloadSshConnProps();
    SftpServiceTest::TearDown();
  }
};

}  // namespace vxa::test
