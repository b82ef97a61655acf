#pragma once
// The tests' one stand-in for the server's compile, for windows whose tests
// are about when a compile runs rather than what it finds: it records each
// script and phrase server it is asked to compile and, as a compile that
// never answered, leaves no result files.
#include "compile/CompileRunner.h"

#include <QFile>
#include <QStringList>

namespace vxa::test {

class RecordingCompileRunner : public CompileRunner {
public:
  QStringList scripts;  // every script compiled, in order
  QStringList phrases;  // every phrase server compiled, in order

  bool bCompileScript(const QString& script, const QString& errFile, const QString& xmlFile) override {
    scripts << script;
    return noResult(errFile, xmlFile);
  }
  bool bCompilePhrase(const QString& phrase, const QString& errFile, const QString& xmlFile) override {
    phrases << phrase;
    return noResult(errFile, xmlFile);
  }

private:
  static bool noResult(const QString& errFile, const QString& xmlFile) {
    QFile::remove(errFile);
    QFile::remove(xmlFile);
    return false;
  }
};

}  // namespace vxa::test
