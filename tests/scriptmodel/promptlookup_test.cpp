/*
 * Tests for looking up prompts and macros across a ScriptModel's three compiled documents, which
 * are script, phrase server and common phrase server, with LocalServerFiles as the server. SetUp
 * parses fixed XML into each document and writes a prompt.ini beside the Greetings waves, so
 * wording lookups have text to find. Before each call that should show a message, a test registers
 * that message and its answer with seam_. Where a test checks that seam_ recorded no messages, the
 * lookups must stay silent.
 */
#include "scriptmodel/PromptLookup.h"

#include "platform/errorstep.h"
#include "scriptmodel/CompiledXml.h"
#include "scriptmodel/PromptWording.h"
#include "scriptmodel/ScriptModel.h"
#include "support/localserverfiles.h"
#include "support/scriptedinteraction.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vxa {
namespace {

class PromptLookupTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The mirror is emptied first so no copy fetched by an earlier test is reused; the wording
    // test counts fetches from a fresh start.
    QDir(server_.mirrorRoot()).removeRecursively();
    // BOTH is defined here and in the phrase document, so the macro test can show the script
    // winning. TABS mixes tabs, CRLF and markup, all of which strFetchMacro is expected to clean.
    ASSERT_TRUE(bParseCompiledXml(model_.xmlDocScript, QStringLiteral(
        "<Script><Macros><Macro name=\"BOTH\">from script</Macro>"
        "<Macro name=\"TABS\">one\ttwo\t\r\nthree <b>bold</b></Macro></Macros></Script>")));
    // Welcome's wave lies under dir_, so its wording comes from the prompt.ini written below. Lost
    // points at a folder with no prompt.ini, NoWave has no wavefile, and the quote and backslash
    // names exercise escaping.
    ASSERT_TRUE(bParseCompiledXml(model_.xmlDocPhrase, QStringLiteral(
        "<Script><Macros><Macro name=\"BOTH\">from phrase</Macro><Macro name=\"PH\">phrase macro</Macro></Macros>"
        "<Prompts><Prompt name=\"Welcome\" wavefile=\"%1/ENU/PCM/Greetings/G001.wav\"/>"
        "<Prompt name=\"UPPER\" wavefile=\"/p/UPPER.wav\"/>"
        "<Prompt name=\"MixedCase\" wavefile=\"/p/Mixed.wav\"/>"
        "<Prompt name=\"O'Neil &quot;x&quot;\" wavefile=\"/p/quote.wav\"/>"
        "<Prompt name=\"a\\b\" wavefile=\"/p/back.wav\"/>"
        "<Prompt name=\"NoWave\"/>"
        "<Prompt name=\"Lost\" wavefile=\"%1/ENU/PCM/None/L001.wav\"/></Prompts></Script>")
        .arg(dir_.path())));
    // Welcome here must lose to the phrase document's entry, while Yes exists only here.
    ASSERT_TRUE(bParseCompiledXml(model_.xmlDocCommonPhrase, QStringLiteral(
        "<Script><Macros><Macro name=\"COMMON\">common macro</Macro></Macros>"
        "<Prompts><Prompt name=\"Welcome\" wavefile=\"/common/W.wav\"/><Prompt name=\"Yes\" wavefile=\"/common/Y.wav\"/>"
        "</Prompts></Script>")));
    // Sections are named after the wave files' base names, G001 and G002.
    test::writeTextFile(dir_.path() + "/ENU/PCM/Greetings/prompt.ini",
                        "[G001]\r\nText=Welcome to Quarnel\r\n[G002]\r\nText=Goodbye\r\n");
  }
  // With getText false only the wave path is wanted and no wording is read.
  QString fetch(const QString& name, QString* text = nullptr, QString* readable = nullptr, bool getText = false) {
    return strFetchPrompt(model_, server_, name, text, readable, getText);
  }

  // Declared first, so it is built before and destroyed after every other member.
  test::ScopedScriptedInteraction seam_;
  QTemporaryDir dir_;
  test::LocalServerFiles server_;
  ScriptModel model_;
};

TEST_F(PromptLookupTest, PromptsComeFromThePhraseServerFirst) {
  struct Case {
    QString name;
    QString wave;
  } cases[] = {
      {"Welcome", dir_.path() + "/ENU/PCM/Greetings/G001.wav"},  // not the common one
      {"Yes", "/common/Y.wav"},
      {"upper", "/p/UPPER.wav"},     // asked in any case, stored in upper case
      {"MixedCase", "/p/Mixed.wav"},
      {"mixedcase", ""},             // stored in mixed case: exact name only
      {"O'Neil \"x\"", "/p/quote.wav"},
      {"a\\b", ""},                  // a backslash is never looked up
      {"W", ""},                     // one character is never looked up
      {"Nothing", ""},
  };
  // The streamed name identifies which case failed.
  for (const Case& c : cases) EXPECT_EQ(fetch(c.name), c.wave) << c.name.toStdString();
  // Misses, case mismatches and refused names all return an empty path without showing any
  // message.
  EXPECT_TRUE(seam_->messages().isEmpty());
}

TEST_F(PromptLookupTest, OutParametersAndWording) {
  QString text = "kept", readable = "kept";
  // A miss leaves both out parameters as they were, even with getText true.
  EXPECT_EQ(fetch("Nothing", &text, &readable, true), QString());
  EXPECT_EQ(text, "kept");
  EXPECT_EQ(readable, "kept");

  EXPECT_EQ(fetch("upper", &text, &readable, false), "/p/UPPER.wav");
  // readable receives the stored name, UPPER, not the asked "upper", and text is set empty when no
  // wording is requested.
  EXPECT_EQ(readable, "UPPER");
  EXPECT_EQ(text, "");

  fetch("Welcome", &text, &readable, true);
  EXPECT_EQ(text, "Welcome to Quarnel");
  // The prompt list's folder has no list on the server: the error text is
  // the wording.
  fetch("Lost", &text, &readable, true);
  // The expected wording is kNoPromptIniText followed by the prompt.ini path formed from the
  // wave's folder.
  EXPECT_EQ(text, kNoPromptIniText + dir_.path() + "/ENU/PCM/None/prompt.ini");
  EXPECT_TRUE(seam_->messages().isEmpty());

  // A prompt without a wave file is reported; the result stays empty.
  seam_->answerMessage(Answer::OK, errorMessageText(94, "Invalid use of Null", {"strFetchPrompt", "Form", "Form1"}));
  EXPECT_EQ(fetch("NoWave", &text, &readable, false), QString());
  // The stored name is still passed out when there is no wave path.
  EXPECT_EQ(readable, "NoWave");
}

TEST_F(PromptLookupTest, WordingUsesTheMirrorCopyAndStaysInTheMirror) {
  const QString wave = dir_.path() + "/ENU/PCM/Greetings/G002.wav";
  // The first call fetches prompt.ini into the mirror and reads section G002.
  EXPECT_EQ(strFetchPromptWording(server_, wave), "Goodbye");
  // The mirror copy is used as it is from now on.
  test::writeTextFile(dir_.path() + "/ENU/PCM/Greetings/prompt.ini", "[G002]\nText=Changed\n");
  EXPECT_EQ(strFetchPromptWording(server_, wave), "Goodbye");
  // A wave with no section in the list gives an empty string and needs no second fetch.
  EXPECT_EQ(strFetchPromptWording(server_, dir_.path() + "/ENU/PCM/Greetings/G999.wav"), "");
  EXPECT_EQ(server_.fetched, QStringList{dir_.path() + "/ENU/PCM/Greetings/prompt.ini"});

  // For a path that climbs above the root, nothing is fetched and the wording names the prompt.ini
  // path it would have used.
  EXPECT_EQ(strFetchPromptWording(server_, "/../../etc/x.wav"), kNoPromptIniText + "/../../etc/prompt.ini");
  EXPECT_EQ(server_.fetched.size(), 1);
}

TEST_F(PromptLookupTest, MacrosComeFromTheScriptFirst) {
  EXPECT_EQ(strFetchMacro(model_, "BOTH"), "from script");
  // Macro names match in any letter case.
  EXPECT_EQ(strFetchMacro(model_, "both"), "from script");
  EXPECT_EQ(strFetchMacro(model_, "PH"), "phrase macro");
  EXPECT_EQ(strFetchMacro(model_, "common"), "common macro");
  // Worked through: "one\ttwo\t\r\nthree <b>bold</b>" loses its tabs, its CR and its b tags,
  // leaving "onetwo\nthree bold".
  EXPECT_EQ(strFetchMacro(model_, "TABS"), QStringLiteral("onetwo\nthree bold"));
  // As with prompts, a one-character name or a name containing a backslash is never looked up.
  EXPECT_EQ(strFetchMacro(model_, "B"), "");
  EXPECT_EQ(strFetchMacro(model_, "BO\\TH"), "");

  // A model with no parsed documents yields empty results for both kinds of lookup.
  ScriptModel empty;
  EXPECT_EQ(strFetchMacro(empty, "BOTH"), "");
  EXPECT_EQ(strFetchPrompt(empty, server_, "Welcome"), "");
}

}  // namespace
}  // namespace vxa
