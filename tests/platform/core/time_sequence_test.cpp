// Time, fixed steps, sequences and delayed calls.
#include <gtest/gtest.h>

#include "platform/core/prefab.hpp"
#include "platform/core/time.hpp"
#include "support/harness.hpp"

using namespace engine;
using testing_support::Harness;

namespace {

class Stepper : public Behaviour {
 public:
  int fixedSteps = 0;
  void FixedUpdate() override { ++fixedSteps; }
};

class Runner : public Behaviour {
 public:
  std::vector<std::string> marks;
  bool flag = false;
  void Ping() { marks.push_back("ping"); }

  // Calling this creates the sequence without running its body; "begin" is marked when
  // StartSequence runs it up to the first wait.
  Sequence GameWait() {
    marks.push_back("begin");
    co_await Wait(1.0f);
    marks.push_back("after 1s");
  }
  Sequence RealWait() {
    co_await WaitRealtime(0.5f);
    marks.push_back("after real 0.5s");
  }
  Sequence Inner() {
    co_await NextFrame();
    marks.push_back("inner");
  }
  // Awaiting another sequence runs it to its end before this one goes on. The later waits then
  // cover a condition and the end of a frame.
  Sequence Outer() {
    co_await Inner();
    marks.push_back("outer");
    // The condition reads flag through this, so the runner has to live as long as the wait does.
    co_await WaitUntil([this] { return flag; });
    marks.push_back("flag");
    co_await EndOfFrame();
    marks.push_back("end of frame");
  }
  // Has no end of its own, so it shows whether stopping from outside works: one tick per frame
  // while it runs.
  Sequence Forever() {
    for (;;) {
      co_await NextFrame();
      marks.push_back("tick");
    }
  }
};

// Runs one frame so that Start is behind the runner before a test begins. The reference points
// into the harness's scene and is valid just as long as that object lives.
Runner& MakeRunner(Harness& h) {
  Runner* r = nullptr;
  h.Build([&](Scene& s) { r = &s.Create("runner").AddComponent<Runner>(); });
  h.Frame();
  return *r;
}

int Count(const std::vector<std::string>& v, const std::string& s) {
  return static_cast<int>(std::count(v.begin(), v.end(), s));
}

}  // namespace

TEST(Time, FixedStepsFollowScaledTimeWithABoundedCatchUp) {
  Harness h;
  Stepper* s = nullptr;
  h.Build([&](Scene& sc) { s = &sc.Create("s").AddComponent<Stepper>(); });
  struct Case {
    double frame;
    float scale;
    int steps;
  };
  // A 0.05 s frame is 2 steps with 0.01 left over, which the next frame completes.
  const Case cases[] = {{0.05, 1, 2}, {0.05, 1, 3}, {0.02, 0, 0}, {0.3, 1, 8}, {0.02, 1, 1}};
  // The rows share the leftover time. The second has 0.01 + 0.05 = 0.06 s, so 3 steps, and scale 0
  // adds nothing. 0.3 s would be 15 steps but is cut to 8; the missing ones are not made up, since
  // the next 0.02 s gives 1.
  for (const Case& c : cases) {
    Time::SetTimeScale(c.scale);
    s->fixedSteps = 0;
    h.Frame(c.frame);
    EXPECT_EQ(s->fixedSteps, c.steps) << c.frame << " s at scale " << c.scale;
  }
}

TEST(Time, ScaleZeroStopsGameTimeButNotRealTime) {
  Harness h;
  Runner& r = MakeRunner(h);
  r.StartSequence(r.GameWait());
  r.StartSequence(r.RealWait());
  // Both sequences have already started. With no game time passing, Wait cannot finish, while
  // WaitRealtime ends after 0.5 s.
  Time::SetTimeScale(0);
  const float before = Time::time();
  h.Seconds(2.0);
  EXPECT_FLOAT_EQ(Time::time(), before);
  EXPECT_GT(Time::unscaledTime(), 1.9f);
  EXPECT_EQ(r.marks, (std::vector<std::string>{"begin", "after real 0.5s"}));
  Time::SetTimeScale(1);
  // Slightly more than the 1 s wait, so the result does not hang on which frame lands exactly on
  // the second.
  h.Seconds(1.05);
  EXPECT_EQ(Count(r.marks, "after 1s"), 1);
}

TEST(Time, ClockGivesTicksAndLocalTime) {
  Harness h;
  h.Build([](Scene&) {});
  // 5 ms below the largest 32-bit value, so the 10 ms frame carries the counter past it and into
  // the negatives.
  h.clock().SetTickCount(std::numeric_limits<int32_t>::max() - 5);
  h.Frame(0.010);
  EXPECT_LT(Time::TickCount(), 0) << "the millisecond counter wraps like the device's";
  h.SetNow(*DateTime::FromParts(2024, 3, 5, 14, 7, 9));
  EXPECT_EQ(Time::Now().ToString(), "2024/03/05 14:07:09");
  // The local time moves on with the frames from the moment it was set, and counts this long frame
  // in full.
  h.Frame(2.0);
  EXPECT_EQ(Time::Now().ToString(), "2024/03/05 14:07:11");
}

TEST(Sequences, WaitsResumeInOrder) {
  Harness h;
  Runner& r = MakeRunner(h);
  // Starting runs Outer into Inner as far as its NextFrame, so nothing is marked yet.
  r.StartSequence(r.Outer());
  EXPECT_TRUE(r.marks.empty());
  // One frame finishes Inner and, without waiting for another, goes on through Outer to the
  // WaitUntil.
  h.Frame();
  EXPECT_EQ(r.marks, (std::vector<std::string>{"inner", "outer"}));
  h.Frames(3);
  EXPECT_EQ(r.marks.size(), 2u);
  // The condition is met and the end of the frame reached in the same frame, so both marks arrive
  // together.
  r.flag = true;
  h.Frame();
  EXPECT_EQ(r.marks, (std::vector<std::string>{"inner", "outer", "flag", "end of frame"}));
}

TEST(Sequences, DeactivationStopsThemAndDisablingDoesNot) {
  Harness h;
  Runner& r = MakeRunner(h);
  r.StartSequence(r.Forever());
  h.Frames(2);
  EXPECT_EQ(Count(r.marks, "tick"), 2);

  r.SetEnabled(false);
  h.Frames(2);
  EXPECT_EQ(Count(r.marks, "tick"), 4) << "a disabled behaviour keeps its sequences";

  r.gameObject().SetActive(false);
  h.Frames(2);
  // Activating the object again does not revive its sequences, so the count stays at 4.
  r.gameObject().SetActive(true);
  h.Frames(2);
  EXPECT_EQ(Count(r.marks, "tick"), 4) << "deactivation stops them for good";

  r.StartSequence(r.Forever());
  h.Frame();
  // One more tick came from the new sequence, making 5; after this call it adds none.
  r.StopAllSequences();
  h.Frames(2);
  EXPECT_EQ(Count(r.marks, "tick"), 5);

  r.StartSequence(r.Forever());
  // The object is freed at the end of the first frame, so the second would resume a sequence whose
  // runner is gone if it had not been stopped.
  Destroy(r.gameObject());
  h.Frames(2);  // must not touch the freed behaviour
}

TEST(Sequences, StartingOnAnInactiveObjectIsRefused) {
  Harness h;
  Runner& r = MakeRunner(h);
  r.gameObject().SetActive(false);
  // StartSequence gives a false result and the body does not run at all: not even "begin" is
  // marked.
  EXPECT_FALSE(r.StartSequence(r.GameWait()));
  EXPECT_TRUE(r.marks.empty());
}

TEST(Sequences, InvokeCallsLaterAndCancelStopsIt) {
  Harness h;
  Runner& r = MakeRunner(h);
  r.Invoke(&Runner::Ping, 0.5f);
  EXPECT_TRUE(r.IsInvoking());
  h.Seconds(0.4);
  EXPECT_TRUE(r.marks.empty());
  // 0.4 + 0.15 = 0.55 s, just past the delay of 0.5 s. The call happens once and then no longer
  // counts as pending.
  h.Seconds(0.15);
  EXPECT_EQ(r.marks, std::vector<std::string>{"ping"});
  EXPECT_FALSE(r.IsInvoking());
  r.Invoke(&Runner::Ping, 0.5f);
  // Cancelled before its time, so a full second later the single earlier ping is still the only
  // one.
  r.CancelInvoke();
  h.Seconds(1.0);
  EXPECT_EQ(r.marks.size(), 1u);
}
