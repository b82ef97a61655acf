// Quoting of text that goes into a command typed into the server's shell.
#include "platform/errorstep.h"
#include "remote/ShellQuote.h"

#include <QProcess>
#include <gtest/gtest.h>

using namespace vxa;

TEST(ShellQuote, WrapsInSingleQuotesAndEscapesQuotes) {
  struct Case { QString piece; QString quoted; } cases[] = {
      {"", "''"},
      {"/opt/quarnel/sombreline/share/tui/", "'/opt/quarnel/sombreline/share/tui/'"},
      {"a b", "'a b'"},
      {"it's", "'it'\\''s'"},
      {"''", "''\\'''\\'''"},
      {"$(rm -rf /); `x` \"q\" \\ *", "'$(rm -rf /); `x` \"q\" \\ *'"},
      {QString::fromUtf8("Grüße"), QString::fromUtf8("'Grüße'")},
  };
  for (const auto& c : cases) EXPECT_EQ(shellQuote(c.piece), c.quoted) << c.piece.toStdString();
}

// The quoted form must come back from a real POSIX shell as the one argument.
TEST(ShellQuote, PosixShellReadsThePieceBackUnchanged) {
  const QString pieces[] = {"plain", "two words", "it's", "a'b'c", "$(echo x); y && z | w", "`id`", "\\n*?[]{}~#!",
                            "", " lead and trail "};
  for (const QString& piece : pieces) {
    QProcess sh;
    sh.start("/bin/sh", {"-c", "printf %s " + shellQuote(piece) + "; printf '|%s' \"$#\"", "sh"});
    ASSERT_TRUE(sh.waitForFinished());
    EXPECT_EQ(QString::fromUtf8(sh.readAllStandardOutput()), piece + "|0") << piece.toStdString();
  }
}

TEST(ShellQuote, RefusesControlCharacters) {
  const QString refused[] = {"a\nb", "a\rb", "tab\there", QString("nul") + QChar(0), QString("del") + QChar(0x7F),
                             QString("esc") + QChar(0x1B) + "[A", QString(QChar(0x03))};
  for (const QString& piece : refused) {
    EXPECT_TRUE(containsControlCharacter(piece));
    try {
      shellQuote(piece);
      ADD_FAILURE() << "accepted a control character";
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.number(), kErrUnsafeShellText);
      EXPECT_FALSE(containsControlCharacter(error.description())) << "the message shows the byte itself";
    }
  }
  for (const QString& fine : {QString(" ~!@#$%^&*()_+"), QString(QChar(0x80)), QString(QChar(0xA0))})
    EXPECT_FALSE(containsControlCharacter(fine));
}

TEST(ShellQuote, RefusalTextShowsControlCharactersAsCaretLetters) {
  EXPECT_EQ(controlCharacterRefusalText(QString("a\tb") + QChar(0x7F)),
            "The text \"a^Ib^?\" contains a control character (such as a tab or a line break) and cannot be used in "
            "a command on the server. Nothing was sent.");
}
