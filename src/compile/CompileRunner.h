#pragma once
// "Run the compile": the server-side compile of a script or a phrase server
// that fetches its two result files to local paths. The SSH session does it
// in the program (sshCompileRunner); tests run a stand-in. Each call first
// removes the local result files, so a file missing afterwards means this
// run produced none.
#include <QString>

namespace vxa {

class CompileRunner {
public:
  virtual ~CompileRunner() = default;
  // True when the run produced a compiled XML; false when it did not or
  // when it never finished. Either way the error file is there exactly when
  // the run finished.
  virtual bool bCompileScript(const QString& strPathToScript, const QString& strPathToErrFile,
                              const QString& strPathToXMLOutput) = 0;
  virtual bool bCompilePhrase(const QString& strPathToPhrase, const QString& strPathToErrFile,
                              const QString& strPathToXMLOutput) = 0;
  // Starts the compile that the next call of the same file is about to ask
  // for, so that work in between shares the server's time; a runner that
  // cannot start it early does it all in that call.
  virtual void sendScriptCompileAhead(const QString& /*strPathToScript*/) {}
  virtual void sendPhraseCompileAhead(const QString& /*strPathToPhrase*/) {}
};

// The program's compile: the server's stub run through the SSH session.
CompileRunner& sshCompileRunner();

}  // namespace vxa
