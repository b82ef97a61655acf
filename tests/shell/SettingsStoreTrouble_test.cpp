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

// A damaged store is set aside, both names told once, and a fresh store
// keeps what the run stores from then on.
TEST(SettingsStoreTrouble, ADamagedStoreIsSetAsideOnceAndAFreshOneKeepsTheRun) {
  QTemporaryDir scratch;
  const QString folder = scratch.path() + "/quarnel";
  ASSERT_TRUE(QDir().mkpath(folder));
  QFile store(folder + "/registry.db");
  ASSERT_TRUE(store.open(QIODevice::WriteOnly));
  store.write(QByteArray(4096, 'x'));
  store.close();

  test::ScopedStoreFolder use(folder);
  test::ScopedScriptedInteraction seam;
  seam->answerMessageThat(
      Answer::OK, testing::AllOf(testing::StartsWith(("The settings store file " + folder +
                                                       "/registry.db is damaged (file is not a database (" + folder +
                                                       "/registry.db)).  It was set aside as " + folder +
                                                       "/registry (damaged ")
                                                          .toStdString()),
                                 testing::EndsWith(").db, and a new, empty settings store was made: the program goes "
                                                   "on with its default settings.")));
  storeWhatARunStores();
  const QStringList aside = QDir(folder).entryList({"registry (damaged *).db"});
  ASSERT_EQ(aside.size(), 1);
  QFile kept(folder + "/" + aside.first());
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), QByteArray(4096, 'x'));
  EXPECT_TRUE(bRegKeyExists(HKEY_LOCAL_MACHINE, kProductSettingsKey)) << "the fresh store keeps what the run stores";
  EXPECT_TRUE(seam->allAnswersUsed());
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
