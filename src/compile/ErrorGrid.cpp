#include "compile/ErrorGrid.h"

#include "compile/CompileErrorFile.h"
#include "platform/errorstep.h"
#include "platform/grid.h"
#include "remote/ServerFiles.h"
#include "scriptmodel/CompiledXml.h"
#include "shell/ProcedureNames.h"

namespace vxa {
namespace {

using namespace errorgrid;

void sizeMessageColumns(Grid& gridError) {
  const int first = gridError.colIndex(kLineNumber);
  const int last = gridError.colIndex(kDescription);
  if (first >= 0 && last >= first) gridError.autoSize(first, last);
}

int appendMessage(Grid& gridError, const QString& description, int line, const QString& file,
                  const QString& script, const QString& severity) {
  const int row = gridError.addRow();
  gridError.setText(row, kDescription, description);
  gridError.setText(row, kLineNumber, QString::number(line));
  gridError.setText(row, kFileName, file);
  gridError.setText(row, kScript, script);
  gridError.setText(row, kSeverity, severity);
  return row;
}

}  // namespace

void setUpErrorGridColumns(Grid& gridError) {
  gridError.setRows(0);
  gridError.addRow();
  gridError.setFixedRows(1);
  gridError.setColumns({
      {kScript, QStringLiteral("Script"), 960, true},
      {kLineNumber, QStringLiteral("Line Number"), 1155, true},
      {kFileName, QStringLiteral("File Name"), 960, true},
      {kSeverity, QStringLiteral("[grammar error]"), 1155, false},
      {kDescription, QStringLiteral("Description"), 960, false},
  });
}

std::optional<int> ParseScriptForErrors(Grid& gridError, const QString& strErrFilePath, bool bScript,
                                        const QString& strDefaultFilePath, int& iErrorCount) {
  const ProcedureName where = mainWindowProcedure(QStringLiteral("ParseScriptForErrors"));
  const std::optional<QStringList> lines = readCompileErrorFile(strErrFilePath);
  if (!lines) return std::nullopt;

  gridError.setRows(0);
  gridError.setRedraw(false);
  int listed = 0;
  for (const QString& line : *lines) {
    const std::optional<CompileMessage> message = parseCompileErrorLine(line);
    if (!message) continue;
    if (message->counted) ++iErrorCount;
    runStep(where, [&] {
      appendMessage(gridError, message->text, message->lineIndex,
                    message->fileName.isEmpty() ? strDefaultFilePath : message->fileName,
                    bScript ? QStringLiteral("1") : QStringLiteral("0"), kError);
      ++listed;
    });
  }
  gridError.setRedraw(true);
  if (listed > 0) runStep(where, [&] { sizeMessageColumns(gridError); });
  return listed;
}

bool AddErrorToGrid(Grid& gridError, const QString& strDescription, int lLine, const QString& strRemoteFilePath,
                    bool bError, int iTab) {
  for (int row = 0; row < gridError.rows(); ++row) {
    if (gridError.text(row, kDescription).compare(strDescription, Qt::CaseInsensitive) == 0 &&
        leadingNumber(gridError.text(row, kLineNumber)) == lLine &&
        gridError.text(row, kFileName).compare(strRemoteFilePath, Qt::CaseInsensitive) == 0)
      return false;
  }
  appendMessage(gridError, strDescription, lLine, strRemoteFilePath,
                iTab == 0 ? QStringLiteral("1") : QStringLiteral("0"), bError ? kError : kWarning);
  sizeMessageColumns(gridError);
  gridError.setRedraw(true);
  return true;
}

std::optional<ErrorJump> errorJumpOfRow(const Grid& gridError, int row, ServerFiles& files) {
  if (row < gridError.fixedRows() || row >= gridError.rows()) return std::nullopt;
  ErrorJump jump;
  jump.strFileName = gridError.text(row, kFileName);
  if (jump.strFileName.endsWith(u'\'')) jump.strFileName.chop(1);
  if (jump.strFileName.isEmpty()) return std::nullopt;
  if (files.strGetLocalPathFromRemotePath(jump.strFileName).isEmpty()) return std::nullopt;
  // The positioning selects the line after the one it is given, so the
  // message's own line is one less than the stored index, line 0 included.
  jump.lLine = int(leadingNumber(gridError.text(row, kLineNumber)) - 1);
  return jump;
}

}  // namespace vxa
