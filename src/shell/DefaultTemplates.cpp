/*
 * Holds the four starter templates and writes them as values under the product's Templates key in
 * HKEY_LOCAL_MACHINE. Every registry call goes through runSilently, so a failure is passed over
 * and the remaining writes still run.
 */
#include "shell/DefaultTemplates.h"

#include "platform/errorstep.h"
#include "shell/Module1.h"
#include "shell/RegistryAPI.h"

#include <QStringList>

namespace vxa {
namespace {

// Lines are joined by CR LF with none after the last, so a two-line template has exactly one
// break.
QString joined(const QStringList& lines) { return lines.join(QStringLiteral("\r\n")); }

QString templatesKey() { return kProductSettingsKey + QLatin1Char('\\') + kTemplatesSubkey; }

}  // namespace

QList<QPair<QString, QString>> defaultTemplates() {
  return {
      {QStringLiteral("JavaState"),
       joined({"NewStateName = JavaState", "{", "    script = ;", "        // Javascript code", "    <end>", "",
               "    next = Default, NULL", "}"})},
      {QStringLiteral("PlayPhrase State"),
       joined({"NewPlayPhraseState = PlayPhrase", "{", "    Tones = 1", "    Retries = 1",
               "    AnnounceRetry = True", "    FirstDigitTimeout = 3000",
               "    InActiveKeys = \"3456789ABCD\"", "    PlayTerminationKeys = \"#*0123456789ABCD\"", "",
               "    next = Default, NULL", "    //next = 1, State1", "    //next = 2, State2", "}"})},
      {QStringLiteral("Case Statement"),
       joined({"switch( lValue )", "    {", "    Case 0:", "        //action on value 0", "        break;",
               "    Case 1:", "        //action on value 1", "        break;", "Default:",
               "        //action on default", "        break;", "    }"})},
      {QStringLiteral("PlayPhrase Phrase"),
       joined({"NewPlayPhraseState = JavaScript", "    AddPrompt( \"MyPrompt\" );", "<end>"})},
  };
}

void CreateDefaultTemplates() {
  const QString key = templatesKey();
  bool exists = true;
  // exists starts true, so if the check itself fails nothing is created or written.
  runSilently([&] { exists = bRegKeyExists(HKEY_LOCAL_MACHINE, key); });
  if (exists) return;
  runSilently([&] { CreateRegKey(HKEY_LOCAL_MACHINE, key); });
  for (const auto& nameAndText : defaultTemplates())
    runSilently([&] { SetRegValue(HKEY_LOCAL_MACHINE, key, nameAndText.first, 1, nameAndText.second); });
}

}  // namespace vxa
