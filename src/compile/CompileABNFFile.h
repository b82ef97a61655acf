#pragma once
// Compiling one grammar: its mirror copy (with the common grammar file of
// its folder appended when the server has no grammar script) is converted
// in a work folder of its own, so two compiles never read each other's
// files. The produced GRXML has DOS line ends, like the mirror copies it is
// compared with and uploaded as.
#include <QString>
#include <memory>

class QTemporaryDir;

namespace vxa {

struct GrammarJob;

// The produced GRXML, kept for as long as the result is held.
class GrammarOutput {
public:
  GrammarOutput() = default;
  GrammarOutput(std::shared_ptr<QTemporaryDir> folder, QString path)
      : folder_(std::move(folder)), path_(std::move(path)) {}
  // "" when no GRXML was produced.
  const QString& path() const { return path_; }
  explicit operator bool() const { return !path_.isEmpty(); }

private:
  std::shared_ptr<QTemporaryDir> folder_;
  QString path_;
};

// Without a mirror copy of the grammar (or of the common file, when it is
// appended) nothing is compiled and nothing is shown. A conversion that
// fails is reported: silently as a progress line "Error compiling ABNF
// file=" and the grammar's server path; otherwise as that message,
// followed by the converter's error report in the text view, whose lines
// name the grammar by its server file's name. Throws RuntimeError(53) when
// the converter program cannot be started.
GrammarOutput CompileABNFFile(GrammarJob& job, const QString& strServerPath, const QString& strCommonServerPath,
                              bool bSilent);

}  // namespace vxa
