// The four starter templates appear only in a new installation.
#include "shell/DefaultTemplates.h"
#include "shell/Module1.h"
#include "shell/RegistryAPI.h"

#include <gtest/gtest.h>

using namespace vxa;

namespace {

// The Templates subkey under the product settings key, where each template is stored as a string
// value named after the template.
const QString kKey = kProductSettingsKey + "\\Templates";

class DefaultTemplatesTest : public testing::Test {
protected:
  // Wiping the whole SOFTWARE tree makes every test start as a new installation; the product
  // settings key is recreated but its Templates subkey is not, so CreateDefaultTemplates finds no
  // subkey.
  void SetUp() override {
    if (bRegKeyExists(HKEY_LOCAL_MACHINE, "SOFTWARE")) DeleteRegKeyTree(HKEY_LOCAL_MACHINE, "SOFTWARE");
    CreateRegKey(HKEY_LOCAL_MACHINE, kProductSettingsKey);
  }
  // Skips the empty name (the key's default value) and keeps the order EnumRegValues gives, which
  // the first test's list comparison depends on.
  QStringList storedNames() {
    QStringList names;
    for (const auto& [name, data] : EnumRegValues(HKEY_LOCAL_MACHINE, kKey))
      if (!name.isEmpty()) names << name;
    return names;
  }
};

}  // namespace

TEST_F(DefaultTemplatesTest, FirstStartWritesTheFourTemplates) {
  CreateDefaultTemplates();
  EXPECT_EQ(storedNames(), QStringList({"JavaState", "PlayPhrase State", "Case Statement", "PlayPhrase Phrase"}));

  struct Case { const char* name; int lines; const char* lastLine; int lineNo; const char* line; } cases[] = {
      {"JavaState", 8, "}", 5, ""},
      {"PlayPhrase State", 13, "}", 6, "    InActiveKeys = \"3456789ABCD\""},
      {"Case Statement", 12, "    }", 8, "Default:"},
      {"PlayPhrase Phrase", 3, "<end>", 1, "    AddPrompt( \"MyPrompt\" );"},
  };
  for (const Case& c : cases) {
    QString text = GetRegValue(HKEY_LOCAL_MACHINE, kKey, c.name, 1, QString()).toString();
    // A trailing CRLF would make split below return an extra empty element, so the line count
    // would come out one too high.
    EXPECT_FALSE(text.endsWith("\r\n")) << c.name;
    QStringList lines = text.split("\r\n");
    // ASSERT rather than EXPECT, so lines[c.lineNo] below never reads past the end of a too-short
    // list.
    ASSERT_EQ(lines.size(), c.lines) << c.name;
    EXPECT_EQ(lines.last(), c.lastLine) << c.name;
    EXPECT_EQ(lines[c.lineNo], c.line) << c.name;
    EXPECT_FALSE(text.contains('\t')) << c.name;
  }
}

// The three steps build on each other's registry state, so they must run in this order.
TEST_F(DefaultTemplatesTest, AnExistingSubkeyIsLeftAlone) {
  // The user deleted every template: the empty subkey stays empty.
  CreateRegKey(HKEY_LOCAL_MACHINE, kKey);
  CreateDefaultTemplates();
  // An existing subkey, even an empty one, counts as the user's own choice, so no default is
  // written into it.
  EXPECT_TRUE(storedNames().isEmpty());

  // A changed template is not overwritten.
  SetRegValue(HKEY_LOCAL_MACHINE, kKey, "JavaState", 1, "mine");
  CreateDefaultTemplates();
  // Only the user's value is there: the three missing defaults are not added beside it.
  EXPECT_EQ(storedNames(), QStringList{"JavaState"});
  EXPECT_EQ(GetRegValue(HKEY_LOCAL_MACHINE, kKey, "JavaState", 1, QString()).toString(), "mine");

  // The subkey itself deleted: the defaults come back.
  DeleteRegKeyTree(HKEY_LOCAL_MACHINE, kKey);
  // Only the subkey's absence brings the defaults back; the product settings key itself was never
  // removed.
  CreateDefaultTemplates();
  EXPECT_EQ(storedNames().size(), 4);
}
