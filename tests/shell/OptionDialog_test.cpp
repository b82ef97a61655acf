// The option dialogs' shared parts: room made for wrapped captions, and the
// check-box numbers as stored.
#include "platform/errorstep.h"
#include "shell/OptionDialog.h"

#include <QCheckBox>
#include <gtest/gtest.h>

using namespace vxa;

TEST(OptionDialogLayout, AGrownCaptionPushesDownOnlyWhatLiesBelowIt) {
  // Each rectangle reads as left, top, width, height: three controls stacked in one column, then a
  // narrower one at the right below them.
  const QList<TwipsRect> design = {{60, 180, 7875, 495}, {60, 780, 7875, 615}, {60, 1500, 7875, 585},
                                   {7110, 2940, 915, 495}};
  struct Case {
    const char* what;
    QList<double> needed;
    QList<TwipsRect> placed;
  };
  // A control grows by its need minus its height and never shrinks; in "second grows", 780 - 615 =
  // 165 moves the third from 1500 to 1665 and the fourth from 2940 to 3105, and in "first and
  // third grow", 105 + 115 = 220 puts the fourth at 3160.
  const QList<Case> cases = {
      {"all fit", {495, 615, 300, 495}, design},
      {"second grows",
       {495, 780, 585, 495},
       {{60, 180, 7875, 495}, {60, 780, 7875, 780}, {60, 1665, 7875, 585}, {7110, 3105, 915, 495}}},
      {"first and third grow",
       {600, 615, 700, 495},
       {{60, 180, 7875, 600}, {60, 885, 7875, 615}, {60, 1605, 7875, 700}, {7110, 3160, 915, 495}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(makeRoomForText(design, c.needed), c.placed);
  }
  // Side by side, a grown control moves nothing that starts beside it.
  const QList<TwipsRect> row = {{0, 0, 100, 100}, {200, 50, 100, 100}, {0, 200, 100, 100}};
  // The first grows by 60; the second starts at top 50, above the first's old bottom of 100, and
  // stays, while the third, below it, moves from 200 to 260.
  EXPECT_EQ(makeRoomForText(row, {160, 100, 100}),
            (QList<TwipsRect>{{0, 0, 100, 160}, {200, 50, 100, 100}, {0, 260, 100, 100}}));
}

TEST(OptionCheckBox, StoredNumbersAndTheirRefusals) {
  QCheckBox* box = optionCheckBox(nullptr, "chkTest", "Test");
  for (int value : {0, 1, 2, 0}) {
    setCheckBoxValue(box, value);
    EXPECT_EQ(checkBoxValue(box), value);
  }
  box->setChecked(true);
  // Numbers within the 16-bit range but outside 0 to 2 raise error 380; numbers outside that range
  // raise error 6 in the next loop.
  for (int bad : {3, -1, 32767, -32768}) {
    try {
      setCheckBoxValue(box, bad);
      ADD_FAILURE() << bad << " was taken";
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.number(), 380) << bad;
    }
  }
  for (int overflow : {32768, -32769, 2147483647}) {
    try {
      setCheckBoxValue(box, overflow);
      ADD_FAILURE() << overflow << " was taken";
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.number(), 6) << overflow;
    }
  }
  EXPECT_EQ(checkBoxValue(box), 1) << "a refused number leaves the box as it was";
  delete box;
}
