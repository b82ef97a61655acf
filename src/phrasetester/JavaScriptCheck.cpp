#include "phrasetester/JavaScriptCheck.h"

#include "phrasetester/classMyExts.h"
#include "platform/javascriptsyntax.h"
#include "shell/modCommon.h"

#include <QRegularExpression>
#include <QScopedValueRollback>

namespace vxa::phrasetester {

namespace {
const QString kCrLf = QStringLiteral("\r\n");

QString codeLine(const QString& code, int line) {
  const QStringList lines = code.split(u'\n');
  if (line < 1 || line > lines.size()) return {};
  QString text = lines[line - 1];
  if (text.endsWith(u'\r')) text.chop(1);
  return text;
}
}  // namespace

QString undefinedName(const QString& description) {
  if (description.startsWith(u'\'')) {
    const qsizetype end = description.indexOf(u'\'', 1);
    return end > 1 ? description.mid(1, end - 1) : QString();
  }
  static const QRegularExpression notDefined(QStringLiteral("^([A-Za-z_$][A-Za-z0-9_$]*) is not defined$"));
  const QRegularExpressionMatch m = notDefined.match(description);
  return m.hasMatch() ? m.captured(1) : QString();
}

JavaScriptCheck::JavaScriptCheck(ScriptEngine& tester, classMyExts& exts) : tester_(tester), exts_(exts) {}

bool JavaScriptCheck::fail(ScriptError error, int declaredLines, const QString& code, QString& description,
                           int& line) {
  // Lines the check put in front are not the caller's: a failure on a line
  // of this code is reported at the line the caller knows.
  if (declaredLines > 0 && error.line > declaredLines && codeLine(code, error.line) == error.source)
    error.line -= declaredLines;
  engineError_ = error;
  description = error.description;
  if (error.number == kScriptErrorObjectExpected) description += kObjectExpectedAddition;
  if (!error.source.isEmpty())
    description += QStringLiteral(" -- [") + strStripWhitespace(error.source, true, false) + u']';
  line = error.line;
  return false;
}

bool JavaScriptCheck::bJavaScriptGood(QString& strCode, QString& strErrorDescription, int& lErrorLine,
                                      const QString& strFunctionName) {
  // Silent only while it checks: the tester's own runs and loads speak.
  const QScopedValueRollback silent(exts_.bSilent, true);
  strErrorDescription.clear();
  lErrorLine = 0;
  engineError_ = {};
  codeAdded_ = false;
  if (strCode.isEmpty()) return true;
  // Without an entry to run the code is only parsed, as a function's body
  // may hold a return; with one, adding it parses it first.
  if (strFunctionName.isEmpty()) {
    const auto error = checkFunctionBody(strCode).error;
    return error ? fail(*error, 0, strCode, strErrorDescription, lErrorLine) : true;
  }

  int declared = 0;
  for (int retries = 0;;) {
    if (tester_.addCode(strCode, strFunctionName)) break;
    const ScriptError error = tester_.lastError();
    const QString name = error.number == kScriptErrorUndefinedName ? undefinedName(error.description) : QString();
    if (name.isEmpty() || ++retries > kMaxDeclaredNames)
      return fail(error, declared, strCode, strErrorDescription, lErrorLine);
    strCode = QStringLiteral("var ") + name + kCrLf + strCode;
    ++declared;
  }
  codeAdded_ = true;
  try {
    tester_.run(strFunctionName);
  } catch (const ScriptFailure& failure) {
    // A failed run is never retried, not even for an undefined name.
    return fail(failure.error(), declared, strCode, strErrorDescription, lErrorLine);
  }
  return true;
}

}  // namespace vxa::phrasetester
