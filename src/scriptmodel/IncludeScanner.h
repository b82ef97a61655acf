#pragma once
// The line forms by which a script or phrase server names further files:
// "#INCLUDE" lines and "file:/" grammar references, and the "File =" lines
// of import and template sections. These functions only read text; what
// the names become on the server is RelatedFiles' business.
#include <QString>
#include <QStringList>
#include <optional>

namespace vxa {

struct IncludeReference {
  enum class Kind {
    Include,  // value relative to the including file's folder
    Grammar,  // absolute server path of a grammar
  };
  Kind kind;
  QString value;
};

// The reference one line makes, if any. The line is trimmed of blanks;
// lines of 8 characters or fewer name nothing. A grammar value is cut at
// its "?" parameters and "#" rule name.
std::optional<IncludeReference> includeReferenceOfLine(const QString& strLine);

// The server paths a grammar reference stands for: a ".gram" path names its
// ".abnf" and ".grxml" sources, in that order; any other path itself.
QStringList grammarReferencePaths(const QString& strPath);

// The values of the first import or template section of a conversation
// script: it starts at a line equal to "[Imports]" or "[templates]" and
// ends at the next line that begins with "[". Value lines begin with
// "File =" or "File="; an unquoted value runs from the first "=" to the end.
QStringList scriptImportValues(const QStringList& lines);

// The values of every import or template section of any file: a section
// starts at a line containing "[imports]" or "[template]", value lines
// contain "File =", an unquoted value ends at ";", and a line that begins
// with "[" and holds no value ends the section. Lines of 6 characters or
// fewer are passed over.
QStringList importValues(const QStringList& lines);

}  // namespace vxa
