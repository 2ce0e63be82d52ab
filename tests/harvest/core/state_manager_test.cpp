// The state machine: caching by type, injection on every entry, nested switches, caller-made
// states and the log line of each switch.
#include "harvest/core/state_manager.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "harvest/core/injection.hpp"
#include "harvest/core/log.hpp"
#include "harvest/core/one_listener.hpp"
#include "platform/core/log.hpp"
#include "support/harness.hpp"

namespace StateTests {

// What the states did, as "A1+" (instance 1 of A initialised), "A1-" (disposed), "=A1" (a
// CHANGE_STATE listener heard of it) and "A1+?" (initialised without having been injected).
std::vector<std::string> journal;
std::vector<std::string> freed;  // ids of state objects destroyed
struct Marker {};

class Recorded;
struct Machine : Game::Core::StateManager<Recorded> {};

class Recorded : public Game::Core::State {
 public:
  explicit Recorded(char name) : id_(std::string(1, name) + std::to_string(++Made(name))) {}
  ~Recorded() override { freed.push_back(id_); }
  const std::string& id() const { return id_; }
  void Initialize() override {
    journal.push_back(id_ + (_marker != nullptr ? "+" : "+?"));
    OnInitialize();
  }
  void Dispose() override {
    journal.push_back(id_ + "-");
    _marker = nullptr;  // so that only a fresh injection sets it again
  }
  static int& Made(char name) {
    static int made[128] = {};
    return made[static_cast<unsigned char>(name)];
  }

 protected:
  virtual void OnInitialize() {}

  Marker* _marker = nullptr;
  Machine* _machine = nullptr;

 private:
  std::string id_;

 public:
  using Injections = Injection::Fields<&Recorded::_marker, &Recorded::_machine>;
};

struct A : Recorded {
  A() : Recorded('A') {}
};
struct B : Recorded {
  B() : Recorded('B') {}
};
// Switches on to B from inside its own entry, and still uses its members afterwards.
struct Forward : Recorded {
  Forward() : Recorded('F') {}
  void OnInitialize() override {
    _machine->SwitchToState<B>();
    journal.push_back(id() + " back");
  }
};
// Ends the whole machine from inside its own entry, as a state that closes the mode does.
struct Quitter : Recorded {
  Quitter() : Recorded('Q') {}
  void OnInitialize() override { _machine->Dispose(); }
};
// Made by the caller; switches on to a new caller-made state from its own handler.
struct Hopper : Recorded {
  explicit Hopper(int hopsLeft) : Recorded('H'), hops(hopsLeft) {}
  void Hop() {
    if (hops > 0) _machine->SwitchToState(std::make_unique<Hopper>(hops - 1));
    journal.push_back(id() + " hopped");
  }
  int hops;
};

}  // namespace StateTests

namespace {

using namespace StateTests;

struct StateFixture : testing::Test {
  StateFixture() {
    journal.clear();
    freed.clear();
    for (char c : std::string("ABFHQ")) Recorded::Made(c) = 0;
    context.Install(injector, machine, marker);
    context.ApplyInstall();
    machine.CHANGE_STATE() += Heard::Of<&StateFixture::OnChange>(this);
    engine::Log::ClearRecent();
  }
  using Heard = Game::Core::Event<Recorded&>::Handler;
  void OnChange(Recorded& state) { journal.push_back("=" + state.id()); }
  std::vector<std::string> ChangeLines() const {
    std::vector<std::string> lines;
    for (const auto& line : engine::Log::Recent()) {
      if (line.rfind("Change state ", 0) == 0) lines.push_back(line);
    }
    return lines;
  }

  Injection::Context context;
  Injection::Injector injector{context};
  Machine machine;
  Marker marker;
};

using Journal = std::vector<std::string>;

TEST_F(StateFixture, ByTypeMakesEachStateOnceAndInjectsItOnEveryEntry) {
  machine.SwitchToState<A>();
  machine.SwitchToState<B>();
  machine.SwitchToState(Game::Core::TypeOf<A>());
  EXPECT_EQ(journal, (Journal{"A1+", "=A1", "A1-", "B1+", "=B1", "B1-", "A1+", "=A1"}));
  EXPECT_EQ(ChangeLines(), (Journal{"Change state StateTests.A", "Change state StateTests.B",
                                    "Change state StateTests.A"}));
}

TEST_F(StateFixture, SwitchingToTheCurrentTypeReentersTheSameObject) {
  machine.SwitchToState<A>();
  journal.clear();
  machine.SwitchToState<A>();
  // The state is injected before the current one (itself) is ended, so what its Dispose()
  // clears stays cleared for this entry.
  EXPECT_EQ(journal, (Journal{"A1-", "A1+?", "=A1"}));
  EXPECT_EQ(ChangeLines().size(), 2u);
}

// Nobody is told of a state that no longer exists: the machine is simply left without one.
TEST_F(StateFixture, DisposingTheMachineInsideInitializeAnnouncesNothing) {
  machine.SwitchToState<A>();
  journal.clear();
  machine.SwitchToState<Quitter>();
  EXPECT_EQ(machine.Current(), nullptr);
  EXPECT_EQ(journal, (Journal{"A1-", "Q1+", "Q1-"}));
}

TEST_F(StateFixture, DisposeEndsTheStateQuietlyAndForgetsTheCache) {
  machine.SwitchToState<A>();
  engine::Log::ClearRecent();
  machine.Dispose();
  EXPECT_EQ(machine.Current(), nullptr);
  EXPECT_EQ(journal, (Journal{"A1+", "=A1", "A1-"}));
  EXPECT_TRUE(ChangeLines().empty());
  machine.Dispose();
  machine.SwitchToState<A>();
  EXPECT_EQ(journal.back(), "=A2");  // a fresh A; the listener stayed subscribed
}

TEST_F(StateFixture, NestedSwitchAnnouncesTheLaterStateTwice) {
  machine.SwitchToState<Forward>();
  EXPECT_EQ(journal, (Journal{"F1+", "F1-", "B1+", "=B1", "F1 back", "=B1"}));
  EXPECT_EQ(ChangeLines(),
            (Journal{"Change state StateTests.Forward", "Change state StateTests.B"}));
  EXPECT_EQ(machine.Current()->id(), "B1");
}

TEST_F(StateFixture, CallerMadeStatesAreNeverCachedNorReused) {
  machine.SwitchToState(std::make_unique<A>());
  machine.SwitchToState(std::make_unique<A>());
  machine.SwitchToState<A>();
  machine.SwitchToState<B>();
  machine.SwitchToState<A>();
  EXPECT_EQ(journal, (Journal{"A1+", "=A1", "A1-", "A2+", "=A2", "A2-", "A3+", "=A3", "A3-", "B1+",
                              "=B1", "B1-", "A3+", "=A3"}));
}

TEST_F(StateFixture, ACallerMadeStateMaySwitchFromItsOwnHandler) {
  Game::Core::OneListener<> tick;
  machine.SwitchToState(std::make_unique<Hopper>(2));
  for (int i = 0; i < 3; ++i) {
    auto* hopper = static_cast<Hopper*>(machine.Current());
    tick.RemoveAll();
    tick.Add(Game::Core::OneListener<>::Handler::Of<&Hopper::Hop>(hopper));
    tick.Invoke();
  }
  EXPECT_EQ(journal, (Journal{"H1+", "=H1", "H1-", "H2+", "=H2", "H1 hopped", "H2-", "H3+", "=H3",
                              "H2 hopped", "H3 hopped"}));
}

TEST_F(StateFixture, LeftStatesAreFreedAtTheFirstSwitchOfALaterFrame) {
  testing_support::Harness harness;
  machine.SwitchToState(std::make_unique<A>());
  machine.SwitchToState<B>();
  machine.SwitchToState<B>();
  EXPECT_TRUE(freed.empty());  // A1 may still be running in this frame
  harness.Frame();
  machine.SwitchToState<B>();
  EXPECT_EQ(freed, (Journal{"A1"}));
  machine.Dispose();
  harness.Frame();
  machine.SwitchToState<A>();
  EXPECT_EQ(freed, (Journal{"A1", "B1"}));
}

TEST_F(StateFixture, ProgrammingErrorsFailLoudly) {
  EXPECT_THROW(machine.SwitchToState(Game::Core::TypeOf<Marker>()), std::logic_error);
  Machine uninjected;
  EXPECT_THROW(uninjected.SwitchToState<A>(), std::logic_error);
  EXPECT_THROW(machine.SwitchToState(std::unique_ptr<A>()), std::invalid_argument);
  EXPECT_EQ(machine.Current(), nullptr);
}

}  // namespace
