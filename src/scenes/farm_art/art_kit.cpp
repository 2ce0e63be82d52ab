// The farm's shape kit over the renderer's shared unit meshes.
#include "scenes/farm_art/art_kit.hpp"

#include "platform/render/mesh.hpp"
#include "platform/render/mesh_renderer.hpp"

namespace scenes::farm_art {

namespace {

const engine::MeshPtr& MeshOf(Shape shape) {
  switch (shape) {
    case kCylinder:
      return engine::Meshes::UnitCylinder();
    case kCone:
      return engine::Meshes::UnitCone();
    case kSphere:
      return engine::Meshes::UnitSphere();
    case kTorus:
      return engine::Meshes::UnitTorus();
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
  if (shape == kCylinder) size.y *= 0.5f;
  part.transform().SetLocalScale(size);
  part.AddComponent<engine::MeshRenderer>(MeshOf(shape), color);
  return part;
}

engine::GameObject& PartRot(engine::Transform& parent, std::string name, engine::Vec3 position,
                            engine::Vec3 size, engine::Color color, Shape shape,
                            engine::Vec3 euler) {
  engine::GameObject& part = Part(parent, std::move(name), position, size, color, shape);
  part.transform().SetLocalRotation(engine::Rotation::Euler(euler.x, euler.y, euler.z));
  return part;
}

engine::GameObject& Wheel(engine::Transform& parent, std::string name, engine::Vec3 position,
                          float radius, float width, engine::Color hub) {
  engine::GameObject& wheel = Node(parent, std::move(name), position);
  PartRot(wheel.transform(), "Tyre", engine::Vec3(0), engine::Vec3(radius * 2, width, radius * 2),
          palette::kTyre, kCylinder, engine::Vec3(0, 0, 90));
  const float side = position.x >= 0 ? 1.0f : -1.0f;
  PartRot(wheel.transform(), "Hub", engine::Vec3(side * width * 0.3f, 0, 0),
          engine::Vec3(radius * 1.1f, width * 0.5f, radius * 1.1f), hub, kCylinder,
          engine::Vec3(0, 0, 90));
  return wheel;
}

}  // namespace scenes::farm_art
