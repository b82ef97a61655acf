#include "phrasetester/ResponseTest.h"

#include "phrasetester/ResponseFiles.h"
#include "platform/errorstep.h"
#include "phrasetester/TesterProcedure.h"

#include <QFileInfo>

namespace vxa::phrasetester {

namespace {
const ProcedureName kWhere = testerProcedure("mnuRunPhraseResponseTest_Click");

void testOneFile(const ResponseTestSteps& s, const QString& folder, const QString& name, ResponseTestCount& count) {
  s.log(QStringLiteral("    Responsefile=") + name);
  const QString path = folder + u'/' + name;
  const QString outPath = expectedOutputPath(path);
  if (!QFileInfo::exists(outPath)) {
    s.log(kNoOutFileLine);
    return;
  }
  bool ran = runStep(kWhere, [&] { s.loadResponses(path); });
  ran = runStep(kWhere, [&] { s.play(); }) && ran;
  runStep(kWhere, [&] {
    const OutputComparison result = compareExpectedOutput(outPath, s.output());
    // A run that failed or an output that cannot be read never passes.
    if (ran && result.matches) {
      ++count.matched;
      s.log(kOutputMatchesLine);
      return;
    }
    ++count.failed;
    s.log(kOutputDiffersLine);
    if (!result.readable)
      s.log(QStringLiteral("    the output file could not be read: ") + outPath);
    else if (result.firstDifferentLine > 0)
      s.log(QStringLiteral("    first difference on line %1").arg(result.firstDifferentLine));
  });
}
}  // namespace

ResponseTestCount runResponseTests(const ResponseTestSteps& s) {
  ResponseTestCount count;
  for (const ResponseTestPhrase& phrase : s.phrases) {
    runStep(kWhere, [&] { s.selectRow(phrase.row); });
    s.log(s.conversation + u':' + phrase.name);
    s.processEvents();
    const std::optional<QString> folder = responsePhraseFolder(s.root, s.conversation, phrase.name);
    if (!folder) {
      const QString refused = isPlainResponseName(s.conversation) ? phrase.name : s.conversation;
      s.log(QStringLiteral("    (error) ") + kUnsafeResponseNameText + refused);
      continue;
    }
    if (!QFileInfo(*folder).isDir()) {
      s.log(kNoPhraseFolderLine);
      continue;
    }
    for (const QString& name : responseFileNames(*folder)) testOneFile(s, *folder, name, count);
  }
  s.log(QStringLiteral("Output files that match: %1, that do not: %2").arg(count.matched).arg(count.failed));
  return count;
}

}  // namespace vxa::phrasetester
