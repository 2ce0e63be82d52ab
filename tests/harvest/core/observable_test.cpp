// Observable models: the changed flag, synchronous notification, observers that change the
// list while they are notified, and the observer-count hook.
#include "harvest/core/observable.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Notes the new number of observers each time the hook reports a change. Adding three observers
// gives 1, 2, 3.
struct Model : Core::Observable {
  std::vector<int> counts;
  void OnObserversChanged(int32_t count) override { counts.push_back(count); }
};

// Records its letter on each call and can run one action on the model from inside the
// notification. The cast to Model holds because the tests attach it to Models only.
struct Watcher : Core::IObserver {
  Watcher(char name, std::string& calls) : name(name), calls(&calls) {}
  void OnObjectChanged(Core::IObservable& observable) override {
    calls->push_back(name);
    // The flag must already be set while observers run, and with SetChangedAndCommit it may be
    // cleared only after them.
    EXPECT_TRUE(static_cast<Model&>(observable).IsChanged());
    // The action is taken out of the member before it runs, so it happens once and a nested or
    // later notification finds none.
    if (action) std::exchange(action, nullptr)(static_cast<Model&>(observable));
  }
  char name;
  std::string* calls;
  std::function<void(Model&)> action;
};

TEST(Observable, ChangedFlagWithoutObservers) {
  Model model;
  // Setting the flag needs no observers, and it stays set until Commit.
  model.SetChanged();
  EXPECT_TRUE(model.IsChanged());
  model.Commit();
  EXPECT_FALSE(model.IsChanged());
  std::string calls;
  Watcher a('A', calls);
  model.AddObserver(a);
  model.SetChangedAndCommit();
  EXPECT_EQ(calls, "A");
  EXPECT_FALSE(model.IsChanged());
}

struct NotifyCase {
  const char* name;
  // Runs after the three adds. It either changes the list at once or gives a watcher an action for
  // the first notification.
  std::function<void(Model&, Watcher&, Watcher&, Watcher&)> arrange;  // A, B, C observe
  std::string first, second;
  std::vector<int> counts;  // OnObserversChanged after the three adds, in order
};

TEST(Observable, ObserversChangingTheListTable) {
  const std::vector<NotifyCase> cases = {
      {"an observer removing itself",
       [](Model&, Watcher& a, Watcher&, Watcher&) {
         // A leaves the list during its own call, yet B and C must still be reached, so the first
         // round is "ABC" and the second "BC".
         a.action = [&a](Model& m) { m.RemoveObserver(a); };
       },
       "ABC",
       "BC",
       {2}},
      {"removing a later observer skips it",
       [](Model&, Watcher& a, Watcher& b, Watcher&) {
         // B is removed before its turn and must not be called in the round already under way.
         a.action = [&b](Model& m) { m.RemoveObserver(b); };
       },
       "AC",
       "AC",
       {2}},
      {"re-adding an observer moves it to the end without a count change",
       [](Model& m, Watcher& a, Watcher&, Watcher&) { m.AddObserver(a); },
       "BCA",
       "BCA",
       {}},
      {"clear during notification ends it",
       [](Model&, Watcher& a, Watcher&, Watcher&) { a.action = [](Model& m) { m.Clear(); }; },
       "A",
       "",
       {0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string calls;
    Model model;
    Watcher a('A', calls), b('B', calls), cw('C', calls);
    model.AddObserver(a);
    model.AddObserver(b);
    model.AddObserver(cw);
    EXPECT_EQ(model.counts, (std::vector<int>{1, 2, 3}));
    // Drops the 1, 2, 3 from the adds, so the expected counts hold only what the case itself
    // causes.
    model.counts.clear();
    c.arrange(model, a, b, cw);
    model.SetChanged();
    EXPECT_EQ(calls, c.first);
    calls.clear();
    // The flag is still set from the first round, since nothing committed it. SetChanged must
    // notify again all the same.
    model.SetChanged();
    EXPECT_EQ(calls, c.second);
    EXPECT_EQ(model.counts, c.counts);
  }
}

TEST(Observable, CopyHasNoObserversAndItsOwnLifeline) {
  std::string calls;
  Watcher a('A', calls);
  Model model;
  model.AddObserver(a);
  auto lifeline = model.Lifeline();
  {
    // The copy starts with no observers, so its change leaves `calls` empty. Its end at the
    // closing brace must not expire the lifeline of the original.
    Model copy = model;
    copy.SetChanged();
    EXPECT_EQ(calls, "");
    EXPECT_FALSE(copy.Lifeline().expired());
  }
  EXPECT_FALSE(lifeline.expired());
}

}  // namespace
