// A settings store that is broken or closed to writing, met by everything a
// run stores (window settings, recent files, the text window's place, the
// option key, the default templates): the user reads one message that names
// what failed and says that settings are not kept, and no error box after it.
#include "platform/settings_folder.h"
#include "shell/DefaultTemplates.h"
#include "shell/MainWindowSettings.h"
#include "shell/Module1.h"
#include "shell/OptionDialog.h"
#include "shell/RecentFiles.h"
#include "shell/RegistryAPI.h"
#include "shell/frmTextView.h"
#include "support/scriptedinteraction.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vxa;

namespace {

const QString kMacroFormKey = kProductSettingsKey + "\\MacroForm";

// What a start, some work and an exit store, each through its own procedure.
void storeWhatARunStores() {
  CreateDefaultTemplates();
  createProductSettingsKeyIfMissing();
  UpdateFileHistory("/opt/app/Main.vxa");
  textView();
  unloadTextView();
  clearFileHistory();
  writeMainWindowSettings(MainWindowSettings{});
}

QString storedWidth() {
  return GetRegValue(HKEY_LOCAL_MACHINE, kMacroFormKey, "Width", 4, "none").toString();
}

TEST(SettingsStoreTrouble, ABrokenStoreIsToldOnceForAWholeRun) {
  QTemporaryDir scratch;
  const QString folder = scratch.path() + "/quarnel";
  ASSERT_TRUE(QDir().mkpath(folder));
  QFile store(folder + "/registry.db");
  ASSERT_TRUE(store.open(QIODevice::WriteOnly));
  store.write(QByteArray(4096, 'x'));
  store.close();

  test::ScopedStoreFolder use(folder);
  test::ScopedScriptedInteraction seam;
  seam->answerMessage(Answer::OK, "The settings store in " + folder + " cannot be opened: file is not a database (" +
                                      folder + "/registry.db).  The program goes on with its default settings, "
                                      "and changed settings are not kept.");
  storeWhatARunStores();
  EXPECT_EQ(storedWidth(), "none");
}

TEST(SettingsStoreTrouble, AStoreClosedToWritingIsToldOnceForAWholeRun) {
  QTemporaryDir scratch;
  const QString folder = scratch.path() + "/quarnel";
  {
    // The product key and a recent file are there; the text window's key is not.
    test::ScopedStoreFolder use(folder);
    CreateRegKey(HKEY_LOCAL_MACHINE, fileHistoryKey());
    ASSERT_TRUE(SetRegValue(HKEY_LOCAL_MACHINE, fileHistoryKey(), "20240101000000", 1, "/opt/app/Old.vxa"));
  }
  ASSERT_TRUE(test::giveReadOnlyStoreToNobody(scratch.path(), folder));

  EXPECT_TRUE(test::asOrdinaryUser([&]() -> std::string {
    test::ScopedStoreFolder use(folder);
    test::ScopedScriptedInteraction seam;
    seam->answerMessageThat(Answer::OK, test::storeCannotBeWrittenNotice(folder));
    storeWhatARunStores();
    if (recentFilePaths() != QStringList{"/opt/app/Old.vxa"}) return "the store changed";
    if (storedWidth() != "none") return "the store changed";
    return "";
  }));
}

}  // namespace
