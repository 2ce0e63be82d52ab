// The farm's shape kit over the renderer's shared unit meshes.
#include "scenes/farm_art/art_kit.hpp"

#include <algorithm>
#include <utility>

#include "platform/render/light.hpp"
#include "platform/render/mesh.hpp"
#include "platform/render/mesh_renderer.hpp"

namespace scenes::farm_art {

namespace {

// Past this distance a prop's curve is a few pixels across at play distance, so fewer
// segments show no difference.
constexpr float kRoundFarDetail = 40.0f;

// Changes `near` itself and hands the same pointer back, so it needs a mesh built for this call: a
// far version set on a mesh used elsewhere would show there too.
engine::MeshPtr WithFar(engine::MeshPtr near, engine::MeshPtr far) {
  near->lowDetail = std::move(far);
  near->lowDetailDistance = kRoundFarDetail;
  return near;
}

// Built on the first call and kept, so parts of this shape share one mesh. Radius 0.5 makes it one
// unit across, which lets a part's scale stand for its full size.
const engine::MeshPtr& RoundSphere() {
  static const engine::MeshPtr m =
      WithFar(engine::Meshes::Sphere(0.5f, 14, 9), engine::Meshes::Sphere(0.5f, 9, 6));
  return m;
}

const engine::MeshPtr& RoundCone() {
  static const engine::MeshPtr m =
      WithFar(engine::Meshes::Cone(0.5f, 1.0f, 14), engine::Meshes::Cone(0.5f, 1.0f, 9));
  return m;
}

// A ring the size of a hand: a steering wheel, a hitch's eye.
const engine::MeshPtr& LowTorus() {
  static const engine::MeshPtr m = engine::Meshes::Torus(0.5f, 0.15f, 16, 8);
  return m;
}

// `kBox` has no case of its own: it falls to the default, as would a value outside the enum.
const engine::MeshPtr& MeshOf(Shape shape) {
  switch (shape) {
    case kRoundSphere:
      return RoundSphere();
    case kRoundCone:
      return RoundCone();
    case kLowSphere:
      return engine::Meshes::LowSphere();
    case kLowCylinder:
      return engine::Meshes::LowCylinder();
    case kLowCone:
      return engine::Meshes::LowCone();
    case kCylinder:
      return engine::Meshes::UnitCylinder();
    case kCone:
      return engine::Meshes::UnitCone();
    case kSphere:
      return engine::Meshes::UnitSphere();
    case kTorus:
      return engine::Meshes::UnitTorus();
    case kLowTorus:
      return LowTorus();
    default:
      return engine::Meshes::UnitBox();
  }
}

}  // namespace

engine::GameObject& Node(engine::Transform& parent, std::string name, engine::Vec3 position) {
  engine::GameObject& node = engine::GameObject::Create(std::move(name), &parent);
  node.transform().SetLocalPosition(position);
  return node;
}

engine::GameObject& Part(engine::Transform& parent, std::string name, engine::Vec3 position,
                         engine::Vec3 size, engine::Color color, Shape shape) {
  engine::GameObject& part = Node(parent, std::move(name), position);
  // The shared cylinder is two units tall; every other shape spans one unit.
  if (shape == kCylinder || shape == kLowCylinder) size.y *= 0.5f;
  part.transform().SetLocalScale(size);
  part.AddComponent<engine::MeshRenderer>(MeshOf(shape), color);
  return part;
}

// `size` is measured along the shape's own axes, before the turn. A cylinder with size.y 3 turned
// 90 about Z ends up 3 long along X.
engine::GameObject& PartRot(engine::Transform& parent, std::string name, engine::Vec3 position,
                            engine::Vec3 size, engine::Color color, Shape shape,
                            engine::Vec3 euler) {
  engine::GameObject& part = Part(parent, std::move(name), position, size, color, shape);
  part.transform().SetLocalRotation(engine::Rotation::Euler(euler.x, euler.y, euler.z));
  return part;
}

// Only renderers that exist at the time of the call are changed, so call it after the last part
// has been added.
engine::GameObject& NoShadows(engine::GameObject& root) {
  for (engine::MeshRenderer* mr : root.GetComponentsInChildren<engine::MeshRenderer>(true))
    mr->castShadows = false;
  return root;
}

engine::GameObject& Wheel(engine::Transform& parent, std::string name, engine::Vec3 position,
                          float radius, float width, engine::Color hub) {
  engine::GameObject& wheel = Node(parent, std::move(name), position);
  PartRot(wheel.transform(), "Tyre", engine::Vec3(0), engine::Vec3(radius * 2, width, radius * 2),
          palette::kTyre, kCylinder, engine::Vec3(0, 0, 90));
  // The hub goes on the side facing away from the parent's centre line; x = 0 counts as the right.
  // Its outer face lies 0.3 + 0.25 = 0.55 widths from the middle, just past the tyre's 0.5, so it
  // isn't buried in the tyre.
  const float side = position.x >= 0 ? 1.0f : -1.0f;
  PartRot(wheel.transform(), "Hub", engine::Vec3(side * width * 0.3f, 0, 0),
          engine::Vec3(radius * 1.1f, width * 0.5f, radius * 1.1f), hub, kCylinder,
          engine::Vec3(0, 0, 90));
  // Where the tyre meets the ground.
  auto& contact = wheel.AddComponent<engine::ContactShadow>();
  // Narrow wheels take the first value: radius 0.3 and width 0.14 give 0.24 against 0.126.
  contact.radius = std::max(radius * 0.8f, width * 0.9f);
  // Measured from the axle: radius 0.3 gives -0.27, which is 3 cm above the tyre's lowest point.
  contact.offset = engine::Vec3(0, 0.03f - radius, 0);
  return wheel;
}

}  // namespace scenes::farm_art
