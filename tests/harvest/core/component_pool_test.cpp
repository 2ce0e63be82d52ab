// The component pool: the advance stock, growth, reuse of released instances at the asked
// sibling position, and refreshing a list of views in place.
#include "harvest/core/component_pool_factory.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/harness.hpp"

namespace {

using Game::UI::Pool::ComponentPoolFactory;

// The component that the template's builder adds to each instance, and so the one these tests ask
// the pool for.
struct Popup : engine::Component {};
struct NotOnTemplate : engine::Component {};

// Builds a scene with a content parent, an optional storage parent and a pool that makes popups
// under them. Tests call Build first, because the pointers are null until then.
struct PoolFixture : testing::Test {
  // Passing false leaves storage null, and the pool then has only the content to keep its resting
  // instances under.
  void Build(bool withStorage, int32_t count) {
    harness.Build([&](engine::Scene& scene) {
      content = &scene.Create("content").transform();
      storage = withStorage ? &scene.Create("storage").transform() : nullptr;
      auto& host = scene.Create("pool");
      pool = &host.AddComponent<ComponentPoolFactory>();
      pool->Configure(engine::Prefab{"popup",
                                     [this](engine::GameObject& root) {
                                       // The number grows with every instance built, so names show
                                       // the order of making and `made` tells a new instance from
                                       // a reused one.
                                       root.SetName("popup" + std::to_string(++made));
                                       root.AddComponent<Popup>();
                                     }},
                      count, content, storage);
    });
  }
  // The names of `parent`'s children in order, inactive ones in brackets.
  static std::string Children(const engine::Transform& parent) {
    std::string s;
    for (const engine::Transform* child : parent.children()) {
      const auto& go = child->gameObject();
      // Brackets follow the object's own active flag, so "popup1 [popup2] " means that the first
      // is in use and the second is at rest.
      s += go.activeSelf() ? go.name() : "[" + go.name() + "]";
      s += " ";
    }
    return s;
  }

  testing_support::Harness harness;
  engine::Transform* content = nullptr;
  engine::Transform* storage = nullptr;
  ComponentPoolFactory* pool = nullptr;
  int made = 0;
};

TEST_F(PoolFixture, AdvanceStockWaitsInactiveAndTheQueueGrowsBeyondIt) {
  Build(true, 2);
  EXPECT_EQ(made, 2);
  EXPECT_EQ(pool->CountInstances(), 0);
  EXPECT_EQ(Children(*storage), "[popup1] [popup2] ");
  EXPECT_EQ(Children(*content), "");
  Popup* a = pool->Get<Popup>();
  Popup* b = pool->Get<Popup>();
  // The stock of 2 is used up by a and b, so this call builds popup3 and `made` goes from 2 to 3.
  Popup* c = pool->Get<Popup>();  // the queue is empty: a new instance
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(made, 3);
  EXPECT_EQ(Children(*content), "popup1 popup2 popup3 ");
  EXPECT_EQ(pool->CountInstances(), 3);
}

TEST_F(PoolFixture, ReleasedInstanceComesBackAtTheAskedSiblingPosition) {
  Build(true, 3);
  Popup* a = pool->Get<Popup>();
  pool->Get<Popup>();
  pool->Get<Popup>();
  pool->Release(*a);
  // The second release must neither queue the instance twice nor lower the count again: 3 taken
  // and 1 given back leaves 2.
  pool->Release(*a);  // twice: ignored
  EXPECT_EQ(Children(*storage), "[popup1] ");
  EXPECT_EQ(pool->CountInstances(), 2);
  // The content holds popup2 and popup3 here. Position 0 puts the returned popup1 in front of
  // them, where a plain append would give "popup2 popup3 popup1 ".
  Popup* again = pool->Get<Popup>(0);
  EXPECT_EQ(again, a);
  EXPECT_EQ(Children(*content), "popup1 popup2 popup3 ");
  EXPECT_EQ(Children(*storage), "");
  EXPECT_EQ(made, 3);
}

TEST_F(PoolFixture, WithoutStorageRestingInstancesStayUnderTheContent) {
  Build(false, 2);
  EXPECT_EQ(Children(*content), "[popup1] [popup2] ");
  Popup* a = pool->Get<Popup>();
  EXPECT_EQ(Children(*content), "popup1 [popup2] ");
  // Takes the resting popup2 and moves it to position 0, ahead of popup1, which is in use.
  Popup* b = pool->Get<Popup>(0);
  EXPECT_EQ(Children(*content), "popup2 popup1 ");
  // With no storage the instances keep their sibling places and only turn inactive, so the order
  // popup2, popup1 stays.
  pool->ReleaseAllInstances();
  EXPECT_EQ(Children(*content), "[popup2] [popup1] ");
  // Oldest at rest first: a was given back before b.
  EXPECT_EQ(pool->Get<Popup>(), a);
  EXPECT_EQ(pool->Get<Popup>(), b);
}

TEST_F(PoolFixture, RefreshingInPlaceHidesOnlyTheLeftovers) {
  Build(true, 0);
  for (int i = 0; i < 3; ++i) pool->Get<Popup>();
  // Gives the instances back without hiding or moving them. The count drops to 0 while the three
  // popups stay visible, ready to be taken again in the same order.
  pool->PutInstancesToPool();
  EXPECT_EQ(pool->CountInstances(), 0);
  EXPECT_EQ(Children(*content), "popup1 popup2 popup3 ");
  pool->Get<Popup>();
  pool->Get<Popup>();
  // Two of the three were taken again, so popup3 is the leftover. It turns inactive under the
  // content and does not go to the storage.
  pool->HideUnusedInstances();
  EXPECT_EQ(Children(*content), "popup1 popup2 [popup3] ");
  EXPECT_EQ(made, 3);
}

TEST_F(PoolFixture, AComponentNotOnTheTemplateGivesNone) {
  Build(true, 1);
  // This call uses up popup1, the only one in stock. The Get<Popup> further down therefore has to
  // build popup2, which is why `made` ends at 2.
  EXPECT_EQ(pool->Get<NotOnTemplate>(), nullptr);
  EXPECT_EQ(pool->CountInstances(), 0);
  // The instance that had no such component left the pool's bookkeeping.
  ASSERT_NE(pool->Get<Popup>(), nullptr);
  EXPECT_EQ(made, 2);
}

TEST_F(PoolFixture, DisposeDestroysEveryInstance) {
  Build(true, 2);
  pool->Get<Popup>();
  // One instance is in use under the content and one rests in the storage, so both parents are
  // checked for leftovers.
  pool->Dispose();
  harness.Frame();
  EXPECT_EQ(Children(*storage), "");
  EXPECT_EQ(Children(*content), "");
  EXPECT_EQ(pool->CountInstances(), 0);
}

}  // namespace

namespace {

// Renewed (its template now makes other instances): the resting ones go at once, the one in
// use stays until it is given back and then goes too, and every later Get makes a new one.
TEST_F(PoolFixture, ARenewedPoolMakesEveryLaterInstanceAnew) {
  Build(true, 2);
  Popup* shown = pool->Get<Popup>();
  ASSERT_NE(shown, nullptr);
  pool->Renew();
  harness.Frame();
  EXPECT_EQ(Children(*storage), "") << "the one at rest is gone";
  EXPECT_EQ(Children(*content), "popup1 ") << "the one in use stays";
  pool->Release(*shown);
  harness.Frame();
  EXPECT_EQ(Children(*storage), "");
  EXPECT_EQ(Children(*content), "");
  Popup* next = pool->Get<Popup>();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(made, 3);
  EXPECT_EQ(Children(*content), "popup3 ");
  pool->Release(*next);
  EXPECT_EQ(pool->Get<Popup>(), next) << "a new instance is pooled as before";
}

}  // namespace
