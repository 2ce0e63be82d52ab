// Rigid bodies: falling and resting, the kinematic freeze and its release, teleports, forces
// and constraints.
#include <gtest/gtest.h>

#include <glm/gtx/norm.hpp>

#include "physics_fixture.hpp"

using namespace engine;
using physics_test::PhysicsFixture;

namespace {

// Steps a crate through the physics world at 0.02 s per step and compares its transform and
// velocity with hand-worked motion. BuildCrate fills both the object and the body pointer, so it
// has to run before either is used; the test of disabled bodies builds its own scene and fills
// them itself. Transform changes are followed by a step before the resulting position is checked.
class Bodies : public PhysicsFixture {
 protected:
  GameObject* crate = nullptr;
  Rigidbody* body = nullptr;
  void BuildCrate(Vec3 at = {0, 3, 0}) {
    h.Build([&](Scene& s) {
      Ground(s);
      crate = &Box(s, "Crate", at, Vec3(1));
      body = &crate->AddComponent<Rigidbody>(50.0f);
    });
  }
};

}  // namespace

TEST_F(Bodies, FallsAndComesToRestOnTheGround) {
  BuildCrate();
  // Ten steps are 0.2 s of falling, about -1.96 in velocity, which clears the -1 limit below.
  Steps(10);
  EXPECT_LT(crate->transform().position().y, 3.0f);
  EXPECT_LT(body->velocity().y, -1.0f);
  // Falling 2.5 units takes about 0.71 s, so three more seconds leave ample time to settle.
  Steps(150);
  EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.02f);
  EXPECT_LT(glm::length(body->velocity()), 0.05f);
}

TEST_F(Bodies, KinematicFreezesAndReleaseKeepsNoVelocity) {
  BuildCrate({0, 5, 0});
  Steps(20);
  const Vec3 falling = body->velocity();
  ASSERT_LT(falling.y, -2.0f);

  body->SetKinematic(true);
  EXPECT_EQ(body->velocity(), Vec3(0));
  const Vec3 frozenAt = crate->transform().position();
  // Neither gravity, forces, a set velocity nor a heavy box landing on it moves it.
  body->AddForce({1e5f, 0, 0});
  body->SetVelocity({30, 0, 0});
  GameObject& weight = GameObject::Create("Weight");
  // The boxes are one unit high, so this leaves a gap of one. The weight lands after about 0.45 s,
  // well within the 60 steps, and should rest with its centre one unit above the crate's.
  weight.transform().SetPosition(frozenAt + Vec3(0, 2, 0));
  weight.AddComponent<BoxCollider>(Vec3(1));
  weight.AddComponent<Rigidbody>(5000.0f);
  Steps(60);
  EXPECT_EQ(crate->transform().position(), frozenAt);
  EXPECT_EQ(body->velocity(), Vec3(0));
  EXPECT_NEAR(weight.transform().position().y, frozenAt.y + 1.0f, 0.05f);

  // Moved by its transform while kinematic: it follows, and the motion is not kept.
  for (int i = 0; i < 10; ++i) {
    // Half a unit per step equals 25 units per second, so any motion kept at release would show
    // clearly.
    crate->transform().SetPosition(frozenAt + Vec3(0.5f * static_cast<float>(i + 1), 0, 0));
    Steps(1);
  }
  body->SetKinematic(false);
  EXPECT_EQ(body->velocity(), Vec3(0));
  EXPECT_EQ(body->angularVelocity(), Vec3(0));
  const Vec3 releasedAt = crate->transform().position();
  Steps(1);
  // One step of gravity and nothing else.
  EXPECT_NEAR(body->velocity().y, -9.81f * 0.02f, 0.02f);
  EXPECT_NEAR(body->velocity().x, 0.0f, 1e-4f);
  EXPECT_NEAR(crate->transform().position().x, releasedAt.x, 1e-3f);
}

TEST_F(Bodies, TeleportForcesAndConstraints) {
  BuildCrate({0, 0.5f, 0});
  Steps(5);
  // Placed by hand: the body starts from there.
  crate->transform().SetPosition({20, 0.5f, 0});
  Steps(1);
  EXPECT_NEAR(crate->transform().position().x, 20, 1e-3f);

  body->SetUseGravity(false);
  crate->transform().SetPosition({20, 5, 0});
  body->SetVelocity(Vec3(0));
  Steps(1);
  body->AddForce({0, 0, 50 * 10.0f});  // 10 m/s² for one step
  Steps(1);
  // 10 m/s² over 0.02 s gives 0.2.
  EXPECT_NEAR(body->velocity().z, 0.2f, 1e-3f);
  body->AddForce({0, 0, 1}, ForceMode::VelocityChange);
  body->AddForce({0, 0, 50}, ForceMode::Impulse);
  // VelocityChange adds 1 whatever the mass, and the impulse adds 50 / 50 = 1, so 0.2 becomes 2.2.
  // No step lies between, so both must act at once.
  EXPECT_NEAR(body->velocity().z, 2.2f, 1e-3f);
  EXPECT_NEAR(crate->transform().position().y, 5, 1e-3f);

  body->SetConstraints(RigidbodyConstraints::FreezeRotation |
                       RigidbodyConstraints::FreezePositionZ);
  body->SetVelocity(Vec3(0));
  body->AddTorque({0, 100, 0}, ForceMode::Impulse);
  // Without the constraint this would give 10 units per second and carry the crate 2 units in ten
  // steps.
  body->AddForce({0, 0, 500}, ForceMode::Impulse);
  const Vec3 before = crate->transform().position();
  Steps(10);
  EXPECT_NEAR(glm::length(body->angularVelocity()), 0, 1e-4f);
  EXPECT_NEAR(crate->transform().position().z, before.z, 1e-4f);
}

TEST_F(Bodies, DisabledBodyLeavesAndComesBackWithItsColliders) {
  GameObject* lid = nullptr;
  h.Build([&](Scene& s) {
    Ground(s);
    crate = &Box(s, "Crate", {0, 0.5f, 0}, Vec3(1));
    body = &crate->AddComponent<Rigidbody>(50.0f);
    lid = &Box(s, "Lid", {0, 0.6f, 0}, {1, 0.2f, 1});
    // The lid has no body of its own; being a child of the crate is what attaches its collider to
    // the crate's body.
    lid->transform().SetParent(&crate->transform());
  });
  Steps(2);
  auto* lidCollider = lid->GetComponent<BoxCollider>();
  EXPECT_EQ(lidCollider->attachedRigidbody(), body);
  body->SetEnabled(false);
  Steps(1);
  EXPECT_FALSE(body->inWorld());
  // Only the attachment ends with the body: the collider stays in the world by itself.
  EXPECT_TRUE(lidCollider->inWorld());
  EXPECT_EQ(lidCollider->attachedRigidbody(), nullptr);
  body->SetEnabled(true);
  Steps(1);
  EXPECT_EQ(lidCollider->attachedRigidbody(), body);
}
