// The drive test scene's layout.
#include "platform/vehicle/drive_test_scene.hpp"

#include <string>

#include "platform/core/game_object.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/joints.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/vehicle/chase_camera.hpp"
#include "platform/vehicle/on_screen_controls.hpp"
#include "platform/vehicle/tractor.hpp"

namespace engine {
namespace {

// Plain shapes to look at; the physics does not need them.
void Show(GameObject& go, MeshPtr mesh, Color colour, Vec3 at = Vec3(0), Vec3 turn = Vec3(0)) {
  // The shape goes on a child, so its offset and turn never move the object itself or the collider
  // on it.
  GameObject& look = GameObject::Create("Look", &go.transform());
  look.transform().SetLocalPosition(at);
  look.transform().SetLocalEulerAngles(turn);
  look.AddComponent<MeshRenderer>(std::move(mesh), colour);
}

// The part is looked up by name, and a name that is not found draws nothing, so these strings must
// match the names the vehicle builders use.
void ShowPart(GameObject& root, const char* part, Vec3 size, Color colour) {
  if (Transform* t = root.transform().Find(part)) Show(t->gameObject(), Meshes::Box(size), colour);
}

// The quarter turn about Z swings the mesh's Y axis onto X, across the vehicle, as an axle lies.
// It is set on the "Look" child, so the wheel's own rotation is untouched.
void ShowWheel(GameObject& root, const char* wheel, float radius, float width) {
  if (Transform* t = root.transform().Find(wheel))
    Show(t->gameObject(), Meshes::Cylinder(radius, width), Color::Hex(0x2b2b2b), Vec3(0),
         {0, 0, 90});
}

}  // namespace

DriveTestScene BuildDriveTestScene(Scene& scene) {
  DriveTestScene out;
  GameObject& ground = scene.Create("Ground");
  // Half the slab's thickness down, which puts its top face at y = 0.
  ground.transform().SetPosition({0, -0.5f, 0});
  ground.AddComponent<BoxCollider>(Vec3(400, 1, 400));
  Show(ground, Meshes::Box(Vec3(400, 1, 400)), Color::Hex(0x6aa84f));
  out.ground = &ground;

  GameObject& tractor = scene.Create("Tractor");
  out.tractor = &BuildTractor(tractor);
  GameObject& trolley = scene.Create("Trolley");
  out.trolley = &BuildTrolley(trolley);
  // The hitch joins two finished vehicles, so both must be built before this call.
  HitchTrolley(trolley, *out.tractor);
  ShowPart(tractor, "Body", {1.1f, 0.9f, 3.4f}, Color::Hex(0xc0392b));
  ShowPart(tractor, "Cab", {1.4f, 1.3f, 1.3f}, Color::Hex(0xe6e6e6, 0.85f));
  for (const char* w : {"Wheel FL", "Wheel FR"}) ShowWheel(tractor, w, 0.45f, 0.35f);
  for (const char* w : {"Wheel RL", "Wheel RR"}) ShowWheel(tractor, w, 0.75f, 0.5f);
  ShowPart(trolley, "Bed", {1.6f, 0.7f, 2.6f}, Color::Hex(0x2e86c1));
  for (const char* w : {"Wheel L", "Wheel R"}) ShowWheel(trolley, w, 0.45f, 0.3f);
  Show(trolley, Meshes::Box({0.15f, 0.15f, 1.1f}), Color::Hex(0x555555), {0, 0.75f, 1.8f});

  GameObject& gate = scene.Create("Gate");
  gate.transform().SetPosition({0, 2, kDriveTestGateZ});
  // Centred at y = 2 and 4 tall, the trigger reaches from the ground to y = 4.
  out.gate = &gate.AddComponent<BoxCollider>(Vec3(8, 4, 1), true);
  for (float x : {-4.0f, 4.0f})
    Show(gate, Meshes::Box({0.3f, 4, 0.3f}), Color::Hex(0xf1c40f), {x, 0, 0});
  // The posts' centres are 8 apart, and one post width of 0.3 more makes the bar flush with their
  // outer sides.
  Show(gate, Meshes::Box({8.3f, 0.3f, 0.3f}), Color::Hex(0xf1c40f), {0, 2, 0});

  GameObject& field = scene.Create("Patches");
  // The step equals the patch size, so neighbours touch: centres run 40, 43 and so on to 97,
  // covering z from 38.5 to 98.5.
  for (int i = 0; i < kDriveTestPatchCount; ++i) {
    GameObject& patch = scene.Create("Patch " + std::to_string(i), &field.transform());
    // Tall enough to reach the tractor's body, so driving over them reports each one, and to
    // lift every wheel if wheel rays met triggers.
    patch.transform().SetPosition(
        {0, 0.5f, kDriveTestPatchesZ + kDriveTestPatchSize * static_cast<float>(i)});
    const Vec3 size(kDriveTestPatchSize, 1.0f, kDriveTestPatchSize);
    out.patches.push_back(&patch.AddComponent<BoxCollider>(size, true));
    // The tile is 0.2 smaller than its trigger so that a gap shows between patches. Its underside
    // is at 0.5 - 0.47 - 0.025 = 0.005, just clear of the ground so the two surfaces do not
    // flicker.
    Show(patch, Meshes::Box({kDriveTestPatchSize - 0.2f, 0.05f, kDriveTestPatchSize - 0.2f}),
         Color::Hex(i % 2 ? 0xb7950b : 0xd4ac0d), {0, -0.47f, 0});
  }

  GameObject& camera = scene.Create("Main Camera");
  camera.SetTag("MainCamera");
  camera.AddComponent<Camera>();
  out.camera = &camera.AddComponent<ChaseCamera>();
  // Far enough back to see the tractor over its trolley.
  out.camera->SetHeight(6);
  out.camera->SetDistance(14);
  // Setting the target also snaps the camera into place, so height and distance are set first.
  out.camera->SetTarget(out.tractor);

  out.controls = &BuildOnScreenControls();
  return out;
}

}  // namespace engine
