#include "compile/CompileRunner.h"

#include "remote/ServerShell.h"

namespace vxa {
namespace {

class SshCompileRunner : public CompileRunner {
public:
  bool bCompileScript(const QString& strPathToScript, const QString& strPathToErrFile,
                      const QString& strPathToXMLOutput) override {
    return serverShell().bCompileScript(strPathToScript, strPathToErrFile, strPathToXMLOutput);
  }
  bool bCompilePhrase(const QString& strPathToPhrase, const QString& strPathToErrFile,
                      const QString& strPathToXMLOutput) override {
    return serverShell().bCompilePhrase(strPathToPhrase, strPathToErrFile, strPathToXMLOutput);
  }
  void sendScriptCompileAhead(const QString& strPathToScript) override {
    serverShell().sendScriptCompileAhead(strPathToScript);
  }
  void sendPhraseCompileAhead(const QString& strPathToPhrase) override {
    serverShell().sendPhraseCompileAhead(strPathToPhrase);
  }
};

}  // namespace

CompileRunner& sshCompileRunner() {
  static SshCompileRunner runner;
  return runner;
}

}  // namespace vxa
