// The scene's size under a frame budget: down while frames run late, up again after a long
// run on time, never below its floor, and not swinging back to a size it just gave up.
#include "platform/render/dynamic_resolution.hpp"

#include <gtest/gtest.h>

namespace {

using engine::DynamicResolution;
constexpr double kBudget = 1.0 / 60.0;

void Feed(DynamicResolution& d, int frames, double seconds) {
  for (int i = 0; i < frames; ++i) d.AddFrame(seconds, kBudget);
}

TEST(DynamicResolution, LateFramesShrinkTheSceneToItsFloorAndTimelyOnesGrowItBack) {
  DynamicResolution d;
  Feed(d, 600, kBudget);
  EXPECT_FLOAT_EQ(d.factor(), 1.0f) << "frames on time keep the full size";
  Feed(d, 60, kBudget * 2);
  const float afterASecond = d.factor();
  EXPECT_LT(afterASecond, 1.0f);
  Feed(d, 2000, kBudget * 2);
  EXPECT_FLOAT_EQ(d.factor(), DynamicResolution::kMin) << "never below the floor";
  Feed(d, 60 * 60, kBudget * 0.5);
  EXPECT_FLOAT_EQ(d.factor(), 1.0f) << "a minute on time brings the full size back";
}

TEST(DynamicResolution, HitchesAndNonsenseSayNothingAboutDrawing) {
  DynamicResolution d;
  for (int i = 0; i < 200; ++i) {
    d.AddFrame(i % 10 == 0 ? 1.0 : kBudget, kBudget);  // a level loading now and then
    d.AddFrame(-1, kBudget);
    d.AddFrame(kBudget, 0);
  }
  EXPECT_FLOAT_EQ(d.factor(), 1.0f);
}

TEST(DynamicResolution, ASizeMissedRightAfterGrowingBackBecomesTheCeiling) {
  DynamicResolution d;
  Feed(d, 200, kBudget * 2);
  const float low = d.factor();
  ASSERT_LT(low, 1.0f);
  // On time at the small size, so it grows; too slow at the grown size, so it shrinks again.
  Feed(d, DynamicResolution::kRaiseAfter + DynamicResolution::kSettle + 5, kBudget * 0.5);
  ASSERT_GT(d.factor(), low);
  Feed(d, 40, kBudget * 2);
  ASSERT_LE(d.factor(), low + 1e-4f);
  const float capped = d.factor();
  Feed(d, 1000, kBudget * 0.5);
  EXPECT_LE(d.factor(), capped + 1e-4f) << "held below the size it just missed at";
}

}  // namespace
