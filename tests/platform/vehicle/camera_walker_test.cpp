// Cameras and the walking character: which virtual camera drives the main camera, following
// and looking at targets, the chase camera's place and cinematic orbit, and walking on the
// ground relative to a camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/camera_rig/third_person_controller.hpp"
#include "platform/camera_rig/virtual_camera.hpp"
#include "platform/core/game_object.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/character_controller.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics.hpp"
#include "platform/vehicle/chase_camera.hpp"
#include "platform/vehicle/drive_test_scene.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "support/harness.hpp"

using namespace engine;

namespace {

constexpr double kStep = 0.02;

float Yaw(Vec3 f) { return std::atan2(f.x, f.z) * Mathf::Rad2Deg; }

void ExpectNear(Vec3 a, Vec3 b, float tol, const char* what) {
  EXPECT_NEAR(a.x, b.x, tol) << what;
  EXPECT_NEAR(a.y, b.y, tol) << what;
  EXPECT_NEAR(a.z, b.z, tol) << what;
}

struct World {
  testing_support::Harness h;
  PhysicsSystem physics{h.engine()};
  World() {
    DriveControls::Reset();
    Input::Reset();
  }
  ~World() { Input::Reset(); }
};

}  // namespace

TEST(CameraRig, TheLiveCameraDrivesTheMainCamera) {
  World w;
  GameObject* main = nullptr;
  VirtualCamera* low = nullptr;
  VirtualCamera* highA = nullptr;
  VirtualCamera* highB = nullptr;
  w.h.Build([&](Scene& s) {
    main = &s.Create("Main Camera");
    main->SetTag("MainCamera");
    auto make = [&](const char* n, Vec3 at, int priority) {
      GameObject& go = s.Create(n);
      go.transform().SetPosition(at);
      auto& c = go.AddComponent<VirtualCamera>();
      c.SetPriority(priority);
      return &c;
    };
    low = make("Low", {1, 0, 0}, 5);
    highA = make("High A", {2, 0, 0}, 20);
    highB = make("High B", {3, 0, 0}, 20);
  });
  w.h.Frame(kStep);
  // Equal priorities: the one enabled last.
  EXPECT_EQ(CameraRig::Live(), highB);
  EXPECT_EQ(main->transform().position(), Vec3(3, 0, 0));
  highB->gameObject().SetActive(false);
  w.h.Frame(kStep);
  EXPECT_EQ(CameraRig::Live(), highA);
  EXPECT_EQ(main->transform().position(), Vec3(2, 0, 0));
  highB->gameObject().SetActive(true);
  highA->SetPriority(1);
  w.h.Frame(kStep);
  EXPECT_EQ(main->transform().position(), Vec3(3, 0, 0));
  highB->SetEnabled(false);
  w.h.Frame(kStep);
  EXPECT_EQ(CameraRig::Live(), low);
  EXPECT_EQ(main->transform().position(), Vec3(1, 0, 0));
  // With no live camera the main camera stays where it was left.
  low->SetEnabled(false);
  highA->SetEnabled(false);
  w.h.Frame(kStep);
  EXPECT_EQ(CameraRig::Live(), nullptr);
  EXPECT_EQ(main->transform().position(), Vec3(1, 0, 0));
}

TEST(CameraRig, FollowsAndLooksAtItsTargets) {
  World w;
  GameObject* target = nullptr;
  VirtualCamera* cam = nullptr;
  w.h.Build([&](Scene& s) {
    target = &s.Create("Farmer");
    target->transform().SetPosition({10, 0, 10});
    cam = &s.Create("Intro").AddComponent<VirtualCamera>();
    cam->followOffset = {0, 2, -6};
    cam->lookAtOffset = {0, 1, 0};
    cam->SetFollow(&target->transform());
    cam->SetLookAt(&target->transform());
  });
  w.h.Frame(kStep);
  Transform& t = cam->transform();
  ExpectNear(t.position(), {10, 2, 4}, 1e-4f, "behind");
  ExpectNear(t.forward(), glm::normalize(Vec3(0, -1, 6)), 1e-4f, "looking at");
  // The offset turns with the target's heading.
  target->transform().SetEulerAngles({0, 90, 0});
  w.h.Frame(kStep);
  ExpectNear(t.position(), {4, 2, 10}, 1e-4f, "turned");
  // With damping it closes the gap over time instead of at once.
  cam->positionDamping = 1;
  target->transform().SetPosition({20, 0, 10});
  w.h.Frame(kStep);
  EXPECT_GT(t.position().x, 4.1f);
  EXPECT_LT(t.position().x, 6.0f);
  w.h.Frames(150, kStep);
  EXPECT_NEAR(t.position().x, 14, 0.05f);
  // A look-at target alone turns the camera where it stands.
  cam->SetFollow(nullptr);
  target->transform().SetPosition({14, 1, 30});
  w.h.Frame(kStep);
  EXPECT_NEAR(t.position().x, 14, 0.05f);
  ExpectNear(t.forward(), Vec3(0, 0, 1), 1e-2f, "turned to look");
}

TEST(ChaseCamera, SitsBehindTheTractorAtItsHeightAndDistanceAndOrbitsInCinematicMode) {
  World w;
  DriveTestScene scene;
  w.h.Build([&](Scene& s) { scene = BuildDriveTestScene(s); });
  scene.tractor->SetControls(nullptr);
  ChaseCamera& cam = *scene.camera;
  Transform& tractor = scene.tractor->transform();
  Transform& t = cam.transform();
  w.h.Frame(kStep);
  ExpectNear(t.position(), tractor.position() + Vec3(0, cam.height(), -cam.distance()), 0.05f,
             "behind at start");

  cam.SetHeight(5);
  cam.SetDistance(17);
  // Drive round a bend: the camera swings round behind the new heading.
  scene.tractor->SetInput({0.6f, 0.7f, 0, false});
  w.h.Frames(150, kStep);
  scene.tractor->SetInput({0, 0, 0, true});
  w.h.Frames(200, kStep);
  const Vec3 offset = t.position() - tractor.position();
  EXPECT_NEAR(offset.y, 5, 0.1f);
  EXPECT_NEAR(glm::length(Vec2(offset.x, offset.z)), 17, 0.3f);
  EXPECT_NEAR(Mathf::DeltaAngle(Yaw(-offset), Yaw(tractor.forward())), 0, 3);
  EXPECT_GT(glm::dot(t.forward(), glm::normalize(tractor.position() - t.position())), 0.99f);

  cam.SetCinematic(true);
  const float before = cam.yaw();
  w.h.Frames(100, kStep);  // two seconds
  EXPECT_NEAR(Mathf::DeltaAngle(before, cam.yaw()), 2 * cam.cinematicSpeed, 0.5f);
  w.h.Frames(100, kStep);
  const Vec3 around = t.position() - tractor.position();
  EXPECT_NEAR(glm::length(Vec2(around.x, around.z)), 17 * cam.cinematicDistanceFactor, 0.5f);
}

namespace {

class EnterCounter : public Component {
 public:
  int entered = 0;
  void OnTriggerEnter(Collider& c) override {
    if (c.CompareTag("Walker")) ++entered;
  }
};

struct Walk : World {
  GameObject* walker = nullptr;
  GameObject* camera = nullptr;
  EnterCounter* door = nullptr;
  ThirdPersonController* controller = nullptr;
  Walk(float startHeight) {
    h.Build([&](Scene& s) {
      GameObject& ground = s.Create("Ground");
      ground.transform().SetPosition({0, -0.5f, 0});
      ground.AddComponent<BoxCollider>(Vec3(100, 1, 100));
      // A wall across +Z, a low step across -X, and a door zone on +X.
      GameObject& wall = s.Create("Wall");
      wall.transform().SetPosition({0, 1, 6});
      wall.AddComponent<BoxCollider>(Vec3(20, 2, 1));
      GameObject& step = s.Create("Step");
      step.transform().SetPosition({-5, 0.1f, 0});
      step.AddComponent<BoxCollider>(Vec3(4, 0.2f, 20));
      GameObject& zone = s.Create("Door");
      zone.transform().SetPosition({6, 1, 0});
      zone.AddComponent<BoxCollider>(Vec3(2, 2, 2), true);
      door = &zone.AddComponent<EnterCounter>();
      camera = &s.Create("Camera");
      walker = &s.Create("Farmer");
      walker->SetTag("Walker");
      walker->transform().SetPosition({0, startHeight, 0});
      controller = &walker->AddComponent<ThirdPersonController>();
      controller->SetCamera(&camera->transform());
    });
  }
  float Y() const { return walker->transform().position().y; }
};

}  // namespace

TEST(Walker, FallsOntoTheGroundAndStaysOnIt) {
  Walk w(3);
  w.h.Frames(100, kStep);
  EXPECT_TRUE(w.controller->isGrounded());
  EXPECT_NEAR(w.Y(), 0, 0.03f);
  // Walking about for a while never sinks into the ground.
  Input::SetKey(Key::S, true);
  Input::SetKey(Key::D, true);
  float lowest = 1;
  for (int i = 0; i < 250; ++i) {
    w.h.Frame(kStep);
    lowest = std::min(lowest, w.Y());
  }
  EXPECT_GT(lowest, -0.01f);
  EXPECT_TRUE(w.controller->isGrounded());
}

TEST(Walker, WalksRelativeToTheCameraTurnsToFaceTheWayAndMeetsTheWorld) {
  Walk w(0);
  // Told to take the main camera as its reference, it finds the tagged camera.
  w.controller->SetCamera(nullptr);
  w.camera->SetTag("MainCamera");
  w.controller->UseMainCamera();
  ASSERT_EQ(w.controller->camera(), &w.camera->transform());
  // The camera faces +X: "forward" on the controls walks toward +X, into the door zone.
  w.camera->transform().SetEulerAngles({0, 90, 0});
  Input::SetKey(Key::W, true);
  w.h.Frames(50, kStep);
  const Vec3 p = w.walker->transform().position();
  EXPECT_NEAR(p.x, 2.5f, 0.15f);
  EXPECT_NEAR(p.z, 0, 0.01f);
  EXPECT_NEAR(Yaw(w.walker->transform().forward()), 90, 1);
  w.h.Frames(100, kStep);
  EXPECT_EQ(w.door->entered, 1);

  // Toward the wall: it stops against it, sliding along when walking at an angle. (The frame
  // of the keys is taken when they go down, so they are let go while the camera turns.)
  Input::SetKey(Key::W, false);
  w.h.Frames(10, kStep);
  w.camera->transform().SetEulerAngles({0, 0, 0});
  Input::SetKey(Key::W, true);
  w.h.Frames(200, kStep);
  const float wallFace = 6 - 0.5f - 0.3f;  // wall's near face less the capsule's radius
  EXPECT_NEAR(w.walker->transform().position().z, wallFace, 0.05f);
  Input::SetKey(Key::A, true);
  const float x = w.walker->transform().position().x;
  w.h.Frames(50, kStep);
  EXPECT_LT(w.walker->transform().position().x, x - 1);
  EXPECT_NEAR(w.walker->transform().position().z, wallFace, 0.05f);

  // Along -X over the low step: up onto it and down again without a jump.
  Input::SetKey(Key::W, false);
  Input::SetKey(Key::A, false);
  w.h.Frames(10, kStep);
  w.camera->transform().SetEulerAngles({0, -90, 0});
  Input::SetKey(Key::W, true);
  float highest = 0;
  while (w.walker->transform().position().x > -8 && w.h.engine().frameCount() < 5000) {
    w.h.Frame(kStep);
    highest = std::max(highest, w.Y());
  }
  EXPECT_NEAR(highest, 0.2f, 0.03f);
  w.h.Frames(20, kStep);
  EXPECT_NEAR(w.Y(), 0, 0.03f);
}

// A camera that swings round behind the walker as he turns: a held key keeps the frame it went
// down in, so holding "right" walks a straight line instead of circling; pressed again, the
// key reads in the camera's new heading.
TEST(Walker, AHeldKeyWalksStraightWhileTheCameraSwingsRound) {
  Walk w(0);
  auto& follow = w.camera->AddComponent<VirtualCamera>();
  follow.followOffset = Vec3(0, 3, -6);
  follow.SetFollow(&w.walker->transform());
  follow.SetLookAt(&w.walker->transform());
  follow.headingDamping = 0.5f;
  w.h.Frames(30, kStep);
  ASSERT_NEAR(Yaw(w.camera->transform().forward()), 0, 2);
  Input::SetKey(Key::D, true);
  float widest = 0;
  for (int i = 0; i < 100; ++i) {
    w.h.Frame(kStep);
    widest = std::max(widest, std::fabs(w.walker->transform().position().z));
  }
  // Two seconds of "right": along +X, off the line by no more than the turn's first step.
  EXPECT_GT(w.walker->transform().position().x, 4.0f);
  EXPECT_LT(widest, 0.1f);
  // The camera has swung round behind him, facing +X.
  EXPECT_NEAR(Yaw(w.camera->transform().forward()), 90, 10);
  Input::SetKey(Key::D, false);
  w.h.Frames(20, kStep);
  const Vec3 before = w.walker->transform().position();
  Input::SetKey(Key::D, true);
  w.h.Frames(25, kStep);
  const Vec3 moved = w.walker->transform().position() - before;
  EXPECT_LT(moved.z, -0.8f);  // right of a camera facing +X is -Z
  EXPECT_NEAR(moved.x, 0, 0.3f);
  Input::SetKey(Key::D, false);
}

// The on-screen stick stays under the thumb the whole walk: held still it keeps its frame (a
// straight line while the camera swings round behind), and swung round without lifting it reads
// in the camera's heading of then, so "up" walks up the screen the player now sees.
TEST(Walker, TheOnScreenStickSwungRoundWalksWhereTheScreenShows) {
  struct Thumb : VehicleControls {
    ControlState state;
    ControlState Read(float) override { return state; }
  };
  auto thumb = std::make_shared<Thumb>();
  Walk w(0);
  w.controller->SetControls(thumb);
  auto& follow = w.camera->AddComponent<VirtualCamera>();
  follow.followOffset = Vec3(0, 3, -6);
  follow.SetFollow(&w.walker->transform());
  follow.SetLookAt(&w.walker->transform());
  follow.headingDamping = 0.5f;
  w.h.Frames(30, kStep);
  thumb->state.steer = 1;
  thumb->state.onScreen = true;
  float widest = 0;
  for (int i = 0; i < 100; ++i) {
    w.h.Frame(kStep);
    widest = std::max(widest, std::fabs(w.walker->transform().position().z));
  }
  EXPECT_GT(w.walker->transform().position().x, 4.0f);
  EXPECT_LT(widest, 0.1f);
  ASSERT_NEAR(Yaw(w.camera->transform().forward()), 90, 10);
  // Swung up, the thumb never lifting: up the screen is +X now.
  thumb->state.steer = 0;
  thumb->state.throttle = 1;
  const Vec3 before = w.walker->transform().position();
  w.h.Frames(25, kStep);
  const Vec3 moved = w.walker->transform().position() - before;
  EXPECT_GT(moved.x, 0.8f);
  EXPECT_NEAR(moved.z, 0, 0.3f);
}
