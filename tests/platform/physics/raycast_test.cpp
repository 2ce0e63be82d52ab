// Ray casts: the nearest of several colliders, the trigger filter, rays that cannot hit, and
// colliders joining, leaving and moving.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "physics_fixture.hpp"
#include "platform/core/log.hpp"
#include "platform/core/prefab.hpp"

using namespace engine;
using physics_test::PhysicsFixture;

namespace {

class Raycasts : public PhysicsFixture {
 protected:
  RaycastHit hit;
  bool Cast(Vec3 from, Vec3 dir, float dist = 100, QueryTriggers q = QueryTriggers::Collide,
            int layers = kAllLayers) {
    return Physics::Raycast(from, dir, dist, hit, q, layers);
  }
  std::string HitName() const { return hit.collider ? hit.gameObject()->name() : "none"; }
};

}  // namespace

TEST_F(Raycasts, NearestOfStackedCollidersWithTheTriggerFilter) {
  h.Build([&](Scene& s) {
    // A column of boxes one above the other, a trigger lid over them, and a sphere off to the
    // side sharing the ray's line further down.
    for (int i = 0; i < 4; ++i) {
      GameObject& b = Box(s, "Box" + std::to_string(i), {0, 0.5f + i, 0}, {1, 1, 1});
      b.SetTag(i == 3 ? "Wall" : "Untagged");
    }
    Box(s, "Lid", {0, 4.5f, 0}, {2, 0.2f, 2}, true).SetTag("Collectable");
  });
  struct Row {
    const char* what;
    QueryTriggers triggers;
    const char* name;
    float distance;
    const char* tag;
  };
  const Row rows[] = {
      {"triggers hit", QueryTriggers::Collide, "Lid", 10 - 4.6f, "Collectable"},
      {"triggers skipped", QueryTriggers::Ignore, "Box3", 10 - 4.0f, "Wall"},
  };
  for (const Row& r : rows) {
    ASSERT_TRUE(Cast({0, 10, 0}, {0, -1, 0}, 100, r.triggers)) << r.what;
    EXPECT_EQ(HitName(), r.name) << r.what;
    EXPECT_NEAR(hit.distance, r.distance, 1e-3f) << r.what;
    EXPECT_TRUE(hit.collider->CompareTag(r.tag)) << r.what;
    EXPECT_NEAR(hit.point.y, 10 - r.distance, 1e-3f) << r.what;
    EXPECT_NEAR(hit.normal.y, 1, 1e-3f) << r.what;
  }
  // From the side the nearest box along the ray wins whatever their creation order.
  ASSERT_TRUE(Cast({-5, 2.5f, 0}, {1, 0, 0}));
  EXPECT_EQ(HitName(), "Box2");
  EXPECT_NEAR(hit.point.x, -0.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.x, -1, 1e-3f);
  // Too short to reach anything.
  EXPECT_FALSE(Cast({0, 10, 0}, {0, -1, 0}, 5.3f));
  EXPECT_EQ(hit.collider, nullptr);
}

TEST_F(Raycasts, EachShapeIsHitAtItsSurface) {
  h.Build([&](Scene& s) {
    GameObject& ball = s.Create("Ball");
    ball.transform().SetPosition({0, 0, 5});
    ball.AddComponent<SphereCollider>(1.0f);
    // A capsule lying along the ray, and a box turned to meet it with an edge.
    GameObject& pill = s.Create("Pill");
    pill.transform().SetPosition({10, 0, 10});
    pill.transform().SetEulerAngles({0, 90, 0});
    pill.AddComponent<CapsuleCollider>(0.5f, 3.0f).SetDirection(0);
    GameObject& block = s.Create("Block");
    block.transform().SetPosition({20, 0, 10});
    block.transform().SetEulerAngles({0, 45, 0});
    block.AddComponent<BoxCollider>(Vec3(2));
  });
  const float r2 = std::sqrt(2.0f), h2 = std::sqrt(0.5f);
  struct Row {
    const char* what;
    Vec3 from;
    const char* name;
    float distance;
    Vec3 normal;
  };
  const Row rows[] = {
      {"ball", {0, 0, 0}, "Ball", 4, {0, 0, -1}},
      {"ball off centre", {0, 0.6f, 0}, "Ball", 5 - 0.8f, {0, 0.6f, -0.8f}},
      {"capsule end", {10, 0, 0}, "Pill", 8.5f, {0, 0, -1}},
      {"capsule end off axis", {10.3f, 0, 0}, "Pill", 8.6f, {0.6f, 0, -0.8f}},
      {"box face beside the edge", {20.1f, 0, 0}, "Block", 10 - r2 + 0.1f, {h2, 0, -h2}},
  };
  for (const Row& r : rows) {
    ASSERT_TRUE(Cast(r.from, {0, 0, 1})) << r.what;
    EXPECT_EQ(HitName(), r.name) << r.what;
    EXPECT_NEAR(hit.distance, r.distance, 1e-3f) << r.what;
    EXPECT_NEAR(glm::length(hit.normal - r.normal), 0, 1e-3f) << r.what;
  }
  // Past the capsule's side, and from inside the ball.
  EXPECT_FALSE(Cast({10.6f, 0, 0}, {0, 0, 1}));
  EXPECT_FALSE(Cast({0, 0, 5}, {0, 0, -1}, 20));
}

TEST_F(Raycasts, RaysThatCannotHitReportNothing) {
  h.Build([&](Scene& s) { Box(s, "Wall", {0, 0, 5}, {10, 10, 1}); });
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Row {
    const char* what;
    Vec3 origin, dir;
    float dist;
  };
  const Row rows[] = {
      {"zero direction", {0, 0, 0}, {0, 0, 0}, 100},
      {"zero length", {0, 0, 0}, {0, 0, 1}, 0},
      {"negative length", {0, 0, 0}, {0, 0, 1}, -3},
      {"not a number", {0, 0, 0}, {nan, 0, 1}, 100},
      {"origin not finite", {inf, 0, 0}, {0, 0, 1}, 100},
      {"length not a number", {0, 0, 0}, {0, 0, 1}, nan},
      {"pointing away", {0, 0, 0}, {0, 0, -1}, 100},
  };
  for (const Row& r : rows) {
    hit.collider = reinterpret_cast<Collider*>(&hit);  // must be cleared
    EXPECT_FALSE(Cast(r.origin, r.dir, r.dist)) << r.what;
    EXPECT_EQ(hit.collider, nullptr) << r.what;
  }
  // An infinite length is cut to the longest ray, and a direction need not be unit length.
  ASSERT_TRUE(Cast({0, 0, 0}, {0, 0, 7}, inf));
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
}

TEST_F(Raycasts, AColliderAroundTheOriginIsNotHit) {
  h.Build([&](Scene& s) {
    Box(s, "Vehicle", {0, 0, 0}, {2, 2, 2});
    Box(s, "Wall", {0, 0, 6}, {4, 4, 1});
  });
  ASSERT_TRUE(Cast({0, 0, 0}, {0, 0, 1}));
  EXPECT_EQ(HitName(), "Wall");
  EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);
}

TEST_F(Raycasts, CollidersJoinLeaveAndMoveAsTheSceneChanges) {
  GameObject* wall = nullptr;
  GameObject* tile = nullptr;
  h.Build([&](Scene& s) {
    wall = &Box(s, "Wall", {0, 0, 5}, {4, 4, 1});
    wall->SetLayer(3);
  });
  ASSERT_TRUE(Cast({0, 0, 0}, {0, 0, 1}));
  EXPECT_EQ(HitName(), "Wall");

  // Created this frame: seen by the next ray without waiting for a step.
  tile = &Instantiate(Prefab{"Tile", [](GameObject& go) {
                               go.transform().SetPosition({0, 0, 2});
                               go.AddComponent<BoxCollider>(Vec3(1), true);
                             }});
  ASSERT_TRUE(Cast({0, 0, 0}, {0, 0, 1}));
  EXPECT_EQ(HitName(), "Tile");
  // Switched off when hit, as crop tiles are: the next ray passes.
  tile->GetComponent<BoxCollider>()->SetEnabled(false);
  ASSERT_TRUE(Cast({0, 0, 0}, {0, 0, 1}));
  EXPECT_EQ(HitName(), "Wall");
  // Layer masks.
  EXPECT_FALSE(Cast({0, 0, 0}, {0, 0, 1}, 100, QueryTriggers::Collide, 1 << 0));
  EXPECT_TRUE(Cast({0, 0, 0}, {0, 0, 1}, 100, QueryTriggers::Collide, 1 << 3));
  // A static collider moved by its transform is found at its new place after a step, and its
  // new scale reshapes it.
  wall->transform().SetPosition({0, 0, 8});
  wall->transform().SetLocalScale({1, 1, 3});
  Steps(1);
  ASSERT_TRUE(Cast({0, 0, 0}, {0, 0, 1}));
  EXPECT_NEAR(hit.distance, 8 - 1.5f, 1e-3f);
  wall->SetActive(false);
  EXPECT_FALSE(Cast({0, 0, 0}, {0, 0, 1}));
}

TEST_F(Raycasts, StaticCollidersFollowEveryMoveAboveThemAndAReparent) {
  GameObject* root = nullptr;
  GameObject* arm = nullptr;
  GameObject* wall = nullptr;
  GameObject* shelf = nullptr;
  h.Build([&](Scene& s) {
    root = &s.Create("Root");
    arm = &s.Create("Arm", &root->transform());
    wall = &s.Create("Wall", &arm->transform());
    wall->transform().SetLocalPosition({0, 0, 5});
    wall->AddComponent<BoxCollider>(Vec3(4, 4, 1));
    shelf = &s.Create("Shelf");
    shelf->transform().SetPosition({0, 0, 20});
    for (int i = 0; i < 50; ++i)
      Box(s, "Still", {10.0f + static_cast<float>(i) * 2, 0, 0}, Vec3(1));
  });
  Steps(1);
  ASSERT_TRUE(Cast({0, 0, 0}, {0, 0, 1}));
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  // Table: a change somewhere above (or of) the wall, then where a ray from the origin meets it.
  struct Case {
    const char* change;
    std::function<void()> apply;
    Vec3 direction;
    float distance;
  };
  const Case cases[] = {
      {"the grandparent moves",
       [&] {
         root->transform().SetPosition({0, 0, 2});
       },
       {0, 0, 1},
       6.5f},
      {"the parent turns round",
       [&] { arm->transform().SetLocalRotation(Rotation::Euler(0, 180, 0)); },
       {0, 0, -1},
       2.5f},
      {"the wall moves to another parent",
       [&] { wall->transform().SetParent(&shelf->transform(), false); },
       {0, 0, 1},
       24.5f},
      {"the new parent moves",
       [&] {
         shelf->transform().SetPosition({0, 0, 30});
       },
       {0, 0, 1},
       34.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    c.apply();
    Steps(1);
    ASSERT_TRUE(Cast({0, 0, 0}, c.direction));
    EXPECT_EQ(HitName(), "Wall");
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
  }
  // A moved collider destroyed before the next step (physics paused meanwhile) leaves
  // nothing behind to sync.
  GameObject* brief =
      &Instantiate(Prefab{"Brief", [](GameObject& go) { go.AddComponent<BoxCollider>(Vec3(1)); }});
  Steps(1);
  h.engine().SetTimeScale(0);
  brief->transform().SetPosition({0, 5, 0});
  Destroy(*brief);
  Steps(1);
  h.engine().SetTimeScale(1);
  Steps(2);
  EXPECT_FALSE(Cast({0, 10, 0}, {0, -1, 0}, 6));
}

TEST_F(Raycasts, HitsOnABodyNameThePartAndTheBody) {
  Rigidbody* rb = nullptr;
  h.Build([&](Scene& s) {
    GameObject& cart = s.Create("Cart");
    cart.transform().SetPosition({0, 1, 10});
    rb = &cart.AddComponent<Rigidbody>();
    rb->SetKinematic(true);
    GameObject& bin = s.Create("Bin", &cart.transform());
    bin.transform().SetLocalPosition({0, 0, -1});
    bin.AddComponent<BoxCollider>(Vec3(1));
  });
  ASSERT_TRUE(Cast({0, 1, 0}, {0, 0, 1}));
  EXPECT_EQ(HitName(), "Bin");
  EXPECT_EQ(hit.rigidbody(), rb);
  EXPECT_NEAR(hit.distance, 8.5f, 1e-3f);
}

TEST_F(Raycasts, BadSizesAreClampedAndLogged) {
  Log::ClearRecent();
  BoxCollider* box = nullptr;
  h.Build([&](Scene& s) {
    GameObject& go = s.Create("Flat");
    go.transform().SetPosition({0, 0, 5});
    box = &go.AddComponent<BoxCollider>(Vec3(4, 4, 1));
    box->SetSize({4, 4, -2});
  });
  EXPECT_FLOAT_EQ(box->size().z, Collider::kMinimumSize);
  ASSERT_FALSE(Log::Recent().empty());
  EXPECT_NE(Log::Recent().back().find("Flat"), std::string::npos);
  ASSERT_TRUE(Cast({0, 0, 0}, {0, 0, 1}));
  EXPECT_NEAR(hit.distance, 5, 1e-3f);
  // A zero radius from a constructor, before the collider has an object.
  Log::ClearRecent();
  SphereCollider zero(0.0f);
  EXPECT_FLOAT_EQ(zero.radius(), Collider::kMinimumSize);
  EXPECT_EQ(Log::Recent().size(), 1u);
}
