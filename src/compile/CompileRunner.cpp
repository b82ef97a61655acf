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
  // Before the start has made the session there is nothing to type into.
  void sendScriptCompileAhead(const QString& strPathToScript) override {
    if (serverShellLoaded()) serverShell().sendScriptCompileAhead(strPathToScript);
  }
  void sendPhraseCompileAhead(const QString& strPathToPhrase) override {
    if (serverShellLoaded()) serverShell().sendPhraseCompileAhead(strPathToPhrase);
  }
};

}  // namespace

CompileRunner& sshCompileRunner() {
  static SshCompileRunner runner;
  return runner;
}

}  // namespace vxa
