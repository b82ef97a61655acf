#pragma once
// The compile runs' work files in the program folder. One spelling each:
// the file system tells letter cases apart, so the file a check or a
// deletion looks for must be spelled as the compile writes it.
#include <QString>

namespace vxa {

inline const QString kXMLConvCompileXml = QStringLiteral("XMLConvCompile.XML");
inline const QString kXMLConvCompileErr = QStringLiteral("XMLConvCompile.Err");
inline const QString kXMLPhraseCompileXml = QStringLiteral("XMLPhraseCompile.XML");
inline const QString kXMLCommonPhraseCompileXml = QStringLiteral("XMLCommonPhraseCompile.XML");
inline const QString kXMLCommonConvCompileErr = QStringLiteral("XMLCommonConvCompile.Err");

// The full path of a work file: the program folder and the name.
QString compileWorkFilePath(const QString& strName);

// Deletes a local work file when it exists. Throws vxa::RuntimeError 75
// when it exists and cannot be deleted, so an old result is never read as
// a new one.
void deleteCompileWorkFile(const QString& strPath);

}  // namespace vxa
