// The one reading of a box that takes a whole number: the whole text as a
// number, or a refusal that says why.
#include "platform/wholenumber.h"
#include "support/numberinputs.h"

#include <gtest/gtest.h>

#include <limits>

using namespace vxa;

// Each range meets every input: a single value (0..0), one straddling zero, and the full qint64
// span, so both extremes are exercised.
TEST(WholeNumber, TheWholeTextIsTheNumberOrItIsRefused) {
  struct Range {
    qint64 least, most;
  } ranges[] = {{1, 65535}, {0, 0}, {-5, 5}, {1, std::numeric_limits<int>::max()},
                {std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()}};
  for (const Range& range : ranges) {
    for (const test::NumberInput& input : test::numberInputs()) {
      SCOPED_TRACE(input.text.toStdString() + " in " + std::to_string(range.least) + ".." + std::to_string(range.most));
      const WholeNumber read = readWholeNumber(input.text, range.least, range.most);
      switch (input.kind) {
        case test::NumberInput::Blank:
          EXPECT_EQ(read.reading, NumberReading::Empty);
          break;
        case test::NumberInput::NotANumber:
          EXPECT_EQ(read.reading, NumberReading::NotANumber);
          break;
        // PastAnyRange text must read as OutOfRange even in the full qint64 span, never as
        // NotANumber.
        case test::NumberInput::PastAnyRange:
          EXPECT_EQ(read.reading, NumberReading::OutOfRange);
          break;
        case test::NumberInput::Number:
          // Where takenIn accepts the number for this range, the whole reading must match, value
          // included; otherwise, as with 0 in 1..65535, it is OutOfRange.
          if (input.takenIn(range.least, range.most))
            EXPECT_EQ(read, (WholeNumber{NumberReading::Number, input.number}));
          else
            EXPECT_EQ(read.reading, NumberReading::OutOfRange);
          break;
      }
    }
  }
  // qint64's least value, whose magnitude is one past the largest qint64, must read back exactly
  // rather than overflow.
  EXPECT_EQ(readWholeNumber("-9223372036854775808", std::numeric_limits<qint64>::min(), 0).value,
            std::numeric_limits<qint64>::min());
}
