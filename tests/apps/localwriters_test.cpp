// Every writer of a local file, tried with its target on a disk with room,
// a full disk, a read-only disk and with its target replaced by a folder
// while the program runs: the file holds the whole new bytes, or it is as
// it was, nothing is left beside it, and the failure is said with the
// system's reason. The disks are real tmpfs mounts in the test server's
// mount namespace.
#include "filehistory/FileArchive.h"
#include "platform/codeeditor.h"
#include "platform/errorstep.h"
#include "platform/filesync.h"
#include "platform/fso.h"
#include "platform/inifile.h"
#include "platform/profile.h"
#include "remote/testserver_env.h"
#include "scriptmodel/TreeExport.h"
#include "shell/Module1.h"
#include "shell/RegistryAPI.h"
#include "support/scriptedinteraction.h"
#include "support/rawfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>

using namespace vxa;
using vxa::test::onDisk;
using vxa::test::putOnDisk;

namespace {

const QByteArray kOld = "[S]\nk=old\n";

QString described(const std::function<void()>& write) {
  try {
    write();
  } catch (const RuntimeError& error) {
    return error.description();
  }
  return {};
}

// The disk a case puts under the target's folder.
enum class Disk { Room, Full, ReadOnly, Replaced };

struct Writer {
  const char* name;
  // Where the writer writes, below the folder.
  std::function<QString(const QString& folder)> target;
  // Lays out what the target holds before the write; false when there is
  // no old file (an archive revision is always new).
  bool oldFileThere = true;
  // Writes; what it said (a raised error's description or the messages).
  std::function<QString(test::ScriptedInteraction& seam, const QString& target, Disk disk)> write;
  // Whether the target holds the whole new bytes.
  std::function<bool(const QString& target)> holdsNew;
};

QString settingsTarget(const QString& folder) { return folder + "/Writers.ini"; }

// The revision folder of a working copy kept outside the disk under test.
struct ArchiveSource {
  QTemporaryDir dir;
  QString copy = dir.filePath("Revised.vxa");
};

std::vector<Writer> writers(ArchiveSource& archive) {
  const QByteArray bytes = "new text\r\nline two\r\n";
  auto sameAs = [bytes](const QString& path) { return onDisk(path) == bytes; };
  auto plain = [](const QString& folder) { return folder + "/file.txt"; };
  return {
      {"the checked writer", plain, true,
       [bytes](test::ScriptedInteraction&, const QString& path, Disk) {
         const QString why = writeWholeFile(path, bytes, Durability::Synced);
         return why.isEmpty() ? QString() : unwrittenFileText(path, why);
       },
       sameAs},
      {"whole-file write (revert, prompt list, grammar input)", plain, true,
       [bytes](test::ScriptedInteraction&, const QString& path, Disk) {
         return described([&] { fso::writeAllBytes(path, bytes); });
       },
       sameAs},
      {"editor save", plain, true,
       [](test::ScriptedInteraction&, const QString& path, Disk) {
         CodeEditor editor;
         editor.setText("new text\r\nline two\r\n");
         editor.setModified(true);
         const QString said = described([&] { editor.saveFile(path); });
         // A save that did not write keeps the document changed.
         if (editor.modified() == said.isEmpty()) return QStringLiteral("<change mark wrong>") + said;
         return said;
       },
       sameAs},
      {"file copy (grammar reference, the tester's spoken waves)", plain, true,
       [&archive, bytes](test::ScriptedInteraction&, const QString& path, Disk) {
         const QString source = archive.dir.filePath("copy source.txt");
         QFile file(source);
         if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return QStringLiteral("<no source>");
         file.close();
         return described([&] { fso::copyFile(source, path); });
       },
       sameAs},
      {"INI value (prompt list)", plain, true,
       [](test::ScriptedInteraction&, const QString& path, Disk) {
         return described([&] { ini::writeValue(path, "S", "k", "new"); });
       },
       [](const QString& path) { return ini::readValue(path, "S", "k") == QStringLiteral("new"); }},
      {"program setting", settingsTarget, true,
       [](test::ScriptedInteraction&, const QString& path, Disk) {
         const QByteArray saved = qgetenv("VXA_REGISTRY_DIR");
         qputenv("VXA_REGISTRY_DIR", QFile::encodeName(QFileInfo(path).path()));
         const QString said = described([&] { SaveSetting("Writers", "S", "k", "new"); });
         qputenv("VXA_REGISTRY_DIR", saved);
         return said;
       },
       [](const QString& path) {
         const QSettings settings(path, QSettings::IniFormat);
         return settings.status() == QSettings::NoError && settings.value("S/k").toString() == "new";
       }},
      {"tree export", plain, true,
       [](test::ScriptedInteraction& seam, const QString& path, Disk disk) {
         QTreeWidget tree;
         new QTreeWidgetItem(&tree, QStringList{"Start"});
         seam.answerFile(path);
         seam.answerMessage(Answer::OK, "Overwrite " + path + "?");
         if (disk == Disk::Room) seam.answerMessage(Answer::No, kExportDoneText);
         seam.setAcknowledgeNotices(true);
         ExportTreeViewToFile({tree, 2, "/opt/x/Tree.vxa", [](const QString&) {}});
         seam.setAcknowledgeNotices(false);
         QStringList said = seam.messages();
         said.removeAll("Overwrite " + path + "?");
         said.removeAll(kExportDoneText);
         return said.join('\n');
       },
       [](const QString& path) { return onDisk(path).contains("     Start") && onDisk(path).endsWith("Tree.vxa"); }},
      {"archive revision", [&archive](const QString& folder) {
         return strArchiveFolderFor(archive.copy, folder + "/") + "/1";
       },
       false,
       [&archive](test::ScriptedInteraction& seam, const QString& path, Disk) {
         // The root is two levels above the revision folder.
         SetRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, kPathToArchivesValue, 1,
                     QDir::cleanPath(QFileInfo(path).path() + "/../..") + "/");
         seam.setAcknowledgeNotices(true);
         UpdateFileArchiveInfo(archive.copy);
         seam.setAcknowledgeNotices(false);
         return seam.messages().join('\n');
       },
       [&archive](const QString& path) { return onDisk(path) == onDisk(archive.copy); }},
  };
}

bool remountReadOnly(const QString& folder) {
  return QProcess::execute("mount", {"-o", "remount,ro", folder}) == 0;
}

QStringList entriesOf(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

}  // namespace

TEST(LocalWriters, EachWritesWholeOrLeavesTheOldFileAndSaysWhy) {
  if (!test::testServerEnv()) GTEST_SKIP() << "needs the test server's mount namespace";
  QTemporaryDir registry;
  const QByteArray savedRegistry = qgetenv("VXA_REGISTRY_DIR");
  qputenv("VXA_REGISTRY_DIR", QFile::encodeName(registry.path()));
  auto restoreRegistry = qScopeGuard([&] { qputenv("VXA_REGISTRY_DIR", savedRegistry); });
  CreateRegKey(HKEY_LOCAL_MACHINE, kProductSettingsKey);
  ArchiveSource archive;
  putOnDisk(archive.copy, "revised text\n");

  const struct {
    Disk disk;
    const char* name;
    const char* reason;  // what the message must name; "" for no message
  } disks[] = {
      {Disk::Room, "room", ""},
      {Disk::Full, "full disk", "No space left on device"},
      {Disk::ReadOnly, "read-only disk", "Read-only file system"},
      {Disk::Replaced, "target replaced by a folder", ""},
  };
  for (const Writer& writer : writers(archive)) {
    for (const auto& d : disks) {
      SCOPED_TRACE(std::string(writer.name) + ", " + d.name);
      QTemporaryDir base;
      const QString folder = base.filePath("disk");
      ASSERT_TRUE(test::mountSmallDisk(folder, 1024));
      auto unmount = qScopeGuard([&] { test::unmountDisk(folder); });
      const QString target = writer.target(folder);
      ASSERT_TRUE(QDir().mkpath(QFileInfo(target).path()));
      if (writer.oldFileThere) putOnDisk(target, kOld);
      if (d.disk == Disk::Replaced) {
        QFile::remove(target);
        ASSERT_TRUE(QDir().mkdir(target));
      }
      if (d.disk == Disk::Full) ASSERT_TRUE(test::fillDisk(folder));
      if (d.disk == Disk::ReadOnly) ASSERT_TRUE(remountReadOnly(folder));
      const QStringList before = entriesOf(QFileInfo(target).path());

      test::ScopedScriptedInteraction seam;
      const QString said = writer.write(*seam, target, d.disk);

      if (d.disk == Disk::Room) {
        EXPECT_EQ(said, QString());
        EXPECT_TRUE(writer.holdsNew(target)) << onDisk(target).toStdString();
      } else {
        // The failure is said, naming the file and the system's reason.
        EXPECT_FALSE(said.isEmpty());
        EXPECT_TRUE(said.contains(QString::fromLatin1(d.reason))) << said.toStdString();
        EXPECT_TRUE(said.contains(QFileInfo(target).fileName()) || said.contains(QFileInfo(target).path()))
            << said.toStdString();
        if (d.disk == Disk::Replaced)
          EXPECT_TRUE(QFileInfo(target).isDir());
        else
          EXPECT_EQ(onDisk(target), writer.oldFileThere ? kOld : QByteArray("<missing>"));
      }
      // Nothing half-written is left beside the target.
      QStringList after = entriesOf(QFileInfo(target).path());
      if (d.disk == Disk::Room) after.removeAll(QFileInfo(target).fileName());
      QStringList expected = before;
      if (d.disk == Disk::Room) expected.removeAll(QFileInfo(target).fileName());
      EXPECT_EQ(after, expected);
    }
  }
}

// A settings file of binary garbage: the next setting is written whole and
// not reported as failed; the unreadable file is set aside, both names said
// once, and the new file holds no leftover of it.
TEST(LocalWriters, AnUnreadableSettingsFileIsSetAsideOnceAndTheWriteSucceeds) {
  QTemporaryDir dir;
  const QByteArray savedRegistry = qgetenv("VXA_REGISTRY_DIR");
  qputenv("VXA_REGISTRY_DIR", QFile::encodeName(dir.path()));
  auto restoreRegistry = qScopeGuard([&] { qputenv("VXA_REGISTRY_DIR", savedRegistry); });
  const QString file = dir.filePath("Garbled.ini");
  QByteArray garbage;
  for (int i = 0; i < 512; ++i) garbage.append(char((i * 73 + 11) % 256));
  putOnDisk(file, "[General]\n=\xff\xfe BackColor=\n" + garbage);

  test::ScopedScriptedInteraction seam;
  seam->answerMessageThat(Answer::OK, testing::StartsWith(("The settings file " + file).toStdString()));
  EXPECT_EQ(described([] { SaveSetting("Garbled", "Settings", "BackColor", "255"); }), QString());
  EXPECT_EQ(described([] { SaveSetting("Garbled", "Settings", "ForeColor", "0"); }), QString());
  EXPECT_EQ(seam->messages().size(), 1);

  const QSettings settings(file, QSettings::IniFormat);
  EXPECT_EQ(settings.status(), QSettings::NoError);
  EXPECT_EQ(settings.allKeys(), (QStringList{"Settings/BackColor", "Settings/ForeColor"}));
  EXPECT_FALSE(onDisk(file).contains("General"));
  const QStringList aside = QDir(dir.path()).entryList({"Garbled (damaged *).ini"}, QDir::Files);
  ASSERT_EQ(aside.size(), 1);
  EXPECT_TRUE(seam->messages().value(0).contains(dir.filePath(aside[0])));
  EXPECT_TRUE(onDisk(dir.filePath(aside[0])).endsWith(garbage));
}
