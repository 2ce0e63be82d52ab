// Listener lists: call order, the hole scheme, and handlers that change the list they are
// called from.
#include "harvest/core/one_listener.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>
#include <string>

#include "harvest/core/allocation_counter.hpp"

namespace {

using Game::Core::Delegate;
using Game::Core::OneListener;

// Declared ahead because an action takes the harness and the harness stores actions.
struct Harness;
using Action = std::function<void(Harness&)>;

// Four named handlers. Each records its call; on its first call it also runs its action.
struct Harness {
  struct Probe {
    Harness* harness = nullptr;
    char name = '?';
    Action action;
    bool acted = false;
    void Call() {
      harness->calls.push_back(name);
      if (action && !acted) {
        // Marked before the action runs, so an action that leads back to this handler does not
        // start itself again.
        acted = true;
        action(*harness);
      }
    }
  };

  Harness() {
    // The probes live in a map, whose elements do not move, so the receiver addresses held by
    // handlers stay valid.
    for (char c : std::string("ABCD")) probes[c] = Probe{this, c, {}, false};
  }
  // Builds a new handler on each call. Remove still works, since handlers compare by function and
  // receiver. Use the letters A to D only: the map would create another probe with no harness
  // behind it.
  OneListener<>::Handler H(char c) { return OneListener<>::Handler::Of<&Probe::Call>(&probes[c]); }
  void Add(char c) { list.Add(H(c)); }
  void Remove(char c) { list.Remove(H(c)); }
  std::string Invoke() {
    // Cleared before the call, so after an exception `calls` still shows who was reached.
    calls.clear();
    list.Invoke();
    return calls;
  }
  // The slots in order, '_' for a hole.
  std::string Slots() const {
    std::string s;
    for (const auto& handler : list) {
      char name = '_';
      for (const auto& [c, probe] : probes) {
        // The cast is needed because H is not const; it changes nothing, as the letter comes from
        // the map itself. A live handler that belongs to no probe is also shown as '_'.
        if (handler && handler == const_cast<Harness*>(this)->H(c)) name = c;
      }
      s.push_back(name);
    }
    return s;
  }

  OneListener<> list;
  std::map<char, Probe> probes;
  std::string calls;
};

// One row gives the setup, the slots before and after the first invocation, and the handlers
// called by the first and the second.
struct ReentryCase {
  const char* name;
  std::string subscribe;    // Add in this order; a repeated letter is a re-add
  std::string unsubscribe;  // then Remove in this order
  std::map<char, Action> onFirstCall;
  std::string slotsBefore, first, slotsAfter, second;
};

TEST(OneListener, SubscriptionAndReentryTable) {
  // Removal leaves a hole, and an invocation that calls handlers closes it. "ABCA" turns the first
  // slot into a hole and appends A, giving "_BCA", then "BCA" after one call. The end is fixed
  // when an invocation starts. If A re-adds B in "AB", slot 1 becomes a hole and B lands in slot
  // 2, past that end, so the first round calls A alone and the second calls both.
  const std::vector<ReentryCase> cases = {
      {"subscribed twice, removed once", "AA", "A", {}, "_", "", "_", ""},
      {"re-adding moves to the end", "ABCA", "", {}, "_BCA", "BCA", "BCA", "BCA"},
      {"re-adding the only handler changes nothing", "AA", "", {}, "A", "A", "A", "A"},
      {"removed before it is reached is skipped",
       "ABC",
       "",
       {{'A', [](Harness& h) { h.Remove('B'); }}},
       "ABC",
       "AC",
       "AC",
       "AC"},
      {"added during invocation waits for the next",
       "AB",
       "",
       {{'A', [](Harness& h) { h.Add('D'); }}},
       "AB",
       "AB",
       "ABD",
       "ABD"},
      {"re-added before it is reached moves past the end",
       "AB",
       "",
       {{'A', [](Harness& h) { h.Add('B'); }}},
       "AB",
       "A",
       "AB",
       "AB"},
      {"a handler removing itself",
       "AB",
       "",
       {{'A', [](Harness& h) { h.Remove('A'); }}},
       "AB",
       "AB",
       "B",
       "B"},
      {"RemoveAll ends the invocation",
       "ABC",
       "",
       {{'A', [](Harness& h) { h.list.RemoveAll(); }}},
       "ABC",
       "A",
       "",
       ""},
      {"all removed: invoking keeps the holes", "AB", "AB", {}, "__", "", "__", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h;
    for (const auto& [name, action] : c.onFirstCall) h.probes[name].action = action;
    for (char s : c.subscribe) h.Add(s);
    for (char u : c.unsubscribe) h.Remove(u);
    // Count must leave out the holes: "_BCA" has 4 slots and 1 hole, so 3 are live.
    const auto live = [](const std::string& slots) {
      return static_cast<int32_t>(slots.size() - std::count(slots.begin(), slots.end(), '_'));
    };
    EXPECT_EQ(h.Slots(), c.slotsBefore);
    EXPECT_EQ(h.list.Count(), live(c.slotsBefore));
    EXPECT_EQ(h.Invoke(), c.first);
    EXPECT_EQ(h.Slots(), c.slotsAfter);
    EXPECT_EQ(h.list.Count(), live(c.slotsAfter));
    EXPECT_EQ(h.Invoke(), c.second);
  }
}

TEST(OneListener, AddAfterHolesAppendsBehindThem) {
  Harness h;
  h.Add('A');
  h.Add('B');
  h.Remove('A');
  h.Remove('B');
  // No handler is live, so this invocation leaves both holes in place. C then goes behind them,
  // and the next invocation closes them.
  h.Invoke();
  h.Add('C');
  EXPECT_EQ(h.Slots(), "__C");
  EXPECT_EQ(h.Invoke(), "C");
  EXPECT_EQ(h.Slots(), "C");
}

TEST(OneListener, FailureInAHandlerStopsTheInvocationAndKeepsHoles) {
  Harness h;
  bool fail = true;
  // Reads `fail` by reference, so the same subscribed handler throws in the first invocation and
  // passes in the second.
  auto thrower = [&fail] {
    if (fail) throw std::runtime_error("handler failed");
  };
  h.Add('A');
  h.list.Add(OneListener<>::Handler::Of(thrower));
  h.Add('B');
  h.Remove('A');
  EXPECT_THROW(h.list.Invoke(), std::runtime_error);
  // Empty because A was removed beforehand and B stands behind the handler that threw.
  EXPECT_EQ(h.calls, "");
  // The first '_' is A's hole, and the second is the live lambda. The exception came before the
  // hole could be closed.
  EXPECT_EQ(h.Slots(), "__B");
  fail = false;
  EXPECT_EQ(h.Invoke(), "B");
  EXPECT_EQ(h.Slots(), "_B");  // the lambda slot has no probe name but is live
  EXPECT_EQ(h.list.Count(), 2);
}

// A receiver whose handler is subscribed from one place and removed from another.
struct Counter {
  int sum = 0;
  void Add(int a, int b) { sum += a + b; }
  // Has the same signature as Add but another result, so the sums reveal which handlers ran.
  void Twice(int a, int b) { sum += 2 * (a + b); }
};

TEST(OneListener, HandlersAreEqualWhenFunctionAndReceiverMatch) {
  Counter x, y;
  using H = OneListener<int, int>::Handler;
  EXPECT_EQ(H::Of<&Counter::Add>(&x), H::Of<&Counter::Add>(&x));
  // The same function on another object is a different handler, so removing one receiver leaves
  // the others subscribed.
  EXPECT_NE(H::Of<&Counter::Add>(&x), H::Of<&Counter::Add>(&y));
  EXPECT_NE(H::Of<&Counter::Add>(&x), H::Of<&Counter::Twice>(&x));

  OneListener<int, int> list;
  list.Add(H::Of<&Counter::Add>(&x));
  list.Add(H::Of<&Counter::Twice>(&x));
  list.Add(H::Of<&Counter::Add>(&y));
  list.Invoke(1, 2);
  // x is subscribed with both functions: Add gives 1 + 2 = 3 and Twice gives 2 * 3 = 6, together
  // 9. y has Add alone and gets 3.
  EXPECT_EQ(x.sum, 9);
  EXPECT_EQ(y.sum, 3);
  list.Remove(H::Of<&Counter::Twice>(&x));
  EXPECT_FALSE(list.Contains(H::Of<&Counter::Twice>(&x)));
  EXPECT_TRUE(list.Contains(H::Of<&Counter::Add>(&y)));
  list.Invoke(1, 2);
  // Only Add is left for x, so 9 grows by 3.
  EXPECT_EQ(x.sum, 12);
}

TEST(OneListener, InvocationAllocatesNothing) {
  Counter receivers[8];
  OneListener<int, int> list;
  for (auto& r : receivers) list.Add(OneListener<int, int>::Handler::Of<&Counter::Add>(&r));
  // Holes from an earlier removal are closed in place, not by building a new list.
  list.Remove(OneListener<int, int>::Handler::Of<&Counter::Add>(&receivers[3]));
  // Created after the subscriptions and the removal, so what those allocate is left out and the
  // two invocations are measured alone.
  furrow_test::AllocationCounter counter;
  // This call meets the hole at slot 3 and closes it; the next one runs over a list without holes.
  // Both must allocate nothing.
  list.Invoke(1, 1);
  list.Invoke(2, 2);
  EXPECT_EQ(counter.Count(), 0u);
  // Receiver 0 gets 1 + 1 and then 2 + 2, which makes 6. Receiver 3 was removed beforehand and
  // stays at 0.
  EXPECT_EQ(receivers[0].sum, 6);
  EXPECT_EQ(receivers[3].sum, 0);
}

}  // namespace
