// The animator stand-in: triggers play bound clips, every trigger is recorded.
#include <gtest/gtest.h>

#include "platform/core/animator.hpp"
#include "support/harness.hpp"

using namespace engine;
using testing_support::Harness;

TEST(Animator, TriggersPlayTheirClipAndAreRecorded) {
  Harness h;
  Animator* anim = nullptr;
  h.Build([&](Scene& s) {
    anim = &s.Create("tile").AddComponent<Animator>();
    AnimationClip grow;
    grow.name = "grow";
    // Two keys half a second apart: y rises from 0 to 1 while the scale grows from 0 to 1.
    grow.keys = {{0, Vec3(0), Vec3(0), Vec3(0)}, {0.5f, Vec3(0, 1, 0), Vec3(0), Vec3(1)}};
    anim->AddClip(grow);
    anim->BindTrigger("animate", "grow");
  });
  // A trigger with no clip bound starts nothing but is still recorded.
  anim->SetTrigger("unbound");
  EXPECT_FALSE(anim->isPlaying());
  anim->SetTrigger("animate");
  EXPECT_TRUE(anim->isPlaying());
  // The first key applies inside SetTrigger, before a frame has run.
  EXPECT_EQ(anim->transform().localScale(), Vec3(0));
  // Halfway through the clip y is about 0.5; the tolerance leaves room for where the frames fall.
  h.Seconds(0.25);
  EXPECT_NEAR(anim->transform().localPosition().y, 0.5f, 0.05f);
  h.Seconds(0.5);
  EXPECT_FALSE(anim->isPlaying());
  EXPECT_EQ(anim->transform().localScale(), Vec3(1)) << "the last key holds";
  EXPECT_EQ(anim->firedTriggers(), (std::vector<std::string>{"unbound", "animate"}));

  anim->SetEnabled(false);
  anim->SetTrigger("animate");
  EXPECT_FALSE(anim->isPlaying()) << "a disabled animator records but does not play";
  EXPECT_EQ(anim->firedTriggers().size(), 3u);
}
