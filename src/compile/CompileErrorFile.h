#pragma once
// The compile error file: one message per line, in one of two forms.
//
//   marker form   ... $FILE:<server path>[!...] $LINE:<n>[)] <message>
//                 counted as an error of the compile
//   bracket form  [<file>][<n>] ... [ERROR] <message>
//                 listed, not counted
//
// Markers are matched without regard to case; a line of fewer than 4
// characters, or one that fits neither form, carries no message.
#include <QString>
#include <QStringList>
#include <optional>

namespace vxa {

struct CompileMessage {
  QString fileName;   // as the message names it; "" when it names none
  int lineIndex = 0;  // the message's line counted from 0; -1 when none
  QString text;
  bool counted = false;  // marker form
  bool operator==(const CompileMessage&) const = default;
};

std::optional<CompileMessage> parseCompileErrorLine(const QString& strLine);

// The lines of an error file (UTF-8, either line end); nothing when the
// file does not exist.
std::optional<QStringList> readCompileErrorFile(const QString& strErrFilePath);

}  // namespace vxa
