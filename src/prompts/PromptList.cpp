#include "prompts/PromptList.h"

#include "platform/errorstep.h"
#include "platform/forms.h"
#include "platform/fso.h"
#include "platform/inifile.h"
#include "prompts/PromptNaming.h"
#include "remote/ServerFiles.h"
#include "shell/ProgramFolderFiles.h"

namespace vxa::prompts {
namespace {

const QString kWorkFileName = kPromptListWorkFileName;

}  // namespace

QString strPromptListHeader() {
  const QString crlf = QStringLiteral("\r\n");
  return QStringLiteral("; $COPYRIGHTSTART ") + QString(56, u'*') + crlf +
         QStringLiteral("; Prompt list of this folder: one section per wave (its name less \".wav\"),") + crlf +
         QStringLiteral("; whose key Text holds the words the wave speaks.") + crlf +
         QStringLiteral("; $COPYRIGHTEND ") + QString(58, u'*') + crlf + crlf;
}

bool CreateNewPromptINI(ServerFiles& files, const QString& strPath) {
  if (files.bRemoteFileExists(strPath)) return true;
  const ProcedureName where{QStringLiteral("CreateNewPromptINI"), QStringLiteral("Module"),
                            QStringLiteral("modPromptLists")};
  const QString work = appPath(kWorkFileName);
  bool written = runStep(where, [&] { fso::writeAllBytes(work, strPromptListHeader().toLatin1()); });
  runStep(where, [&] {
    if (written && !files.myCopyFileLocalToRemote(work, strPath, true, true)) written = false;
  });
  return written && files.bRemoteFileExists(strPath);
}

void writePromptWording(const QString& localList, const QString& section, const QString& wording) {
  ini::writeValue(localList, section, QStringLiteral("Text"), strOneLineWording(wording));
}

}  // namespace vxa::prompts
