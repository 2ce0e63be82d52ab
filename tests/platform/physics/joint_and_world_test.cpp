// Joints, bodies under moved parents, and a physics system started after the scene.
#include <gtest/gtest.h>

#include <memory>

#include "physics_fixture.hpp"
#include "platform/core/prefab.hpp"
#include "platform/physics/joints.hpp"

using namespace engine;
using physics_test::kStep;
using physics_test::PhysicsFixture;

namespace {

class Joints : public PhysicsFixture {};

}  // namespace

TEST_F(Joints, AHingeHoldsItsAxisAndAPointJointLetsGoWhenItsBodyIsGone) {
  GameObject* gate = nullptr;
  GameObject* post = nullptr;
  GameObject* bob = nullptr;
  h.Build([&](Scene& s) {
    // A gate hung on a vertical hinge at its left edge, pinned to the world.
    gate = &Box(s, "Gate", {1, 2, 0}, {2, 1, 0.1f});
    gate->AddComponent<Rigidbody>(20.0f);
    auto& hinge = gate->AddComponent<HingeJoint>();
    hinge.SetAnchor({-1, 0, 0});
    hinge.SetAxis({0, 1, 0});
    // A weight hanging from a kinematic post by a point joint.
    post = &Box(s, "Post", {10, 5, 0}, Vec3(0.2f));
    post->AddComponent<Rigidbody>().SetKinematic(true);
    bob = &Box(s, "Bob", {10, 4, 0}, Vec3(0.3f));
    bob->AddComponent<Rigidbody>(5.0f);
    auto& link = bob->AddComponent<PointJoint>();
    link.SetAnchor({0, 1, 0});
    link.SetConnectedBody(post->GetComponent<Rigidbody>());
  });
  Steps(2);
  EXPECT_TRUE(gate->GetComponent<HingeJoint>()->isConnected());
  gate->GetComponent<Rigidbody>()->AddForce({0, 0, 200}, ForceMode::Impulse);
  Steps(25);
  // It swung about the hinge: turned, the hinge edge where it was, not fallen.
  const Transform& g = gate->transform();
  EXPECT_GT(Rotation::Angle(g.rotation(), Rotation::Identity()), 10);
  const Vec3 edge = g.TransformPoint({-1, 0, 0});
  EXPECT_NEAR(glm::length(edge - Vec3(0, 2, 0)), 0, 0.06f);
  EXPECT_NEAR(g.position().y, 2, 0.02f);

  Steps(50);
  EXPECT_NEAR(bob->transform().position().y, 4, 0.02f);
  Destroy(*post);
  Steps(50);
  EXPECT_FALSE(bob->GetComponent<PointJoint>()->isConnected());
  EXPECT_LT(bob->transform().position().y, 2);
}

TEST_F(Joints, BodiesUnderMovedParentsFallInTheWorld) {
  GameObject* crate = nullptr;
  h.Build([&](Scene& s) {
    Ground(s);
    GameObject& spawn = s.Create("Spawn");
    spawn.transform().SetPosition({5, 3, 5});
    spawn.transform().SetEulerAngles({0, 90, 0});
    spawn.transform().SetLocalScale(Vec3(2));
    crate = &s.Create("Crate", &spawn.transform());
    crate->transform().SetLocalPosition({1, 0, 0});
    crate->AddComponent<BoxCollider>(Vec3(0.5f));
    crate->AddComponent<Rigidbody>(10.0f);
  });
  const Vec3 start = crate->transform().position();
  Steps(100);
  const Vec3 end = crate->transform().position();
  EXPECT_NEAR(end.x, start.x, 0.01f);
  EXPECT_NEAR(end.z, start.z, 0.01f);
  // The box is scaled with its parent: one unit across, resting on its face.
  EXPECT_NEAR(end.y, 0.5f, 0.02f);
}

TEST(PhysicsSystemStart, ObjectsEnabledBeforeTheSystemJoinIt) {
  testing_support::Harness h;
  GameObject* crate = nullptr;
  h.Build([&](Scene& s) {
    GameObject& ground = s.Create("Ground");
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>(Vec3(50, 1, 50));
    crate = &s.Create("Crate");
    crate->transform().SetPosition({0, 2, 0});
    crate->AddComponent<BoxCollider>(Vec3(1));
    crate->AddComponent<Rigidbody>(1.0f);
  });
  h.Frames(10, kStep);
  EXPECT_EQ(crate->transform().position().y, 2);  // nothing simulates yet
  auto physics = std::make_unique<PhysicsSystem>(h.engine());
  h.Frames(100, kStep);
  EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.02f);
  // The system may go before the scene does.
  physics.reset();
  h.Frames(2, kStep);
  EXPECT_FALSE(crate->GetComponent<Rigidbody>()->inWorld());
}
