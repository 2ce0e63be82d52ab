// The farm world every level shares: grass and roads, the field plots, the farmyard with its
// barn and fences, a pond and a ring of trees, with colliders where a tractor would hit.
#include <cmath>

#include "platform/physics/collider.hpp"
#include "scenes/farm/farm_parts.hpp"
#include "scenes/farm_art/art_kit.hpp"
#include "scenes/farm_art/farm_models.hpp"

namespace scenes::farm {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vec3;
namespace art = scenes::farm_art;

void Solid(GameObject& go, Vec3 size, Vec3 centre) {
  auto& box = go.AddComponent<engine::BoxCollider>(size);
  box.SetCenter(centre);
}

}  // namespace

void BuildWorld(Transform& root) {
  GameObject& ground = art::Node(root, "Ground", Vec3(0, -0.5f, 0));
  ground.AddComponent<engine::BoxCollider>(Vec3(kGroundSize, 1, kGroundSize));
  // The ground only receives shadows: casting, its top face would just shade itself.
  art::NoShadows(art::Part(ground.transform(), "Grass", Vec3(0), Vec3(kGroundSize, 1, kGroundSize),
                           Color::Hex(0x69a84a)));

  // Field plots: the level's fields lie on them, so the soil shows around the patches.
  struct Plot {
    Vec3 centre;
    Vec3 size;
  };
  const Plot plots[] = {{Vec3(0, 0, -24), Vec3(34, 0, 30)},
                        {Vec3(40, 0, -40), Vec3(40, 0, 34)},
                        {Vec3(-45, 0, -55), Vec3(40, 0, 40)}};
  for (const Plot& p : plots) {
    art::NoShadows(art::Part(root, "Plot", p.centre + Vec3(0, 0.01f, 0),
                             Vec3(p.size.x, 0.02f, p.size.z), Color::Hex(0x8a6a3e)));
    art::NoShadows(art::Part(root, "PlotEdge", p.centre + Vec3(0, 0.005f, 0),
                             Vec3(p.size.x + 1.5f, 0.01f, p.size.z + 1.5f), Color::Hex(0x6a9a48)));
  }
  // Dirt tracks joining the yard, the fields, the silo and the pen.
  auto track = [&](Vec3 a, Vec3 b) {
    const Vec3 d = b - a;
    const float len = std::sqrt(d.x * d.x + d.z * d.z);
    GameObject& t = art::Part(root, "Track", (a + b) * 0.5f + Vec3(0, 0.015f, 0),
                              Vec3(5, 0.02f, len), Color::Hex(0xc2a878));
    t.transform().SetLocalRotation(engine::Rotation::Euler(0, std::atan2(d.x, d.z) * 57.29578f, 0));
    art::NoShadows(t);
  };
  track(Vec3(-6, 0, 10), Vec3(0, 0, -6));
  track(Vec3(0, 0, -6), Vec3(-30, 0, -16));
  track(Vec3(0, 0, -6), Vec3(24, 0, -10));
  track(Vec3(-6, 0, 10), Vec3(22, 0, 4));

  // The farmyard.
  GameObject& barn = art::BuildBarn(root, Vec3(-24, 0, 26), 180);
  Solid(barn, Vec3(10, 7, 8), Vec3(0, 3.5f, 0));
  GameObject& shed = art::Node(root, "Shed", Vec3(-34, 0, 10));
  art::Part(shed.transform(), "Walls", Vec3(0, 1.6f, 0), Vec3(6, 3.2f, 5), Color::Hex(0xc9b58a));
  art::PartRot(shed.transform(), "Roof", Vec3(0, 3.5f, 0), Vec3(6.6f, 0.25f, 5.8f),
               Color::Hex(0x5b5e66), art::kBox, Vec3(8, 0, 0));
  Solid(shed, Vec3(6, 3.2f, 5), Vec3(0, 1.6f, 0));
  art::BuildFence(root, Vec3(-40, 0, 34), Vec3(-8, 0, 34));
  art::BuildFence(root, Vec3(-40, 0, 34), Vec3(-40, 0, 0));
  art::BuildFence(root, Vec3(-8, 0, 34), Vec3(-8, 0, 22));
  // Hay bales and a pond by the yard.
  for (int i = 0; i < 4; ++i) {
    GameObject& bale =
        art::PartRot(root, "Bale", Vec3(-16.0f + 1.9f * static_cast<float>(i), 0.7f, 30),
                     Vec3(1.4f, 1.6f, 1.4f), art::palette::kStraw, art::kCylinder, Vec3(0, 0, 90));
    (void)bale;
  }
  art::NoShadows(art::Part(root, "Pond", Vec3(30, 0.02f, 28), Vec3(14, 0.04f, 9),
                           art::palette::kWater, art::kCylinder));
  art::NoShadows(art::Part(root, "PondBank", Vec3(30, 0.01f, 28), Vec3(15.5f, 0.03f, 10.5f),
                           Color::Hex(0xb8a070), art::kCylinder));

  // Trees round the farm, kept off the fields and tracks.
  const float trees[][3] = {{-50, 30, 1.2f}, {-56, 12, 1.0f},  {-52, -10, 1.3f}, {-20, 45, 1.1f},
                            {0, 42, 1.4f},   {18, 44, 1.0f},   {44, 30, 1.2f},   {52, 10, 1.3f},
                            {60, -12, 1.1f}, {24, -64, 1.2f},  {0, -50, 1.0f},   {-20, -48, 1.3f},
                            {70, -50, 1.4f}, {-70, -30, 1.2f}, {-12, 40, 0.9f},  {36, 14, 0.9f}};
  int k = 0;
  for (const auto& t : trees) {
    GameObject& tree = art::BuildTree(root, Vec3(t[0], 0, t[1]), t[2], k++);
    Solid(tree, Vec3(0.8f, 3, 0.8f), Vec3(0, 1.5f, 0));
  }
}

}  // namespace scenes::farm
