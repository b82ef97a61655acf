#include "logviewer/TailwickAbout.h"

#include "logviewer/LogFollowing.h"
#include "logviewer/TailwickLanguageCodes.h"
#include "shell/frmAbout.h"

namespace vxa::tailwick {

void showTailwickAbout() { showAboutWindow(kProgramTitle, [](const QString& code) { return lLCIDFromLanguageCode(code); }); }

}  // namespace vxa::tailwick
