// What a file is by its extension, the window titles and savable paths.
#include "editor/DocumentRules.h"
#include "platform/remotenames.h"

#include <gtest/gtest.h>

using namespace vxa;

TEST(DocumentRules, KindsByExtension) {
  struct Kind {
    const char* ext;
    FileKind kind;
  } kinds[] = {{"VXA", FileKind::Conversation}, {"VXX", FileKind::Conversation}, {"GRXML", FileKind::Xml},
               {"ABNF", FileKind::Grammar},     {"TXT", FileKind::Grammar},         {"GSL", FileKind::Grammar},
               {"PS", FileKind::PhraseServer},  {"PSX", FileKind::PhraseServer},    {"VXH", FileKind::Other},
               {"vxa", FileKind::Other},        {"", FileKind::Other}};
  for (const Kind& k : kinds) EXPECT_EQ(fileKindOfExtension(k.ext), k.kind) << k.ext;
}

TEST(DocumentRules, OpeningAndSwitchingWriteTheirOwnTitleForms) {
  // Opening keeps the path as passed and names the local copy; the option
  // switch names the script path's file and puts a blank before the dash.
  EXPECT_EQ(openedFileTitle(true, " /t/A.vxa ", "A.vxa"), "VXA Studio Quindle- [ /t/A.vxa ]");
  EXPECT_EQ(openedFileTitle(false, "/t/A.vxa", "a-copy.vxa"), "VXA Studio Quindle - a-copy.vxa");
  EXPECT_EQ(switchedFileTitle(true, "/opt/tui/Main.vxa"), "VXA Studio Quindle - [/opt/tui/Main.vxa]");
  EXPECT_EQ(switchedFileTitle(false, "/opt/tui/Main.vxa"), "VXA Studio Quindle - Main.vxa");
  // Nothing loaded.
  EXPECT_EQ(switchedFileTitle(true, ""), "VXA Studio Quindle - []");
  EXPECT_EQ(switchedFileTitle(false, ""), "VXA Studio Quindle - ");
}

// A name that is no text, or holds a control character, is shown with
// escapes in the tab, both title forms and the window list; its twin spelled
// with U+FFFD reads otherwise.
TEST(DocumentRules, TitlesShowNamesThatAreNoTextEscaped) {
  const QString bad = remoteNameFromBytes("/t/sel\xFF.vxa");
  const QString twin = remoteNameFromBytes("/t/sel\xEF\xBF\xBD.vxa");
  EXPECT_EQ(shownFileName(bad), "sel\\xFF.vxa");
  EXPECT_EQ(shownFileName(twin), QString::fromUtf8("sel\xEF\xBF\xBD.vxa"));
  EXPECT_EQ(shownFileName(remoteNameFromBytes("/t/a\x01.vxa")), "a\\x01.vxa");
  EXPECT_EQ(openedFileTitle(true, bad, shownFileName(bad)), "VXA Studio Quindle- [/t/sel\\xFF.vxa]");
  EXPECT_EQ(openedFileTitle(false, bad, shownFileName(bad)), "VXA Studio Quindle - sel\\xFF.vxa");
  EXPECT_EQ(switchedFileTitle(true, bad), "VXA Studio Quindle - [/t/sel\\xFF.vxa]");
  EXPECT_EQ(switchedFileTitle(false, bad), "VXA Studio Quindle - sel\\xFF.vxa");
}

TEST(DocumentRules, SavablePaths) {
  struct Path {
    const char* path;
    bool ok;
  } paths[] = {{"/opt/x/New.vxa", true}, {"New.vxa", false},        {"/opt/x/", false},      {"/opt/x/..", false},
               {"/opt/\nx.vxa", false},  {"/opt/x\x7F.vxa", false}, {"/opt/x/.", false},     {"", false}};
  for (const Path& p : paths) EXPECT_EQ(isServerFilePath(p.path), p.ok) << p.path;
}
