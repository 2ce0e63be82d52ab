// Tweens: eases, completion, killing and stopping with their object.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/prefab.hpp"
#include "platform/core/time.hpp"
#include "platform/core/tween.hpp"
#include "support/harness.hpp"

using namespace engine;
using testing_support::Harness;

// Advances simulated time through the harness and checks what a tween has done to its target, to
// its callbacks and to the engine's count of running tweens. The ease table calls the curve
// function directly; the other tests share a fixture whose scene holds one object. They start a
// tween, let frames pass, then compare values, so a tween shows its effect only after the harness
// has run.
TEST(Tweens, EaseTable) {
  struct Case {
    Ease ease;
    float t;
    float expected;
    // Rows without a fourth value take the default. For OutBack at 0.5 an overshoot of 5 gives 1 +
    // 0.25 * (6 * -0.5 + 5) = 1.5 instead of about 1.088.
    float overshoot = kDefaultOvershoot;
  };
  const Case cases[] = {
      {Ease::Linear, 0.25f, 0.25f},      {Ease::InSine, 0.5f, 0.2928932f},
      {Ease::OutSine, 0.5f, 0.7071068f}, {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},  {Ease::OutBack, 0.5f, 1.0876975f},
      {Ease::InBack, 0.5f, -0.0876975f}, {Ease::OutBack, 0.5f, 1.5f, 5.0f},
      {Ease::OutBack, 1.0f, 1.0f, 5.0f}, {Ease::InBack, 0.0f, 0.0f},
      {Ease::OutQuad, 2.0f, 1.0f},  // clamped
  };
  for (const Case& c : cases)
    EXPECT_NEAR(EaseValue(c.ease, c.t, c.overshoot), c.expected, 1e-5f)
        << static_cast<int>(c.ease) << " at " << c.t;
}

class TweenFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    h.Build([&](Scene& s) { go = &s.Create("target"); });
  }
  Harness h;
  GameObject* go = nullptr;
};

TEST_F(TweenFixture, MoveReachesItsEndAndCompletesOnce) {
  int completes = 0, updates = 0;
  Tweens::Move(go->transform(), Vec3(10, 0, 0), 1.0f)
      .SetEase(Ease::Linear)
      .OnUpdate([&] { ++updates; })
      .OnComplete([&] { ++completes; });
  // Linear travel to x = 10 in one second puts the object near 5 here; the 0.2 tolerance allows
  // for 0.02 s of travel.
  h.Seconds(0.5);
  EXPECT_NEAR(go->transform().position().x, 5.0f, 0.2f);
  // This runs to 1.5 s in total, past the end, so a second completion would be counted.
  h.Seconds(1.0);
  EXPECT_FLOAT_EQ(go->transform().position().x, 10.0f);
  EXPECT_EQ(completes, 1);
  EXPECT_GT(updates, 10);
}

TEST_F(TweenFixture, KillWithAndWithoutCompleting) {
  int completes = 0;
  Tweens::Scale(go->transform(), 3.0f, 1.0f).OnComplete([&] { ++completes; });
  h.Seconds(0.2);
  EXPECT_EQ(Tweens::Kill(&go->transform()), 1);
  const float held = go->transform().localScale().x;
  h.Seconds(1.0);
  EXPECT_FLOAT_EQ(go->transform().localScale().x, held);
  EXPECT_EQ(completes, 0);

  // Starts from the held scale, and completes is still 0, so the forced completion alone must
  // bring it to 1.
  Tweens::Scale(go->transform(), 3.0f, 1.0f).OnComplete([&] { ++completes; });
  h.Seconds(0.2);
  Tweens::Kill(&go->transform(), true);
  EXPECT_FLOAT_EQ(go->transform().localScale().x, 3.0f);
  EXPECT_EQ(completes, 1);
}

TEST_F(TweenFixture, DestroyedTargetStopsQuietly) {
  int completes = 0;
  Tweens::Move(go->transform(), Vec3(1), 1.0f).OnComplete([&] { ++completes; });
  h.Frame();
  Destroy(*go);
  h.Seconds(2.0);
  EXPECT_EQ(completes, 0);
  // The tween has to be dropped, not merely kept from calling back.
  EXPECT_EQ(h.engine().tweens().count(), 0u);
}

TEST_F(TweenFixture, ScaledByDefaultUnscaledOnRequest) {
  float scaled = 0, unscaled = 0;
  Tweens::Value(0, 1, 1.0f, [&](float v) { scaled = v; });
  Tweens::Value(0, 1, 1.0f, [&](float v) { unscaled = v; }).SetUpdate(true);
  Time::SetTimeScale(0);
  // Passes the one second duration, so the unscaled tween ends on exactly 1.
  h.Seconds(1.2);
  EXPECT_FLOAT_EQ(scaled, 0.0f);
  EXPECT_FLOAT_EQ(unscaled, 1.0f);
}

TEST_F(TweenFixture, PunchAndShakeEndWhereTheyBegan) {
  go->transform().SetLocalPosition(Vec3(2, 0, 0));
  // The peak is tracked on each frame because the end position alone would also suit a punch that
  // never moved.
  float maxOffset = 0;
  Tweens::PunchPosition(go->transform(), Vec3(0.25f, 0, 0), 0.2f, 9, 1.0f);
  for (int i = 0; i < 20; ++i) {
    h.Frame();
    maxOffset = std::max(maxOffset, std::fabs(go->transform().localPosition().x - 2.0f));
  }
  EXPECT_GT(maxOffset, 0.05f);
  EXPECT_LE(maxOffset, 0.25f + 1e-4f);
  EXPECT_EQ(go->transform().localPosition(), Vec3(2, 0, 0));

  Tweens::ShakePosition(go->transform(), 0.2f, Vec3(0.1f, 0, 0.1f), 20, 90, false, true);
  float maxY = 0;
  for (int i = 0; i < 20; ++i) {
    h.Frame();
    maxY = std::max(maxY, std::fabs(go->transform().localPosition().y));
  }
  EXPECT_FLOAT_EQ(maxY, 0.0f) << "a zero strength axis never moves";
  EXPECT_EQ(go->transform().localPosition(), Vec3(2, 0, 0));
}
