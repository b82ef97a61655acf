#pragma once
// "Run the compile": the server-side compile of a script or a phrase server
// that fetches its two result files to local paths. The SSH session
// (frmSSHDebug::bCompileScript and bCompilePhrase) does it in the program;
// tests run the compiler locally. Each call first removes the local result
// files, so a file missing afterwards means this run produced none.
#include <QString>
#include <functional>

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
};

// A runner made of two functions, for wiring the SSH session's calls.
class CompileRunnerFunctions : public CompileRunner {
public:
  using Run = std::function<bool(const QString& source, const QString& errFile, const QString& xmlFile)>;
  CompileRunnerFunctions(Run script, Run phrase) : script_(std::move(script)), phrase_(std::move(phrase)) {}
  bool bCompileScript(const QString& strPathToScript, const QString& strPathToErrFile,
                      const QString& strPathToXMLOutput) override {
    return script_(strPathToScript, strPathToErrFile, strPathToXMLOutput);
  }
  bool bCompilePhrase(const QString& strPathToPhrase, const QString& strPathToErrFile,
                      const QString& strPathToXMLOutput) override {
    return phrase_(strPathToPhrase, strPathToErrFile, strPathToXMLOutput);
  }

private:
  Run script_;
  Run phrase_;
};

}  // namespace vxa
