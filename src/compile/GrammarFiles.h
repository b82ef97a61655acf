#pragma once
// The names the grammar compile goes by: the server's grammar script, the
// common grammar file of a grammar folder, a grammar's GRXML, and the
// texts the compile shows. Names of files compare without regard to case.
#include "remote/ServerLayout.h"

#include <QString>

namespace vxa {

// Without the script (kGrammarScriptPath), each grammar is converted with this file of its
// folder appended. One spelling, wherever the file is named.
inline const QString kCommonGrammarFileName = QStringLiteral("VUICommon.abnf.txt");

inline const QString kCompilingGrammarsText = QStringLiteral("Compiling ABNF files...");
inline const QString kGrammarsNotReferencedText =
    QStringLiteral("ABNF files are not properly referenced in the currently loaded conversation.");
inline const QString kNoCommonCopyText =
    QStringLiteral("Local reference to VUICommon.abnf.txt cannot be found - skipping ABNF compile attempt");
inline const QString kNoCompareReferenceText = QStringLiteral(
    "Local compare reference for VUICommon.abnf.txt cannot be found - automatic recompiles of all ABNF files based "
    "on changes to common will be skipped.");
inline const QString kCommonChangedQuestion = QStringLiteral(
    "The local copy of VUICommon.abnf.txt has changed - would you like to recompile all ABNF files found on the "
    "server?");
inline const QString kCommonChangedLine = QStringLiteral("Local copy of VUICommon has changed.");
inline const QString kRecompilingAllLine = QStringLiteral("reCompiling all remote ABNF files...");
inline const QString kForcingServerRecompileLine =
    QStringLiteral("Forcing recompile of all grammar files on the server side using 7.0 script.");
inline const QString kGrammarErrorText = QStringLiteral("Error compiling ABNF file=");
inline const QString kNoErrorFileText = QStringLiteral("No .err file found.");
inline const QString kConverterEndedText =
    QStringLiteral("The grammar converter did not finish in time and was ended.");

// The extension "abnf" in any case.
bool bIsAbnfGrammar(const QString& strPath);
// The extension "grxml" in any case.
bool bIsGrxmlGrammar(const QString& strPath);
// A grammar's GRXML: "grxml" in place of its last four characters ("abnf").
QString strMatchingGrxmlPath(const QString& strAbnfPath);
// A GRXML's grammar: "abnf" in place of its last five characters ("grxml").
QString strAbnfSourcePath(const QString& strGrxmlPath);
// Whether a path's file name is the common grammar file's.
bool bIsCommonGrammarFile(const QString& strPath);
// The compare reference of the common file's mirror copy: the same path
// with ".temp" appended; it holds the file as it stood when last taken.
QString strCompareReferencePath(const QString& strLocalCommonPath);
// When a mirror copy is the common file's, its compare reference becomes a
// copy of it as it stands.
void renewCompareReference(const QString& strLocalPath);

// The closing text of a run from its counts of compiled and failed grammars.
QString strGrammarResultText(int iGoodCount, int iBadCount);

}  // namespace vxa
