/*
 * Checks conversion between twips and pixels at 15 twips per pixel, and runStep: a thrown
 * RuntimeError is reported through a message and makes it return false, a completed step returns
 * true, and ProcessEnded passes through. errorMessageText puts the given prefix before the error
 * number.
 */
#include "platform/errorstep.h"
#include "platform/forms.h"
#include "support/scriptedinteraction.h"

#include <gtest/gtest.h>

using namespace vxa;

TEST(Twips, ConvertsAtFifteenPerPixel) {
  // 7095 / 15 = 473, and 22 twips still gives 1 pixel.
  struct Case { double twips; int pixels; } cases[] = {{0, 0}, {15, 1}, {7095, 473}, {22, 1}, {-15, -1}};
  for (auto c : cases) EXPECT_EQ(twipsToPixels(c.twips), c.pixels) << c.twips;
  EXPECT_EQ(pixelsToTwips(473), 7095);
}

TEST(ErrorStep, ReportsAndGoesOn) {
  test::ScopedScriptedInteraction seam;
  ProcedureName where{"Main", "Module", "Module1"};
  int ran = 0;
  seam->answerMessage(Answer::OK, QStringLiteral("Error 53 (File not found) in procedure Main of Module Module1"));
  EXPECT_FALSE(runStep(where, [&] { throw RuntimeError(53, "File not found"); }));
  EXPECT_TRUE(runStep(where, [&] { ++ran; }));
  EXPECT_EQ(ran, 1);
  ProcedureName exitProc{"myFinalExit", "Module", "Module1", "(error):"};
  EXPECT_EQ(errorMessageText(7, "Out of memory", exitProc),
            "(error):7 (Out of memory) in procedure myFinalExit of Module Module1");
}

TEST(ErrorStep, ProcessEndPassesThrough) {
  EXPECT_THROW(runStep({"Main", "Module", "Module1"}, [] { endProcess(0); }), ProcessEnded);
}
