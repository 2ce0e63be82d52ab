// Tractor and trolley builders.
#include "platform/vehicle/tractor.hpp"

#include "platform/core/game_object.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/joints.hpp"
#include "platform/physics/rigidbody.hpp"

namespace engine {
namespace {

// Assembles vehicles on a game object the caller supplies: a Rigidbody first, then child objects
// with box colliders, then a VehicleController and its wheels. The body goes on before the
// controller, which logs an error if it is enabled without one. BuildTractor connects the player's
// controls, while BuildTrolley sets no control source and no engine force. HitchTrolley takes a
// finished tractor, moves the trolley to it and joins the two.
GameObject& Part(GameObject& root, const char* name, Vec3 at, const std::string& tag) {
  GameObject& go = GameObject::Create(name, &root.transform());
  go.transform().SetLocalPosition(at);
  go.SetTag(tag);
  return go;
}

void Wheel(VehicleController& v, GameObject& root, const char* name, Vec3 centre, float radius,
           bool steered, bool driven) {
  constexpr float kRest = 0.3f;
  // About what the springs give under the vehicle's weight: unladen they are this much longer,
  // so with the weight on them the wheels sit where the model has them.
  constexpr float kSag = 0.11f;
  GameObject& visual = GameObject::Create(name, &root.transform());
  visual.transform().SetLocalPosition(centre);
  WheelSettings w;
  // The controller wants the top of the suspension, so the mount sits kRest above the modelled
  // centre. For a centre at y 0.45 the mount is at 0.75; unladen, the wheel hangs 0.41 below it at
  // 0.34, and the weight brings it back up to about 0.45.
  w.connection = centre + Vec3(0, kRest, 0);
  w.radius = radius;
  w.suspensionRestLength = kRest + kSag;
  w.steered = steered;
  w.driven = driven;
  w.visual = &visual;
  v.AddWheel(w);
}

}  // namespace

VehicleController& BuildTractor(GameObject& root, const TractorOptions& options) {
  auto& rb = root.AddComponent<Rigidbody>(options.mass);
  // Low and a little toward the big rear wheels, where a tractor's weight is.
  rb.SetCenterOfMass({0, 0.55f, -0.3f});
  rb.SetAngularDrag(0.1f);
  Part(root, "Body", {0, 1.15f, 0.2f}, options.bodyTag)
      .AddComponent<BoxCollider>(Vec3(1.1f, 0.9f, 3.4f));
  Part(root, "Cab", {0, 2.2f, -0.7f}, options.bodyTag)
      .AddComponent<BoxCollider>(Vec3(1.4f, 1.3f, 1.3f));
  auto& v = root.AddComponent<VehicleController>(options.settings);
  Wheel(v, root, "Wheel FL", {-0.85f, 0.45f, 1.3f}, 0.45f, true, false);
  Wheel(v, root, "Wheel FR", {0.85f, 0.45f, 1.3f}, 0.45f, true, false);
  Wheel(v, root, "Wheel RL", {-0.95f, 0.75f, -1.1f}, 0.75f, false, true);
  Wheel(v, root, "Wheel RR", {0.95f, 0.75f, -1.1f}, 0.75f, false, true);
  v.SetControls(DriveControls::Player());
  return v;
}

Prefab TractorPrefab(TractorOptions options) {
  return Prefab{"Tractor", [options](GameObject& root) { BuildTractor(root, options); }};
}

VehicleController& BuildTrolley(GameObject& root, const TrolleyOptions& options) {
  auto& rb = root.AddComponent<Rigidbody>(options.mass);
  rb.SetCenterOfMass({0, 0.6f, 0});
  Part(root, "Bed", {0, 1.05f, 0}, options.bodyTag)
      .AddComponent<BoxCollider>(Vec3(1.6f, 0.7f, 2.6f));
  // With no pedal pressed the controller brakes with coastingForce, so the trolley rolls against
  // 60 N, 30 on each of its two wheels.
  VehicleSettings free;
  free.maxEngineForce = 0;
  free.coastingForce = 60;
  free.maxSteerAngle = 0;
  auto& v = root.AddComponent<VehicleController>(free);
  Wheel(v, root, "Wheel L", {-0.95f, 0.45f, 0}, 0.45f, false, false);
  Wheel(v, root, "Wheel R", {0.95f, 0.45f, 0}, 0.45f, false, false);
  return v;
}

PointJoint& HitchTrolley(GameObject& trolley, VehicleController& tractor) {
  Transform& t = tractor.transform();
  const Quat r = t.rotation();
  trolley.transform().SetRotation(r);
  // The drawbar eye lies at position + r * kTrolleyDrawbar, so taking that offset off the hitch's
  // world point puts the eye on it. For an unrotated, unscaled tractor at the origin the trolley
  // lands at z = -2.2 - 2.3 = -4.5. The trolley's own scale is taken to be 1.
  trolley.transform().SetPosition(t.TransformPoint(kTractorHitch) - r * kTrolleyDrawbar);
  auto& joint = trolley.AddComponent<PointJoint>();
  joint.SetAnchor(kTrolleyDrawbar);
  joint.SetConnectedAnchor(kTractorHitch);
  joint.SetConnectedBody(tractor.body());
  return joint;
}

}  // namespace engine
