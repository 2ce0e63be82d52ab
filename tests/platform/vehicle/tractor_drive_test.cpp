// The tractor on the drive test ground: standing, driving, turning, reversing, the engine,
// the trolley on its hitch, wheels over a field of triggers, and repeatable runs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>

#include "platform/core/game_object.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/joints.hpp"
#include "platform/physics/physics.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/vehicle/drive_test_scene.hpp"
#include "platform/vehicle/tractor.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "support/harness.hpp"

using namespace engine;

namespace {

constexpr double kStep = 0.02;

float Yaw(const Transform& t) {
  const Vec3 f = t.forward();
  return std::atan2(f.x, f.z) * Mathf::Rad2Deg;
}

class PatchCounter : public Component {
 public:
  int* count;
  explicit PatchCounter(int& c) : count(&c) {}
  void OnTriggerEnter(Collider&) override { ++*count; }
};

struct Drive {
  testing_support::Harness h;
  PhysicsSystem physics{h.engine()};
  DriveTestScene scene;

  Drive() {
    DriveControls::Reset();
    h.Build([&](Scene& s) { scene = BuildDriveTestScene(s); });
    scene.tractor->SetControls(nullptr);
  }
  VehicleController& tractor() { return *scene.tractor; }
  Transform& body() { return scene.tractor->transform(); }
  void Input(float steer, float throttle, float brake = 0) {
    tractor().SetInput({steer, throttle, brake, false});
  }
  void Seconds(double s) { h.Frames(static_cast<int>(s / kStep + 0.5), kStep); }
  bool AllWheelsDown() {
    for (int i = 0; i < tractor().wheelCount(); ++i)
      if (!tractor().wheelGrounded(i)) return false;
    return true;
  }
};

}  // namespace

TEST(TractorDrive, StandsOnItsWheelsAndHoldsStillWithTheEngineStopped) {
  Drive d;
  d.tractor().StopEngine();
  d.Seconds(2);
  ASSERT_TRUE(d.tractor().ready());
  EXPECT_TRUE(d.AllWheelsDown());
  EXPECT_GT(glm::dot(d.body().up(), Vector3::up), 0.995f);
  EXPECT_NEAR(d.body().position().y, 0, 0.05f);
  // Throttle does nothing while the engine is stopped.
  d.Input(0, 1);
  d.Seconds(2);
  EXPECT_NEAR(d.body().position().z, 0, 0.05f);
  EXPECT_LT(std::fabs(d.tractor().forwardSpeed()), 0.05f);
}

TEST(TractorDrive, DrivesForwardPullingTheTrolleyAndStopsWhenTheEngineIsStopped) {
  Drive d;
  d.Seconds(1);
  d.Input(0, 1);
  d.Seconds(4);
  const float z = d.body().position().z;
  EXPECT_GT(z, 10);
  EXPECT_NEAR(d.body().position().x, 0, 0.5f);
  EXPECT_NEAR(Yaw(d.body()), 0, 3);
  EXPECT_GT(d.tractor().forwardSpeed(), 5);
  EXPECT_LE(d.tractor().forwardSpeed(), d.tractor().settings.maxSpeed + 0.2f);
  // The trolley follows on its hitch.
  Transform& trolley = d.scene.trolley->transform();
  EXPECT_TRUE(d.scene.trolley->GetComponent<PointJoint>()->isConnected());
  const Vec3 hitch = d.body().TransformPoint(kTractorHitch);
  const Vec3 eye = trolley.TransformPoint(kTrolleyDrawbar);
  EXPECT_LT(glm::length(hitch - eye), 0.1f);
  EXPECT_LT(trolley.position().z, z - 3);

  // Engine off with the throttle still held: no drive, and the brake holds it.
  d.tractor().StopEngine();
  d.Seconds(3);
  EXPECT_LT(std::fabs(d.tractor().forwardSpeed()), 0.05f);
  const float stoppedAt = d.body().position().z;
  d.Seconds(1);
  EXPECT_NEAR(d.body().position().z, stoppedAt, 0.02f);
  // Toggled back on, it drives again.
  d.tractor().ToggleEngine();
  EXPECT_TRUE(d.tractor().engineRunning());
  d.Seconds(1);
  EXPECT_GT(d.body().position().z, stoppedAt + 1);
}

TEST(TractorDrive, TurnsBothWaysAndReverses) {
  struct Row {
    const char* what;
    float steer;
    float sign;
  };
  for (const Row& r : {Row{"right", 1, 1}, Row{"left", -1, -1}}) {
    Drive d;
    d.Seconds(1);
    d.Input(r.steer, 0.6f);
    d.Seconds(4);
    const float yaw = Yaw(d.body());
    EXPECT_GT(r.sign * yaw, 45) << r.what;
    EXPECT_GT(r.sign * d.body().position().x, 2) << r.what;
    EXPECT_GT(r.sign * d.tractor().steeringAngle(), 10) << r.what;
    EXPECT_TRUE(d.AllWheelsDown()) << r.what;
  }
  // The brake pedal held at a standstill drives backwards, no faster than the reverse limit.
  Drive d;
  d.Seconds(1);
  d.Input(0, 0, 1);
  d.Seconds(5);
  EXPECT_LT(d.body().position().z, -4);
  EXPECT_LT(d.tractor().forwardSpeed(), -1);
  EXPECT_GE(d.tractor().forwardSpeed(), -d.tractor().settings.maxReverseSpeed - 0.2f);
  // Throttle while rolling backwards brakes first.
  d.Input(0, 1);
  d.Seconds(0.3);
  EXPECT_LT(d.tractor().forwardSpeed(), 0);
  EXPECT_GT(d.tractor().forwardSpeed(), -d.tractor().settings.maxReverseSpeed + 0.5f);
}

TEST(TractorDrive, WheelsStayOnTheGroundOverAFieldOfTriggers) {
  Drive d;
  int entered = 0;
  for (Collider* p : d.scene.patches) p->gameObject().AddComponent<PatchCounter>(entered);
  int gateCount = 0;
  d.scene.gate->gameObject().AddComponent<PatchCounter>(gateCount);
  d.Seconds(1);
  d.Input(0, 1);
  const float end = kDriveTestPatchesZ + kDriveTestPatchSize * (kDriveTestPatchCount - 1);
  float highest = 0;
  int stepsOnField = 0;
  ASSERT_TRUE(d.h.FramesUntil(
      [&] {
        const float z = d.body().position().z;
        if (z > kDriveTestPatchesZ && z < end) {
          ++stepsOnField;
          EXPECT_TRUE(d.AllWheelsDown()) << "at z " << z;
          for (int i = 0; i < d.tractor().wheelCount(); ++i)
            highest = std::max(highest, d.tractor().wheelPosition(i).y);
        }
        return z > end;
      },
      2000));
  EXPECT_GT(stepsOnField, 50);
  // Wheel centres stay at their radius above the ground, not on top of the patches.
  EXPECT_LT(highest, 0.8f);
  EXPECT_EQ(gateCount, 3);  // the tractor's body and cab, and the trolley's bed
  EXPECT_GE(entered, kDriveTestPatchCount);
}

namespace {

uint64_t Hash(uint64_t h, const void* p, size_t n) {
  const auto* b = static_cast<const unsigned char*>(p);
  for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  return h;
}

uint64_t HashState(VehicleController& v, uint64_t h) {
  const Vec3 p = v.transform().position();
  const Quat q = v.transform().rotation();
  const Vec3 vel = v.body()->velocity();
  const Vec3 w = v.body()->angularVelocity();
  h = Hash(h, &p, sizeof p);
  h = Hash(h, &q, sizeof q);
  h = Hash(h, &vel, sizeof vel);
  return Hash(h, &w, sizeof w);
}

// A scripted drive: away, a left and a right, a stop and a reverse, over the patches.
uint64_t ScriptedRun(Drive& d, int steps) {
  for (int i = 0; i < steps; ++i) {
    const float t = static_cast<float>(i) * static_cast<float>(kStep);
    const float steer = t < 3 ? 0 : t < 5 ? -0.7f : t < 7 ? 0.9f : 0.2f * std::sin(t);
    const float throttle = t < 9 ? 1.0f : 0.0f;
    const float brake = t >= 9 ? 1.0f : 0.0f;
    d.Input(steer, throttle, brake);
    d.h.Frame(kStep);
  }
  return HashState(*d.scene.trolley, HashState(d.tractor(), 1469598103934665603ull));
}

}  // namespace

TEST(TractorDrive, TheSameInputsGiveTheSameFinalState) {
  constexpr int kSteps = 600;
  uint64_t first = 0;
  {
    Drive d;
    first = ScriptedRun(d, kSteps);
  }
  {
    Drive d;
    EXPECT_EQ(ScriptedRun(d, kSteps), first);
    // Again in the same engine after a scene reload, which starts a fresh world.
    d.h.Build([&](Scene& s) { d.scene = BuildDriveTestScene(s); });
    d.scene.tractor->SetControls(nullptr);
    EXPECT_EQ(ScriptedRun(d, kSteps), first);
  }
  Drive other;
  other.tractor().settings.maxEngineForce *= 0.9f;
  EXPECT_NE(ScriptedRun(other, kSteps), first);
}
