#include "fakehost.h"
#include "phrasetester/NumberText.h"
#include "platform/errorstep.h"
#include "support/scriptedinteraction.h"

#include <gtest/gtest.h>

using namespace vxa;
using namespace vxa::phrasetester;
using vxa::test::FakeHost;

namespace {

TEST(NumberText, OneFormatForTestAndParse) {
  struct Case {
    const char* text;
    bool plain;
    double leading;
  } cases[] = {
      {"42", true, 42},        {" -2.5 ", true, -2.5}, {"1e3", true, 1000}, {"2,5", false, 2},
      {"12abc", false, 12},    {"", false, 0},         {"abc", false, 0},   {"1 2", false, 12},
      {".5", true, 0.5},       {"+7", true, 7},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isPlainNumber(c.text), c.plain) << c.text;
    EXPECT_DOUBLE_EQ(leadingNumber(c.text), c.leading) << c.text;
  }
  EXPECT_EQ(numberText(2.5), "2.5");
  EXPECT_EQ(numberText(-3), "-3");
  EXPECT_EQ(roundHalfEven(2.5), 2);
  EXPECT_EQ(roundHalfEven(3.5), 4);
  EXPECT_EQ(scriptStringLiteral("a\"b\\c\r\nd"), "\"a\\\"b\\\\c\\r\\nd\"");
}

TEST(NumberText, DatesCountFromNineteenSeventyAndKeepTheirSign) {
  EXPECT_EQ(localMilliseconds(QDateTime(QDate(1970, 1, 1), QTime(0, 0, 1))), 1000);
  EXPECT_EQ(localMilliseconds(QDateTime(QDate(1969, 12, 31), QTime(23, 59, 59))), -1000);
}

TEST(PropertyBag, LookupsMatchAnyCaseAndTheFirstRowAnswers) {
  FakeHost host;
  PropertyBag& bag = host.bag();
  EXPECT_FALSE(bag.bPropExists("x"));
  EXPECT_EQ(bag.lGetPropLong("x"), 0);
  EXPECT_FALSE(bag.bGetPropBool("x"));
  EXPECT_EQ(bag.strGetPropString("x"), "");
  EXPECT_FALSE(bag.varGetPropObject("x").isValid());

  bag.AddProp("  NAME ", "first", " STRING ");
  bag.AddProp("Name", "second", "LONG");  // replaces the value, keeps name and type
  int row = 0;
  ASSERT_TRUE(bag.bPropExists("name", &row));
  EXPECT_EQ(row, 1);
  EXPECT_EQ(host.grid_.rows(), 2);
  EXPECT_EQ(host.grid_.text(1, kPropCol), "NAME");
  EXPECT_EQ(bag.strGetPropType("NAME"), "STRING");
  EXPECT_EQ(bag.strGetPropString("name"), "second");
  EXPECT_FALSE(bag.bPropExists(" NAME "));  // lookups do not trim
}

TEST(PropertyBag, BooleanRowsStoreOneOrZero) {
  struct Case {
    QVariant value;
    const char* type;
    const char* stored;
  } cases[] = {
      {QString("FaLsE"), "BOOLEAN", "0"}, {QString(" 0 "), "BOOLEAN", "0"}, {QString(""), "BOOLEAN", "1"},
      {QString("yes"), "boolean", "1"},   {false, "BOOLEAN", "0"},           {true, "BOOLEAN", "1"},
  };
  int n = 0;
  FakeHost host;
  for (const Case& c : cases) {
    const QString name = QString("b%1").arg(n++);
    host.bag().AddProp(name, c.value, c.type);
    EXPECT_EQ(host.bag().strGetPropString(name), c.stored) << name.toStdString();
    EXPECT_EQ(host.bag().strGetPropType(name), c.type);
  }
  // Replacing a boolean keeps the text as given; a word that is no number
  // is a conversion error for the caller.
  host.bag().AddProp("b0", "yes", "BOOLEAN");
  EXPECT_EQ(host.bag().strGetPropString("b0"), "yes");
  EXPECT_THROW(host.bag().bGetPropBool("b0"), RuntimeError);
  // Values the script object stores read back as the same value.
  host.bag().AddProp("n", 2.5, "LONG");
  host.bag().AddProp("n", -1e21, "LONG");
  EXPECT_DOUBLE_EQ(host.bag().lGetPropLong("n"), -1e21);
}

TEST(PropertyBag, RemoveTakesTheFirstMatchAndDumpListsRows) {
  FakeHost host;
  host.bag().AddProp("A", "1", "LONG");
  host.bag().AddProp("B", "x", "STRING");
  host.bag().RemoveProp("a");
  EXPECT_FALSE(host.bag().bPropExists("A"));
  host.bag().DumpPropsToOutput();
  ASSERT_EQ(host.lines.size(), 1);
  EXPECT_EQ(host.lines[0].text, "B [STRING]\tx");
}

// A name is bounded as a value is: one over the bound is refused with
// error 380 and no row is made; one at the bound is stored.
TEST(PropertyBag, ANameLongerThanTheBoundIsRefused) {
  test::ScopedScriptedInteraction seam;
  FakeHost host;
  const QString atBound(kLongestPropName, u'n'), overBound(kLongestPropName + 1, u'n');
  seam->answerMessageThat(Answer::OK, testing::AllOf(testing::StartsWith("Error 380 ("),
                                                     testing::HasSubstr(propNameTooLongText(overBound).toStdString())));
  host.bag().AddProp(overBound, "v", "STRING");
  EXPECT_TRUE(seam->allAnswersUsed());
  EXPECT_EQ(host.bag().grid().rows(), 1);
  EXPECT_EQ(propNameTooLongText(overBound),
            "The name beginning \"" + QString(40, u'n') +
                "\" is longer than the 1000 characters a property's name holds; it was not stored");
  host.bag().AddProp(atBound, "v", "STRING");
  EXPECT_EQ(host.bag().strGetPropString(atBound), "v");
}

TEST(PropertyBag, DoubleClickEditsByType) {
  test::ScopedScriptedInteraction seam;
  FakeHost host;
  PropertyBag& bag = host.bag();
  bag.AddProp("S", "old", "STRING");
  bag.AddProp("L", "5", "NUMBER");
  bag.AddProp("B", "0", "BOOLEAN");
  bag.AddProp("D", "0", "DATE");
  bag.AddProp("T", "x", "Text");
  auto askDate = [](const QString&) { return QDateTime(QDate(1970, 1, 1), QTime(0, 0, 1)); };

  seam->answerInput(std::nullopt);  // cancel empties a string
  bag.editRow(1, askDate);
  EXPECT_EQ(bag.strGetPropString("S"), "");
  seam->answerInput(std::nullopt);  // cancel keeps a number and says why
  seam->answerMessage(Answer::OK, "Invalid input for GetPropLong");
  bag.editRow(2, askDate);
  EXPECT_EQ(bag.strGetPropString("L"), "5");
  seam->answerInput(QString(" 7 "));
  bag.editRow(2, askDate);
  EXPECT_EQ(bag.strGetPropString("L"), " 7 ");
  seam->answerMessage(Answer::Yes, "B: Yes=TRUE, No=False");
  bag.editRow(3, askDate);
  EXPECT_EQ(bag.strGetPropString("B"), "1");
  bag.editRow(4, askDate);
  EXPECT_EQ(bag.strGetPropString("D"), " 1000");
  seam->answerMessage(Answer::OK, "Invalid type");
  bag.editRow(5, askDate);
  bag.editRow(0, askDate);  // the header row does nothing
  EXPECT_EQ(seam->messages(), QStringList({"S: ", "L: L", "Invalid input for GetPropLong", "L: L",
                                          "B: Yes=TRUE, No=False", "Invalid type"}));
  EXPECT_TRUE(seam->allAnswersUsed());
}

}  // namespace

// A Long typed for a property is a plain number, as the scripts read one,
// that fits in a Long once rounded: one that does not is refused before it
// is stored, as a text that is no number is.
TEST(PropertyBag, ALongTypedIsANumberThatFitsOrIsRefused) {
  struct Case {
    QString text;
    bool taken;
  } cases[] = {
      {"7", true},           {" 7 ", true},           {"1e3", true},         {"22.9", true},
      {"-0", true},          {"65536", true},         {"2147483647", true},  {"2147483647.4", true},
      {"-2147483648.5", true}, {"2147483647.5", false}, {"2147483648", false}, {"99999999999", false},
      {"4294967318", false}, {"0x10", false},         {"2^63", false},       {"", false},
      {"  ", false},         {QString::fromUtf8("\xef\xbc\x92\xef\xbc\x92"), false},
  };
  test::ScopedScriptedInteraction seam;
  FakeHost host;
  PropertyBag& bag = host.bag();
  bag.AddProp("L", "5", "LONG");
  auto askDate = [](const QString&) { return QDateTime(); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    EXPECT_EQ(isLongAnswer(c.text), c.taken);
    bag.grid().setText(1, kValueCol, "5");
    seam->clear();
    seam->answerInput(c.text);
    if (!c.taken) seam->answerMessage(Answer::OK, "Invalid input for GetPropLong");
    bag.editRow(1, askDate);
    EXPECT_EQ(bag.strGetPropString("L"), c.taken ? c.text : "5");
    EXPECT_TRUE(seam->allAnswersUsed());
  }
}
