#include "compile/CompileRunner.h"

#include "remote/frmSSHDebug.h"

namespace vxa {
namespace {

class SshCompileRunner : public CompileRunner {
public:
  bool bCompileScript(const QString& strPathToScript, const QString& strPathToErrFile,
                      const QString& strPathToXMLOutput) override {
    return sshDebug().bCompileScript(strPathToScript, strPathToErrFile, strPathToXMLOutput);
  }
  bool bCompilePhrase(const QString& strPathToPhrase, const QString& strPathToErrFile,
                      const QString& strPathToXMLOutput) override {
    return sshDebug().bCompilePhrase(strPathToPhrase, strPathToErrFile, strPathToXMLOutput);
  }
};

}  // namespace

CompileRunner& sshCompileRunner() {
  static SshCompileRunner runner;
  return runner;
}

}  // namespace vxa
