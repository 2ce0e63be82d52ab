// The tick timer on a virtual device clock: scaled and unscaled time, and which events fire.
#include "harvest/core/timer.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/clock.hpp"
#include "support/harness.hpp"

namespace {

using Game::Core::Timer;
using Handler = Game::Core::Event<>::Handler;

// Each handler adds its own letter, so the string records the order of the events as well as their
// number.
struct Recorder {
  std::string events;
  void Tick() { events += "T"; }
  void PostTick() { events += "P"; }
  void FixedTick() { events += "F"; }
  void OneSecond() { events += "S"; }
};

// A timer reading a virtual clock, with a recorder on all four events.
struct TimerHarness {
  // The start count is set before the timer is made, because the timer measures from its reading
  // at construction: two 0.25 s frames after 1'000'100 give an unscaled time of 0.5.
  explicit TimerHarness(int32_t startTick) {
    clock.SetTickCount(startTick);
    timer =
        std::make_unique<Timer>(Timer::TickSource::Of<&engine::VirtualClock::TickCount>(&clock));
    timer->TICK() += Handler::Of<&Recorder::Tick>(&recorder);
    timer->POST_TICK() += Handler::Of<&Recorder::PostTick>(&recorder);
    timer->FIXED_TICK() += Handler::Of<&Recorder::FixedTick>(&recorder);
    timer->ONE_SECOND_TICK() += Handler::Of<&Recorder::OneSecond>(&recorder);
  }
  void Frame(double seconds) {
    clock.Advance(seconds);
    timer->Update();
  }
  // Declared before the timer so that it is destroyed after it: the timer's tick source points at
  // this object.
  engine::VirtualClock clock;
  std::unique_ptr<Timer> timer;
  Recorder recorder;
};

struct FrameCase {
  const char* name;
  int32_t startTick;
  float scale;  // written to TimeScale before the frames
  std::vector<double> frames;
  // Expected after the last frame. Both times are totals, while deltaTime is the final frame's
  // scaled step: two 0.25 s frames at scale 2 give 1.0, 0.5 and 0.5.
  float storedScale, time, deltaTime, unscaledTime;
  // S follows the T of a frame that passes a whole clock second. From 1000.7 s, frames of 0.2 s
  // reach 1000.9, 1001.1 and 1001.3, so the second one alone adds an S: TTST.
  std::string events;
};

TEST(Timer, FramesTable) {
  const std::vector<FrameCase> cases = {
      {"scale 1 keeps game time with the clock",
       1'000'100,
       1,
       {0.25, 0.25},
       1,
       0.5f,
       0.25f,
       0.5f,
       "TT"},
      {"scale 2 doubles game time", 1'000'100, 2, {0.25, 0.25}, 2, 1.0f, 0.5f, 0.5f, "TT"},
      {"a negative scale stores 0 and stops game time",
       1'000'100,
       -2,
       {0.25, 0.25, 0.25},
       0,
       0,
       0,
       0.75f,
       "TTT"},
      {"one-second tick after the tick, at the first clock second",
       1'000'700,
       1,
       {0.2, 0.2, 0.2},
       1,
       0.6f,
       0.2f,
       0.6f,
       "TTST"},
      {"a 3.5 second frame fires the one-second tick once",
       1'000'100,
       1,
       {3.5},
       1,
       3.5f,
       3.5f,
       3.5f,
       "TS"},
      {"the scale does not hold the one-second tick back",
       1'000'900,
       0,
       {0.2},
       0,
       0,
       0,
       0.2f,
       "TS"},
  };
  // Seconds near 1000 in single precision are good to about 0.1 ms.
  constexpr float kTolerance = 2e-4f;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TimerHarness h(c.startTick);
    h.timer->TimeScale(c.scale);
    EXPECT_EQ(h.timer->TimeScale(), c.storedScale);
    for (double f : c.frames) h.Frame(f);
    EXPECT_NEAR(h.timer->Time(), c.time, kTolerance);
    EXPECT_NEAR(h.timer->DeltaTime(), c.deltaTime, kTolerance);
    EXPECT_NEAR(h.timer->UnscaladeTime(), c.unscaledTime, kTolerance);
    EXPECT_EQ(h.recorder.events, c.events);
  }
}

TEST(Timer, ReadsTheClockInSinglePrecision) {
  // Near 2^31 ms a float holds the count only to 128 ms, so a short frame can read as none
  // and the next as a whole step.
  TimerHarness h(2'000'000'000);
  h.Frame(0.05);
  EXPECT_EQ(h.timer->DeltaTime(), 0.0f);
  // The clock is now 100 ms on. Floats near 2000000 s lie 0.125 s apart, so 2000000.1 reads as
  // 2000000.125 and both frames' time arrives here at once.
  h.Frame(0.05);
  EXPECT_EQ(h.timer->DeltaTime(), 0.125f);
  // A step of zero still fires the tick.
  EXPECT_EQ(h.recorder.events, "TT");
}

TEST(Timer, AfterFrameAndPhysicsStepInvokeOnlyTheirEvents) {
  TimerHarness h(1'000'000);
  h.timer->LateUpdate();
  h.timer->FixedUpdate();
  h.timer->FixedUpdate();
  EXPECT_EQ(h.recorder.events, "PFF");
  EXPECT_EQ(h.timer->Time(), 0.0f);
  // Removal matches by method and object, so a handler built anew takes off the subscribed one.
  h.timer->FIXED_TICK() -= Handler::Of<&Recorder::FixedTick>(&h.recorder);
  h.timer->FixedUpdate();
  EXPECT_EQ(h.recorder.events, "PFF");
}

}  // namespace

namespace {

TEST(Timer, ByDefaultReadsTheEnginesTickCounter) {
  testing_support::Harness harness;
  // Set before the timer is made, so that the 5000 s already on the clock do not count as elapsed.
  harness.clock().SetTickCount(5'000'000);
  Game::Core::Timer timer;
  harness.Frame(0.5);
  timer.Update();
  EXPECT_NEAR(timer.UnscaladeTime(), 0.5f, 1e-3f);
}

}  // namespace
