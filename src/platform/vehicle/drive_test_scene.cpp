// The drive test scene's layout.
#include "platform/vehicle/drive_test_scene.hpp"

#include <string>

#include "platform/core/game_object.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/joints.hpp"
#include "platform/vehicle/chase_camera.hpp"
#include "platform/vehicle/on_screen_controls.hpp"
#include "platform/vehicle/tractor.hpp"

namespace engine {

DriveTestScene BuildDriveTestScene(Scene& scene) {
  DriveTestScene out;
  GameObject& ground = scene.Create("Ground");
  ground.transform().SetPosition({0, -0.5f, 0});
  ground.AddComponent<BoxCollider>(Vec3(400, 1, 400));
  out.ground = &ground;

  GameObject& tractor = scene.Create("Tractor");
  out.tractor = &BuildTractor(tractor);
  GameObject& trolley = scene.Create("Trolley");
  out.trolley = &BuildTrolley(trolley);
  HitchTrolley(trolley, *out.tractor);

  GameObject& gate = scene.Create("Gate");
  gate.transform().SetPosition({0, 2, kDriveTestGateZ});
  out.gate = &gate.AddComponent<BoxCollider>(Vec3(8, 4, 1), true);

  GameObject& field = scene.Create("Patches");
  for (int i = 0; i < kDriveTestPatchCount; ++i) {
    GameObject& patch = scene.Create("Patch " + std::to_string(i), &field.transform());
    // Tall enough to reach the tractor's body, so driving over them reports each one, and to
    // lift every wheel if wheel rays met triggers.
    patch.transform().SetPosition(
        {0, 0.5f, kDriveTestPatchesZ + kDriveTestPatchSize * static_cast<float>(i)});
    const Vec3 size(kDriveTestPatchSize, 1.0f, kDriveTestPatchSize);
    out.patches.push_back(&patch.AddComponent<BoxCollider>(size, true));
  }

  GameObject& camera = scene.Create("Main Camera");
  camera.SetTag("MainCamera");
  out.camera = &camera.AddComponent<ChaseCamera>();
  out.camera->SetTarget(out.tractor);

  out.controls = &BuildOnScreenControls();
  return out;
}

}  // namespace engine
