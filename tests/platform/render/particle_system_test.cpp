// Particles simulate headless: bursts, rates, cycles, stopping, limits, gravity and the
// quality level's density.
#include <gtest/gtest.h>

#include "platform/app/application.hpp"
#include "platform/render/particle_system.hpp"
#include "support/harness.hpp"

namespace {

using engine::ParticleSystem;

// Steps particle systems through harness frames, 60 to the simulated second, and compares particle
// counts, playing state and one particle's motion with values worked out by hand. A test usually
// gets its system from Make, drives it with Play, Stop or Emit, advances frames and reads the
// result. The quality level is global and scales emission, so the fixture raises it to the highest
// before each test and restores the defaults afterwards.
class ParticleTest : public ::testing::Test {
 protected:
  ParticleTest() { engine::QualitySettings::SetQualityLevel(HighestLevel()); }
  ~ParticleTest() override { engine::Application::ResetToDefaults(); }

  static int HighestLevel() { return engine::QualitySettings::count() - 1; }

  // A system that does not start by itself, so each test says when it plays.
  ParticleSystem& Make(const std::function<void(ParticleSystem&)>& setup = {}) {
    ParticleSystem* ps = nullptr;
    h_.Build([&](engine::Scene& s) {
      auto& go = s.Create("Fx");
      ps = &go.AddComponent<ParticleSystem>();
      ps->playOnAwake = false;
      ps->randomness = 0;
      // Runs after the two defaults above, so a test can override them; an empty std::function
      // would throw if called.
      if (setup) setup(*ps);
    });
    return *ps;
  }

  testing_support::Harness h_;
};

TEST_F(ParticleTest, BurstOnPlayThenRateOverTime) {
  auto& ps = Make([](ParticleSystem& p) {
    p.burstCount = 12;
    p.rateOverTime = 30;
    p.startLifetime = 5;
    p.duration = 10;
  });
  EXPECT_FALSE(ps.isPlaying());
  EXPECT_EQ(ps.particleCount(), 0);
  ps.Play();
  EXPECT_TRUE(ps.isPlaying());
  EXPECT_EQ(ps.particleCount(), 12);
  h_.Frames(60);  // one second at 30 per second
  EXPECT_NEAR(ps.particleCount(), 12 + 30, 1);
  // Play while playing does not burst again.
  ps.Play();
  EXPECT_NEAR(ps.particleCount(), 42, 1);
}

TEST_F(ParticleTest, LoopingBurstsEveryCycleAndParticlesDieOfAge) {
  auto& ps = Make([](ParticleSystem& p) {
    p.burstCount = 5;
    p.rateOverTime = 0;
    p.duration = 0.5f;
    p.startLifetime = 0.75f;
  });
  ps.Play();
  h_.Frames(31);  // 0.52 s: the second cycle has burst, the first burst is still alive
  EXPECT_EQ(ps.particleCount(), 10);
  // 49 frames in all: the first burst has passed its 0.75 s lifetime, the second is about 0.32 s
  // old, and the third is not due until 1.0 s.
  h_.Frames(18);  // 0.82 s: the first burst is gone
  EXPECT_EQ(ps.particleCount(), 5);
}

TEST_F(ParticleTest, OneShotStopsEmittingAndStopsPlayingWhenEmpty) {
  auto& ps = Make([](ParticleSystem& p) {
    p.looping = false;
    p.burstCount = 8;
    p.rateOverTime = 20;
    p.duration = 0.5f;
    p.startLifetime = 1;
  });
  ps.Play();
  h_.Frames(36);  // 0.6 s: the cycle is over
  EXPECT_FALSE(ps.isEmitting());
  EXPECT_TRUE(ps.isPlaying());
  EXPECT_NEAR(ps.particleCount(), 8 + 10, 1);
  // 1.6 s in all: the last particle is born by 0.5 s and lives 1 s, so none is left after 1.5 s.
  h_.Frames(60);
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_FALSE(ps.isPlaying());
}

TEST_F(ParticleTest, StopKeepsOrClearsAndEmitWorksStopped) {
  auto& ps = Make([](ParticleSystem& p) {
    p.burstCount = 6;
    p.rateOverTime = 100;
    p.startLifetime = 2;
  });
  ps.Play();
  // No frame runs between Play and Stop, so only the burst of 6 exists; the rate would add about
  // 50 over the next 30 frames if emission went on.
  ps.Stop();
  EXPECT_FALSE(ps.isPlaying());
  h_.Frames(30);
  EXPECT_EQ(ps.particleCount(), 6);  // no more emitted, the living ones go on
  ps.Stop(true);
  EXPECT_EQ(ps.particleCount(), 0);
  ps.Emit(4);
  EXPECT_EQ(ps.particleCount(), 4);
  EXPECT_FALSE(ps.isPlaying());
}

TEST_F(ParticleTest, MaxParticlesCapsEveryWayOfEmitting) {
  auto& ps = Make([](ParticleSystem& p) {
    p.maxParticles = 20;
    p.burstCount = 15;
    p.rateOverTime = 600;
    p.startLifetime = 10;
  });
  ps.Play();
  ps.Emit(50);
  EXPECT_EQ(ps.particleCount(), 20);
  // The rate asks for 300 more here, and the 10 s lifetime frees no places.
  h_.Frames(30);
  EXPECT_EQ(ps.particleCount(), 20);
}

TEST_F(ParticleTest, GravityBendsTheFlightAndInactiveSystemsPause) {
  auto& ps = Make([](ParticleSystem& p) {
    p.gravityModifier = 1;
    p.startSpeed = 4;
    p.shapeAngle = 0;
    p.startLifetime = 5;
    p.rateOverTime = 0;
  });
  // Aim straight up: +Z turned to +Y.
  ps.transform().SetEulerAngles({-90, 0, 0});
  ps.Emit(1);
  h_.Frames(30);  // 0.5 s: up 4*0.5 - 9.81*0.125 = 0.77 m
  // A copy, so its age can still be compared after the later frames.
  const auto p = ps.particles().front();
  EXPECT_NEAR(p.position.y, 4 * 0.5f - 9.81f * 0.125f, 0.08f);
  EXPECT_NEAR(p.velocity.y, 4 - 9.81f * 0.5f, 0.05f);
  EXPECT_NEAR(p.position.x, 0, 1e-4f);
  ps.gameObject().SetActive(false);
  h_.Frames(30);
  EXPECT_FLOAT_EQ(ps.particles().front().age, p.age);
}

TEST_F(ParticleTest, LowQualityThinsOutWhatTheSystemEmitsItself) {
  engine::QualitySettings::SetQualityLevel(0);
  const float density = engine::QualitySettings::current().particleDensity;
  // At full density the counts below would not show any thinning.
  ASSERT_LT(density, 1.0f);
  auto& ps = Make([](ParticleSystem& p) {
    p.burstCount = 40;
    p.rateOverTime = 60;
    p.startLifetime = 10;
    p.duration = 10;
  });
  ps.Play();
  EXPECT_EQ(ps.particleCount(), static_cast<int>(std::lround(40 * density)));
  h_.Frames(60);
  EXPECT_NEAR(ps.particleCount(), std::lround(40 * density) + 60 * density, 1.5);
  ps.Clear();
  // An explicit Emit is not scaled by density: 10 asked for, 10 made.
  ps.Emit(10);
  EXPECT_EQ(ps.particleCount(), 10);
}

TEST_F(ParticleTest, PlayOnAwakeStartsWithTheScene) {
  // Built without Make, which turns playOnAwake off; the burst is expected before any frame is
  // stepped.
  ParticleSystem* ps = nullptr;
  h_.Build([&](engine::Scene& s) {
    ps = &s.Create("Fx").AddComponent<ParticleSystem>();
    ps->burstCount = 3;
  });
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_EQ(ps->particleCount(), 3);
}

}  // namespace
