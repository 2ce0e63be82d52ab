// The frame loop at its edges: slow frames, dropped fixed steps, destroys in mid-frame and
// scene loads that overtake each other.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/prefab.hpp"
#include "platform/core/time.hpp"
#include "support/harness.hpp"

using namespace engine;
using testing_support::Harness;

namespace {

// Reads the clocks inside a physics step, as a level's timers do.
class FixedClockReader : public Behaviour {
 public:
  float lastFixedTime = 0;
  void FixedUpdate() override { lastFixedTime = Time::time(); }
};

class RealWaiter : public Behaviour {
 public:
  bool done = false;
  Sequence Run(float seconds) {
    co_await WaitRealtime(seconds);
    done = true;
  }
};

struct FrameCase {
  const char* name;
  std::vector<double> frames;  // real seconds of each frame
};

void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.name; }

class FrameTime : public testing::TestWithParam<FrameCase> {};

// However the frames come, time read in a physics step stays within one step of frame time,
// game time never leaps more than the cap per frame, and unscaled time is the real clock's.
TEST_P(FrameTime, ClocksStayInStep) {
  Harness h;
  FixedClockReader* reader = nullptr;
  h.Build([&](Scene& s) { reader = &s.Create("reader").AddComponent<FixedClockReader>(); });
  double real = 0;
  double game = 0;
  for (double f : GetParam().frames) {
    h.Frame(f);
    real += f;
    game += std::min(f, static_cast<double>(Engine::kMaximumDeltaTime));
    if (f >= Engine::kFixedDeltaTime) {
      EXPECT_NEAR(reader->lastFixedTime, Time::time(), Engine::kFixedDeltaTime + 1e-4)
          << "after a frame of " << f << " s";
    }
  }
  EXPECT_NEAR(Time::time(), game, 1e-3);
  EXPECT_NEAR(Time::unscaledTime(), real, 1e-3);
  EXPECT_NEAR(Time::realtimeSinceStartup(), real, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FrameTime,
    testing::Values(FrameCase{"Smooth", std::vector<double>(120, 1.0 / 60.0)},
                    // Fifteen steps wanted, eight allowed: seven dropped every frame.
                    FrameCase{"TenSlowFrames", std::vector<double>(10, 0.3)},
                    // Past the cap: game time counts a third of a second, the clock all of it.
                    FrameCase{"Stalls", {1.0 / 60.0, 2.0, 1.0 / 60.0, 5.0, 0.25, 1.0 / 60.0}}),
    [](const auto& info) { return info.param.name; });

TEST(FrameTime, RealTimeWaitsFollowTheRealClockThroughAStall) {
  Harness h;
  RealWaiter* waiter = nullptr;
  h.Build([&](Scene& s) { waiter = &s.Create("waiter").AddComponent<RealWaiter>(); });
  h.Frame();
  waiter->StartSequence(waiter->Run(1.5f));
  h.Frame(2.0);  // one stalled frame covers the whole wait
  h.Frame();
  EXPECT_TRUE(waiter->done);
  EXPECT_LT(Time::time(), 1.0f);
}

TEST(Destroy, MarksTheObjectAtOnceAndFreesItAtTheEndOfTheFrame) {
  Harness h;
  GameObject* parent = nullptr;
  GameObject* child = nullptr;
  Behaviour* part = nullptr;
  GameObject* other = nullptr;
  h.Build([&](Scene& s) {
    parent = &s.Create("parent");
    child = &s.Create("child", &parent->transform());
    other = &s.Create("other");
    part = &other->AddComponent<RealWaiter>();
  });
  h.Frame();
  Ref<GameObject> parentRef(parent);
  Destroy(*parent);
  Destroy(*part);
  EXPECT_TRUE(parent->isDestroying());
  EXPECT_TRUE(child->isDestroying());
  EXPECT_TRUE(part->isDestroying());
  EXPECT_FALSE(other->isDestroying());
  EXPECT_TRUE(parentRef);  // still there until the frame ends
  h.Frame();
  EXPECT_FALSE(parentRef);
  EXPECT_EQ(other->GetComponent<RealWaiter>(), nullptr);
}

TEST(Scenes, ASecondAsyncLoadCancelsTheFirstVisibly) {
  Harness h;
  h.engine().SetBuildTable({
      [](Scene& s) { s.Create("zero"); },
      [](Scene& s) { s.Create("one"); },
      [](Scene& s) { s.Create("two"); },
  });
  h.engine().LoadSceneNow(0);
  auto first = SceneManager::LoadSceneAsync(1);
  h.Frame();
  auto second = SceneManager::LoadSceneAsync(2);
  EXPECT_TRUE(first->isDone);
  EXPECT_TRUE(first->cancelled);
  EXPECT_LT(first->progress, 1.0f);
  ASSERT_TRUE(h.FramesUntil([&] { return second->isDone; }, 10));
  EXPECT_FALSE(second->cancelled);
  EXPECT_EQ(SceneManager::activeSceneIndex(), 2);
  EXPECT_EQ(FindObject("one"), nullptr);
  EXPECT_NE(FindObject("two"), nullptr);
}

}  // namespace
