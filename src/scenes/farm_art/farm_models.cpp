// The farm's procedural models, all from the shared shape kit: chunky proportions, rounded
// ends (spheres and cylinders on boxes) and a small palette, so the world reads at a glance.
#include "scenes/farm_art/farm_models.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/render/light.hpp"
#include "platform/render/particle_system.hpp"
#include "scenes/farm_art/art_kit.hpp"

namespace scenes::farm_art {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vec3;
namespace p = palette;

constexpr Color kImplementRed = Color::Hex(0xd64541);
constexpr Color kImplementBlue = Color::Hex(0x3d7cc9);
constexpr Color kImplementGreen = Color::Hex(0x5aa843);
constexpr Color kImplementYellow = Color::Hex(0xf0b429);
constexpr Color kImplementOrange = Color::Hex(0xe8742a);

void Frame(Transform& t, float width, float z) {
  PartRot(t, "Frame", Vec3(0, 0.55f, z), Vec3(0.16f, width, 0.16f), p::kDarkSteel, kCylinder,
          Vec3(0, 0, 90));
  Part(t, "Mast", Vec3(0, 0.8f, 0.05f), Vec3(0.12f, 0.6f, 0.12f), p::kDarkSteel);
}

void SmallWheel(Transform& t, float x, float z, float r) {
  Wheel(t, "Wheel", Vec3(x, r, z), r, 0.14f, p::kSteel);
}

GameObject& Plough(Transform& t, Transform** fx) {
  GameObject& root = Node(t, "Plough", Vec3(0));
  Transform& r = root.transform();
  Frame(r, 2.6f, -0.3f);
  PartRot(r, "Beam", Vec3(0, 0.55f, -0.9f), Vec3(0.14f, 0.14f, 1.6f), kImplementRed, kBox,
          Vec3(0, 20, 0));
  for (int i = 0; i < 4; ++i) {
    const float x = -1.05f + 0.7f * static_cast<float>(i);
    const float z = -0.5f - 0.35f * static_cast<float>(i);
    Part(r, "Leg", Vec3(x, 0.35f, z), Vec3(0.08f, 0.45f, 0.08f), kImplementRed);
    PartRot(r, "Mouldboard", Vec3(x + 0.12f, 0.12f, z - 0.05f), Vec3(0.08f, 0.32f, 0.55f),
            p::kSteel, kBox, Vec3(0, 30, -25));
    PartRot(r, "Share", Vec3(x, 0.03f, z + 0.25f), Vec3(0.12f, 0.05f, 0.3f), p::kDarkSteel, kCone,
            Vec3(90, 0, 0));
  }
  SmallWheel(r, 1.3f, -1.6f, 0.3f);
  if (fx) *fx = &Node(r, "Effect", Vec3(0, 0.2f, -1.9f)).transform();
  return root;
}

GameObject& Seeder(Transform& t, Transform** fx) {
  GameObject& root = Node(t, "Seeder", Vec3(0));
  Transform& r = root.transform();
  Frame(r, 2.8f, -0.3f);
  Part(r, "Hopper", Vec3(0, 1.0f, -0.9f), Vec3(2.6f, 0.6f, 0.8f), kImplementGreen);
  Part(r, "HopperLid", Vec3(0, 1.33f, -0.9f), Vec3(2.62f, 0.1f, 0.82f), kImplementYellow);
  PartRot(r, "HopperTop", Vec3(0, 1.3f, -0.9f), Vec3(0.8f, 2.6f, 0.3f), kImplementGreen, kCylinder,
          Vec3(0, 0, 90));
  for (int i = 0; i < 8; ++i) {
    const float x = -1.2f + 0.343f * static_cast<float>(i);
    PartRot(r, "Disc", Vec3(x, 0.18f, -0.9f), Vec3(0.34f, 0.04f, 0.34f), p::kSteel, kCylinder,
            Vec3(0, 0, 90));
    Part(r, "Tube", Vec3(x, 0.55f, -0.9f), Vec3(0.05f, 0.5f, 0.05f), p::kDarkSteel, kCylinder);
  }
  SmallWheel(r, 1.45f, -1.4f, 0.3f);
  SmallWheel(r, -1.45f, -1.4f, 0.3f);
  if (fx) *fx = &Node(r, "Effect", Vec3(0, 0.2f, -1.4f)).transform();
  return root;
}

GameObject& Spreader(Transform& t, Transform** fx) {
  GameObject& root = Node(t, "Spreader", Vec3(0));
  Transform& r = root.transform();
  Frame(r, 1.6f, -0.3f);
  PartRot(r, "Hopper", Vec3(0, 1.05f, -0.8f), Vec3(1.5f, 1.0f, 1.5f), kImplementBlue, kCone,
          Vec3(180, 0, 0));
  Part(r, "Rim", Vec3(0, 1.55f, -0.8f), Vec3(1.55f, 0.12f, 1.55f), kImplementYellow, kCylinder);
  for (float x : {-0.35f, 0.35f})
    Part(r, "SpinDisc", Vec3(x, 0.45f, -0.95f), Vec3(0.6f, 0.05f, 0.6f), p::kSteel, kCylinder);
  if (fx) *fx = &Node(r, "Effect", Vec3(0, 0.5f, -1.3f)).transform();
  return root;
}

GameObject& WaterTank(Transform& t, Transform** fx) {
  GameObject& root = Node(t, "WaterTank", Vec3(0));
  Transform& r = root.transform();
  Frame(r, 1.6f, -0.3f);
  PartRot(r, "Tank", Vec3(0, 1.0f, -1.3f), Vec3(1.4f, 2.0f, 1.4f), kImplementBlue, kCylinder,
          Vec3(90, 0, 0));
  for (float z : {-0.3f, -2.3f})
    Part(r, "TankEnd", Vec3(0, 1.0f, z), Vec3(1.4f, 1.4f, 0.35f), kImplementBlue, kSphere);
  for (float z : {-0.8f, -1.8f})
    PartRot(r, "Band", Vec3(0, 1.0f, z), Vec3(1.46f, 0.08f, 1.46f), p::kSteel, kCylinder,
            Vec3(90, 0, 0));
  PartRot(r, "Pipe", Vec3(0, 0.4f, -2.55f), Vec3(0.08f, 3.0f, 0.08f), p::kDarkSteel, kCylinder,
          Vec3(0, 0, 90));
  SmallWheel(r, 0.95f, -1.3f, 0.4f);
  SmallWheel(r, -0.95f, -1.3f, 0.4f);
  if (fx) *fx = &Node(r, "Effect", Vec3(0, 0.4f, -2.6f)).transform();
  return root;
}

GameObject& Sprayer(Transform& t, Transform** fx) {
  GameObject& root = Node(t, "Sprayer", Vec3(0));
  Transform& r = root.transform();
  Frame(r, 1.4f, -0.3f);
  Part(r, "Tank", Vec3(0, 1.05f, -0.85f), Vec3(1.2f, 1.0f, 1.0f), p::kWhite, kSphere);
  Part(r, "TankBase", Vec3(0, 0.7f, -0.85f), Vec3(1.1f, 0.3f, 0.9f), kImplementYellow);
  PartRot(r, "Boom", Vec3(0, 0.6f, -1.5f), Vec3(0.1f, 4.4f, 0.1f), kImplementYellow, kCylinder,
          Vec3(0, 0, 90));
  for (int i = 0; i < 9; ++i)
    Part(r, "Nozzle", Vec3(-2.0f + 0.5f * static_cast<float>(i), 0.5f, -1.5f),
         Vec3(0.07f, 0.16f, 0.07f), p::kDarkSteel, kCylinder);
  if (fx) *fx = &Node(r, "Effect", Vec3(0, 0.5f, -1.5f)).transform();
  return root;
}

GameObject& HarvesterHeader(Transform& t, Transform** fx) {
  GameObject& root = Node(t, "Harvester", Vec3(0));
  Transform& r = root.transform();
  // The header in front, hung from the front mount's arms.
  GameObject& header = Node(r, "Header", Vec3(0));
  Transform& h = header.transform();
  Part(h, "Trough", Vec3(0, 0.35f, 0.55f), Vec3(3.4f, 0.35f, 0.9f), kImplementYellow);
  Part(h, "Back", Vec3(0, 0.7f, 0.15f), Vec3(3.4f, 0.7f, 0.12f), kImplementYellow);
  for (float x : {-1.72f, 1.72f})
    Part(h, "SideShield", Vec3(x, 0.55f, 0.55f), Vec3(0.08f, 0.7f, 1.0f), kImplementOrange);
  PartRot(h, "Auger", Vec3(0, 0.45f, 0.45f), Vec3(0.35f, 3.2f, 0.35f), p::kSteel, kCylinder,
          Vec3(0, 0, 90));
  Part(h, "CutterBar", Vec3(0, 0.16f, 1.05f), Vec3(3.4f, 0.06f, 0.12f), p::kDarkSteel);
  GameObject& reel = Node(h, "Reel", Vec3(0, 0.95f, 0.85f));
  PartRot(reel.transform(), "Shaft", Vec3(0), Vec3(0.12f, 3.2f, 0.12f), p::kDarkSteel, kCylinder,
          Vec3(0, 0, 90));
  for (int i = 0; i < 5; ++i) {
    GameObject& bat = Node(reel.transform(), "Bat", Vec3(0));
    bat.transform().SetLocalRotation(engine::Rotation::Euler(72.0f * static_cast<float>(i), 0, 0));
    Part(bat.transform(), "Slat", Vec3(0, 0.38f, 0), Vec3(3.1f, 0.06f, 0.08f), kImplementRed);
  }
  for (float x : {-1.3f, 1.3f})
    PartRot(h, "Arm", Vec3(x, 0.7f, -0.3f), Vec3(0.1f, 1.1f, 0.1f), p::kDarkSteel, kCylinder,
            Vec3(70, 0, 0));
  if (fx) *fx = &Node(r, "Effect", Vec3(0, 0.4f, 1.1f)).transform();
  return root;
}

GameObject& CropRemover(Transform& t, Transform** fx) {
  GameObject& root = Node(t, "CropRemover", Vec3(0));
  Transform& r = root.transform();
  Frame(r, 2.6f, -0.3f);
  Part(r, "Hood", Vec3(0, 0.5f, -0.9f), Vec3(2.8f, 0.55f, 1.0f), kImplementOrange);
  PartRot(r, "HoodTop", Vec3(0, 0.76f, -0.9f), Vec3(1.0f, 2.8f, 0.4f), kImplementOrange, kCylinder,
          Vec3(0, 0, 90));
  PartRot(r, "Rotor", Vec3(0, 0.2f, -0.9f), Vec3(0.4f, 2.7f, 0.4f), p::kDarkSteel, kCylinder,
          Vec3(0, 0, 90));
  PartRot(r, "Roller", Vec3(0, 0.18f, -1.55f), Vec3(0.36f, 2.7f, 0.36f), p::kSteel, kCylinder,
          Vec3(0, 0, 90));
  if (fx) *fx = &Node(r, "Effect", Vec3(0, 0.2f, -1.6f)).transform();
  return root;
}

GameObject& Leveller(Transform& t, Transform** fx) {
  GameObject& root = Node(t, "Leveller", Vec3(0));
  Transform& r = root.transform();
  Frame(r, 2.2f, -0.3f);
  for (float x : {-0.9f, 0.9f})
    PartRot(r, "Arm", Vec3(x, 0.4f, -0.7f), Vec3(0.1f, 0.9f, 0.1f), p::kDarkSteel, kCylinder,
            Vec3(60, 0, 0));
  PartRot(r, "Blade", Vec3(0, 0.25f, -1.1f), Vec3(3.2f, 0.5f, 0.12f), kImplementYellow, kBox,
          Vec3(-15, 0, 0));
  PartRot(r, "Edge", Vec3(0, 0.02f, -1.05f), Vec3(0.08f, 3.2f, 0.08f), p::kSteel, kCylinder,
          Vec3(0, 0, 90));
  for (float x : {-1.6f, 1.6f})
    Part(r, "EndPlate", Vec3(x, 0.3f, -1.1f), Vec3(0.06f, 0.6f, 0.5f), kImplementYellow);
  if (fx) *fx = &Node(r, "Effect", Vec3(0, 0.2f, -1.3f)).transform();
  return root;
}

GameObject& GrainTrolley(Transform& t, Transform** fx) {
  GameObject& root = Node(t, "GrainTrolley", Vec3(0));
  Transform& r = root.transform();
  Part(r, "Drawbar", Vec3(0, 0.0f, -0.7f), Vec3(0.14f, 0.12f, 1.4f), p::kDarkSteel);
  Part(r, "Eye", Vec3(0, 0.0f, 0), Vec3(0.2f, 0.08f, 0.2f), p::kSteel, kTorus);
  Part(r, "Bed", Vec3(0, 0.35f, -3.0f), Vec3(2.0f, 0.15f, 3.6f), p::kDarkSteel);
  for (float x : {-0.98f, 0.98f})
    Part(r, "Side", Vec3(x, 0.85f, -3.0f), Vec3(0.08f, 0.9f, 3.6f), kImplementRed);
  for (float z : {-1.22f, -4.78f})
    Part(r, "End", Vec3(0, 0.85f, z), Vec3(2.04f, 0.9f, 0.08f), kImplementRed);
  Part(r, "Rail", Vec3(0, 1.32f, -3.0f), Vec3(2.1f, 0.06f, 3.7f), kImplementYellow);
  Wheel(r, "Wheel L", Vec3(-1.2f, 0.2f - 0.75f + 0.55f, -3.0f), 0.55f, 0.35f, p::kSteel);
  Wheel(r, "Wheel R", Vec3(1.2f, 0.2f - 0.75f + 0.55f, -3.0f), 0.55f, 0.35f, p::kSteel);
  if (fx) *fx = &Node(r, "Effect", Vec3(1.0f, 1.3f, -4.8f)).transform();
  return root;
}

GameObject& AnimalTrolley(Transform& t, Transform** fx) {
  GameObject& root = Node(t, "AnimalTrolley", Vec3(0));
  Transform& r = root.transform();
  Part(r, "Drawbar", Vec3(0, 0.0f, -0.7f), Vec3(0.14f, 0.12f, 1.4f), p::kDarkSteel);
  Part(r, "Eye", Vec3(0, 0.0f, 0), Vec3(0.2f, 0.08f, 0.2f), p::kSteel, kTorus);
  Part(r, "Floor", Vec3(0, 0.3f, -3.1f), Vec3(2.1f, 0.15f, 3.8f), p::kDarkWood);
  GameObject& bed = Node(r, "Bed", Vec3(0, 0.38f, -3.1f));
  (void)bed;
  for (float x : {-1.04f, 1.04f}) {
    for (int s = 0; s < 4; ++s)
      Part(r, "Slat", Vec3(x, 0.55f + 0.38f * static_cast<float>(s), -3.1f),
           Vec3(0.07f, 0.2f, 3.8f), p::kWood);
    for (int post = 0; post < 4; ++post)
      Part(r, "Post", Vec3(x, 1.0f, -1.3f - 1.2f * static_cast<float>(post)),
           Vec3(0.1f, 1.5f, 0.1f), kImplementGreen);
  }
  Part(r, "Front", Vec3(0, 1.0f, -1.2f), Vec3(2.16f, 1.5f, 0.08f), kImplementGreen);
  Part(r, "Roof", Vec3(0, 1.82f, -3.1f), Vec3(2.3f, 0.1f, 4.0f), kImplementGreen);
  PartRot(r, "RoofTop", Vec3(0, 1.86f, -3.1f), Vec3(2.2f, 3.9f, 0.35f), kImplementGreen, kCylinder,
          Vec3(90, 0, 0));
  // The ramp door, hinged along its bottom edge at the back; its child stands up when closed.
  GameObject& door = Node(r, "Door", Vec3(0, 0.3f, -5.0f));
  Part(door.transform(), "Ramp", Vec3(0, 0.75f, 0), Vec3(2.0f, 1.5f, 0.08f), kImplementYellow);
  for (int s = 0; s < 5; ++s)
    Part(door.transform(), "Cleat", Vec3(0, 0.2f + 0.28f * static_cast<float>(s), -0.06f),
         Vec3(1.9f, 0.05f, 0.05f), p::kWood);
  Wheel(r, "Wheel L", Vec3(-1.25f, 0.0f, -3.1f), 0.5f, 0.32f, p::kSteel);
  Wheel(r, "Wheel R", Vec3(1.25f, 0.0f, -3.1f), 0.5f, 0.32f, p::kSteel);
  if (fx) *fx = nullptr;
  return root;
}

}  // namespace

const char* WorkTag(int implement) {
  switch (implement) {
    case kPlough:
      return "Plough";
    case kSeeder:
      return "SmallWheat";
    case kSpreader:
      return "Fertilizer";
    case kWaterTank:
      return "Water";
    case kSprayer:
      return "Pest";
    case kHarvesterHeader:
      return "harvester";
    case kCropRemover:
      return "CropRemover";
    case kLeveller:
      return "Planer";
    default:
      return "";
  }
}

const char* ImplementName(int implement) {
  static const char* const kNames[kImplementCount] = {
      "Plough",    "Seeder",       "Spreader", "Water tank",    "Sprayer",
      "Harvester", "Crop remover", "Leveller", "Grain trolley", "Animal trolley"};
  return kNames[std::clamp(implement, 0, kImplementCount - 1)];
}

float WorkWidth(int implement) {
  switch (implement) {
    case kSprayer:
      return 4.4f;
    case kHarvesterHeader:
      return 3.4f;
    case kSpreader:
    case kWaterTank:
      return 3.0f;
    default:
      return 2.8f;
  }
}

GameObject& BuildImplementModel(Transform& parent, int implement, Transform** fx) {
  switch (implement) {
    case kPlough:
      return Plough(parent, fx);
    case kSeeder:
      return Seeder(parent, fx);
    case kSpreader:
      return Spreader(parent, fx);
    case kWaterTank:
      return WaterTank(parent, fx);
    case kSprayer:
      return Sprayer(parent, fx);
    case kHarvesterHeader:
      return HarvesterHeader(parent, fx);
    case kCropRemover:
      return CropRemover(parent, fx);
    case kLeveller:
      return Leveller(parent, fx);
    case kGrainTrolley:
      return GrainTrolley(parent, fx);
    default:
      return AnimalTrolley(parent, fx);
  }
}

AnimalTrolleyParts AnimalTrolleyPartsOf(GameObject& model) {
  AnimalTrolleyParts parts;
  if (Transform* d = model.transform().Find("Door")) parts.door = &d->gameObject();
  parts.bed = model.transform().Find("Bed");
  return parts;
}

GameObject& BuildAnimal(Transform& parent, int kind, Vec3 position, float heading) {
  GameObject& a = Node(parent, kind == 0 ? "Sheep" : kind == 1 ? "Cow" : "Pig", position);
  a.transform().SetLocalRotation(engine::Rotation::Euler(0, heading, 0));
  Transform& t = a.transform();
  if (kind == 0) {
    Part(t, "Wool", Vec3(0, 0.55f, 0), Vec3(0.7f, 0.55f, 0.95f), p::kWhite, kRoundSphere);
    Part(t, "Head", Vec3(0, 0.7f, 0.5f), Vec3(0.28f, 0.3f, 0.34f), Color::Hex(0x3a3430),
         kRoundSphere);
    for (float x : {-0.18f, 0.18f})
      for (float z : {-0.25f, 0.25f})
        Part(t, "Leg", Vec3(x, 0.15f, z), Vec3(0.09f, 0.32f, 0.09f), Color::Hex(0x3a3430),
             kLowCylinder);
  } else if (kind == 1) {
    const Color hide = Color::Hex(0xf4f1ea), patch = Color::Hex(0x2d2a28);
    Part(t, "Body", Vec3(0, 0.95f, 0), Vec3(0.9f, 0.8f, 1.6f), hide, kRoundSphere);
    Part(t, "Spot", Vec3(0.3f, 1.1f, -0.2f), Vec3(0.4f, 0.45f, 0.6f), patch, kRoundSphere);
    Part(t, "Head", Vec3(0, 1.15f, 0.9f), Vec3(0.42f, 0.45f, 0.55f), hide, kRoundSphere);
    Part(t, "Muzzle", Vec3(0, 1.02f, 1.12f), Vec3(0.32f, 0.22f, 0.2f), Color::Hex(0xe8a0a0),
         kRoundSphere);
    for (float x : {-0.22f, 0.22f})
      PartRot(t, "Horn", Vec3(x, 1.38f, 0.85f), Vec3(0.06f, 0.18f, 0.06f), p::kStraw, kLowCone,
              Vec3(0, 0, x > 0 ? -30.0f : 30.0f));
    for (float x : {-0.28f, 0.28f})
      for (float z : {-0.45f, 0.45f})
        Part(t, "Leg", Vec3(x, 0.3f, z), Vec3(0.14f, 0.6f, 0.14f), hide, kLowCylinder);
  } else {
    const Color pink = Color::Hex(0xf2a7b0);
    Part(t, "Body", Vec3(0, 0.45f, 0), Vec3(0.6f, 0.5f, 0.9f), pink, kRoundSphere);
    Part(t, "Snout", Vec3(0, 0.45f, 0.48f), Vec3(0.2f, 0.16f, 0.12f), Color::Hex(0xe08090),
         kLowCylinder);
    for (float x : {-0.15f, 0.15f})
      for (float z : {-0.22f, 0.22f})
        Part(t, "Leg", Vec3(x, 0.12f, z), Vec3(0.1f, 0.25f, 0.1f), pink, kLowCylinder);
  }
  return a;
}

GameObject& BuildFarmer(Transform& parent) {
  GameObject& f = Node(parent, "FarmerModel", Vec3(0));
  Transform& t = f.transform();
  auto& contact = f.AddComponent<engine::ContactShadow>();
  contact.radius = 0.42f;
  contact.offset = Vec3(0, 0.03f, 0);
  // Legs hang from the hips and arms from the shoulders, so a walk can swing them.
  for (float side : {-1.0f, 1.0f}) {
    GameObject& hip = Node(t, side < 0 ? "HipL" : "HipR", Vec3(side * 0.12f, 0.82f, 0));
    Part(hip.transform(), "Leg", Vec3(0, -0.4f, 0), Vec3(0.15f, 0.8f, 0.15f), p::kDenim,
         kCylinder);
    Part(hip.transform(), "Boot", Vec3(0, -0.76f, 0.05f), Vec3(0.16f, 0.12f, 0.26f),
         p::kDarkWood);
    GameObject& shoulder =
        Node(t, side < 0 ? "ShoulderL" : "ShoulderR", Vec3(side * 0.27f, 1.4f, 0));
    PartRot(shoulder.transform(), "Arm", Vec3(side * 0.02f, -0.25f, 0), Vec3(0.11f, 0.55f, 0.11f),
            p::kShirt, kCylinder, Vec3(0, 0, side * 10.0f));
    Part(shoulder.transform(), "Hand", Vec3(side * 0.05f, -0.54f, 0), Vec3(0.1f, 0.1f, 0.1f),
         p::kSkin, kSphere);
  }
  Part(t, "Torso", Vec3(0, 1.15f, 0), Vec3(0.44f, 0.6f, 0.28f), p::kShirt, kCylinder);
  Part(t, "Overalls", Vec3(0, 0.92f, 0.01f), Vec3(0.46f, 0.3f, 0.3f), p::kDenim, kCylinder);
  Part(t, "Bib", Vec3(0, 1.15f, 0.14f), Vec3(0.26f, 0.3f, 0.04f), p::kDenim);
  Part(t, "Head", Vec3(0, 1.62f, 0), Vec3(0.3f, 0.32f, 0.3f), p::kSkin, kSphere);
  Part(t, "Nose", Vec3(0, 1.6f, 0.15f), Vec3(0.07f, 0.07f, 0.07f), Color::Hex(0xe8a888), kSphere);
  Part(t, "HatBrim", Vec3(0, 1.75f, 0), Vec3(0.55f, 0.03f, 0.55f), p::kStraw, kCylinder);
  Part(t, "HatCrown", Vec3(0, 1.84f, 0), Vec3(0.3f, 0.18f, 0.3f), p::kStraw, kCylinder);
  Part(t, "HatBand", Vec3(0, 1.78f, 0), Vec3(0.31f, 0.04f, 0.31f), p::kShirt, kCylinder);
  return f;
}

GameObject& BuildBarn(Transform& parent, Vec3 at, float heading) {
  GameObject& b = Node(parent, "Barn", at);
  b.transform().SetLocalRotation(engine::Rotation::Euler(0, heading, 0));
  Transform& t = b.transform();
  Part(t, "Walls", Vec3(0, 2.5f, 0), Vec3(10, 5, 8), p::kBarnRed);
  // A pitched roof from two tilted slabs, with a white trim under it.
  for (float side : {-1.0f, 1.0f})
    PartRot(t, "Roof", Vec3(side * 2.6f, 6.35f, 0), Vec3(6.0f, 0.3f, 8.6f), Color::Hex(0x5b5e66),
            kBox, Vec3(0, 0, side * -35.0f));
  for (float z : {-4.0f, 4.0f}) {
    PartRot(t, "Gable", Vec3(0, 5.0f, z), Vec3(7.0f, 7.0f, 0.2f), p::kBarnRed, kBox,
            Vec3(0, 0, 45));
  }
  Part(t, "Plinth", Vec3(0, 0.15f, 0), Vec3(10.2f, 0.3f, 8.2f), Color::Hex(0x9a948a));
  Part(t, "Door", Vec3(0, 1.8f, 4.02f), Vec3(3.6f, 3.6f, 0.1f), p::kWhite);
  Part(t, "DoorInner", Vec3(0, 1.8f, 4.06f), Vec3(3.2f, 3.2f, 0.1f), p::kBarnRed);
  PartRot(t, "CrossA", Vec3(0, 1.8f, 4.1f), Vec3(4.4f, 0.2f, 0.06f), p::kWhite, kBox,
          Vec3(0, 0, 45));
  PartRot(t, "CrossB", Vec3(0, 1.8f, 4.1f), Vec3(4.4f, 0.2f, 0.06f), p::kWhite, kBox,
          Vec3(0, 0, -45));
  Part(t, "Loft", Vec3(0, 5.2f, 4.05f), Vec3(1.4f, 1.2f, 0.1f), p::kWhite);
  for (float x : {-4.95f, 4.95f})
    Part(t, "Corner", Vec3(x, 2.5f, 4.0f), Vec3(0.2f, 5.0f, 0.2f), p::kWhite);
  return b;
}

GameObject& BuildTree(Transform& parent, Vec3 at, float scale, int kind) {
  GameObject& tree = Node(parent, "Tree", at);
  tree.transform().SetLocalScale(Vec3(scale));
  Transform& t = tree.transform();
  Part(t, "Trunk", Vec3(0, 1.0f, 0), Vec3(0.45f, 2.0f, 0.45f), p::kWood, kLowCylinder);
  if (kind % 2 == 0) {
    Part(t, "Crown", Vec3(0, 2.8f, 0), Vec3(2.6f, 2.4f, 2.6f), p::kLeaf, kRoundSphere);
    Part(t, "Crown2", Vec3(0.5f, 3.6f, 0.2f), Vec3(1.7f, 1.6f, 1.7f), p::kDarkLeaf, kRoundSphere);
  } else {
    Part(t, "Cone1", Vec3(0, 2.4f, 0), Vec3(2.4f, 2.2f, 2.4f), p::kDarkLeaf, kRoundCone);
    Part(t, "Cone2", Vec3(0, 3.5f, 0), Vec3(1.8f, 1.8f, 1.8f), p::kDarkLeaf, kRoundCone);
    Part(t, "Cone3", Vec3(0, 4.4f, 0), Vec3(1.2f, 1.4f, 1.2f), p::kDarkLeaf, kRoundCone);
  }
  return tree;
}

GameObject& BuildFence(Transform& parent, Vec3 from, Vec3 to) {
  const Vec3 d = to - from;
  const float len = std::sqrt(d.x * d.x + d.z * d.z);
  GameObject& fence = Node(parent, "Fence", from);
  const float yaw = std::atan2(d.x, d.z) * 57.29578f;
  fence.transform().SetLocalRotation(engine::Rotation::Euler(0, yaw, 0));
  Transform& t = fence.transform();
  const int posts = std::max(2, static_cast<int>(len / 2.5f) + 1);
  for (int i = 0; i < posts; ++i)
    Part(t, "Post", Vec3(0, 0.55f, len * static_cast<float>(i) / static_cast<float>(posts - 1)),
         Vec3(0.14f, 1.1f, 0.14f), p::kWhite);
  // The rails' shadows are thin lines on the grass; the posts' are enough.
  for (float y : {0.45f, 0.85f})
    NoShadows(Part(t, "Rail", Vec3(0, y, len * 0.5f), Vec3(0.07f, 0.12f, len), p::kWhite));
  return fence;
}

GameObject& BuildFuelStation(Transform& parent) {
  GameObject& s = Node(parent, "FuelStation", Vec3(0));
  Transform& t = s.transform();
  Part(t, "Slab", Vec3(0, 0.04f, 0), Vec3(6, 0.08f, 6), Color::Hex(0xb8b2a6));
  for (float x : {-2.6f, 2.6f})
    Part(t, "Pillar", Vec3(x, 1.9f, 0), Vec3(0.25f, 3.8f, 0.25f), p::kWhite, kCylinder);
  Part(t, "Canopy", Vec3(0, 3.9f, 0), Vec3(6.2f, 0.35f, 3.4f), Color::Hex(0x2f9e6e));
  Part(t, "CanopyTrim", Vec3(0, 3.7f, 0), Vec3(6.3f, 0.12f, 3.5f), p::kArrow);
  GameObject& pump = Node(t, "Pump", Vec3(3.3f, 0, 0));
  Part(pump.transform(), "Body", Vec3(0, 0.8f, 0), Vec3(0.7f, 1.6f, 0.5f), Color::Hex(0xd64541));
  Part(pump.transform(), "Top", Vec3(0, 1.65f, 0), Vec3(0.72f, 0.2f, 0.52f), p::kWhite);
  Part(pump.transform(), "Display", Vec3(-0.36f, 1.2f, 0), Vec3(0.02f, 0.3f, 0.35f),
       Color::Hex(0x1d2a36));
  Part(pump.transform(), "Hose", Vec3(-0.4f, 0.8f, 0.15f), Vec3(0.06f, 0.9f, 0.06f), p::kTyre,
       kCylinder);
  return s;
}

GameObject& BuildRepairStation(Transform& parent) {
  GameObject& s = Node(parent, "RepairStation", Vec3(0));
  Transform& t = s.transform();
  Part(t, "Slab", Vec3(0, 0.04f, 0), Vec3(6, 0.08f, 6), Color::Hex(0xb8b2a6));
  Part(t, "Back", Vec3(0, 2.0f, -3.2f), Vec3(6.4f, 4.0f, 0.3f), Color::Hex(0x8a95a3));
  for (float x : {-3.1f, 3.1f})
    Part(t, "Side", Vec3(x, 2.0f, -1.6f), Vec3(0.3f, 4.0f, 3.4f), Color::Hex(0x8a95a3));
  Part(t, "Roof", Vec3(0, 4.15f, -1.5f), Vec3(6.8f, 0.3f, 3.8f), Color::Hex(0x3d7cc9));
  // A big spanner on the back wall says what the shed is for.
  PartRot(t, "Spanner", Vec3(0, 2.4f, -3.0f), Vec3(0.3f, 2.0f, 0.1f), p::kArrow, kBox,
          Vec3(0, 0, 35));
  PartRot(t, "SpannerHead", Vec3(0.6f, 3.25f, -3.0f), Vec3(0.7f, 0.7f, 0.1f), p::kArrow, kTorus,
          Vec3(90, 0, 0));
  Part(t, "Toolbox", Vec3(2.3f, 0.4f, -2.4f), Vec3(0.9f, 0.8f, 0.6f), Color::Hex(0xd64541));
  Part(t, "Tyres", Vec3(-2.3f, 0.3f, -2.4f), Vec3(1.0f, 0.6f, 1.0f), p::kTyre, kCylinder);
  return s;
}

GameObject& BuildSilo(Transform& parent) {
  GameObject& s = Node(parent, "Silo", Vec3(0));
  Transform& t = s.transform();
  Part(t, "Pad", Vec3(0, 0.04f, 0), Vec3(8, 0.08f, 8), Color::Hex(0xb8b2a6));
  GameObject& tower = Node(t, "Tower", Vec3(-6.5f, 0, 0));
  Part(tower.transform(), "Drum", Vec3(0, 5, 0), Vec3(4, 10, 4), Color::Hex(0xd8dde2), kCylinder);
  Part(tower.transform(), "Dome", Vec3(0, 10, 0), Vec3(4, 2.4f, 4), Color::Hex(0x9aa3ad), kSphere);
  for (float y : {2.5f, 5.0f, 7.5f})
    Part(tower.transform(), "Ring", Vec3(0, y, 0), Vec3(4.1f, 0.15f, 4.1f), p::kDarkSteel,
         kCylinder);
  Part(t, "Pit", Vec3(0, 0.09f, 0), Vec3(3.5f, 0.06f, 3.5f), Color::Hex(0x4a4a4a));
  Part(t, "Grate", Vec3(0, 0.12f, 0), Vec3(3.0f, 0.02f, 3.0f), p::kDarkSteel);
  PartRot(t, "Conveyor", Vec3(-3.5f, 4.0f, 0), Vec3(0.5f, 8.0f, 0.5f), p::kSteel, kBox,
          Vec3(0, 0, 55));
  return s;
}

GameObject& BuildPen(Transform& parent) {
  GameObject& pen = Node(parent, "Pen", Vec3(0));
  Transform& t = pen.transform();
  Part(t, "Straw", Vec3(0, 0.03f, 6.5f), Vec3(7, 0.06f, 5), p::kStraw);
  BuildFence(t, Vec3(-3.5f, 0, 4.0f), Vec3(-3.5f, 0, 9.0f));
  BuildFence(t, Vec3(3.5f, 0, 4.0f), Vec3(3.5f, 0, 9.0f));
  BuildFence(t, Vec3(-3.5f, 0, 9.0f), Vec3(3.5f, 0, 9.0f));
  Part(t, "Trough", Vec3(2.5f, 0.3f, 8.2f), Vec3(1.6f, 0.5f, 0.5f), p::kWood);
  Part(t, "Water", Vec3(2.5f, 0.52f, 8.2f), Vec3(1.4f, 0.04f, 0.4f), p::kWater);
  return pen;
}

GameObject& BuildImplementStand(Transform& parent) {
  GameObject& s = Node(parent, "Stand", Vec3(0));
  Part(s.transform(), "Pad", Vec3(0, 0.03f, 0), Vec3(6, 0.06f, 6), Color::Hex(0xc9b58a));
  for (float x : {-2.9f, 2.9f})
    for (float z : {-2.9f, 2.9f})
      Part(s.transform(), "Cone", Vec3(x, 0.25f, z), Vec3(0.3f, 0.5f, 0.3f), kImplementOrange,
           kCone);
  return s;
}

GameObject& BuildArrow(Transform& parent, Color color) {
  GameObject& arrow = Node(parent, "Arrow", Vec3(0, 4.0f, 0));
  Transform& t = arrow.transform();
  PartRot(t, "Head", Vec3(0, 0, 0), Vec3(1.3f, 1.0f, 1.3f), color, kCone, Vec3(180, 0, 0));
  Part(t, "Shaft", Vec3(0, 0.9f, 0), Vec3(0.5f, 1.0f, 0.5f), color, kCylinder);
  return arrow;
}

GameObject& BuildRingGate(Transform& parent, float width) {
  GameObject& gate = Node(parent, "RingGate", Vec3(0));
  Transform& t = gate.transform();
  const float r = width * 0.5f;
  PartRot(t, "Ring", Vec3(0, r + 0.3f, 0), Vec3(width, width, width), p::kArrow, kTorus,
          Vec3(90, 0, 0));
  for (float x : {-r, r})
    Part(t, "Foot", Vec3(x, 0.25f, 0), Vec3(0.5f, 0.5f, 0.5f), Color::Hex(0xe8742a), kSphere);
  return gate;
}

GameObject& BuildZoneMark(Transform& parent, Vec3 size, Color color) {
  GameObject& m = Node(parent, "ZoneMark", Vec3(0));
  Part(m.transform(), "Fill", Vec3(0, 0.05f, 0), Vec3(size.x, 0.02f, size.z),
       color.WithAlpha(0.35f));
  for (float side : {-1.0f, 1.0f}) {
    Part(m.transform(), "EdgeX", Vec3(0, 0.07f, side * size.z * 0.5f), Vec3(size.x, 0.03f, 0.18f),
         color);
    Part(m.transform(), "EdgeZ", Vec3(side * size.x * 0.5f, 0.07f, 0), Vec3(0.18f, 0.03f, size.z),
         color);
  }
  return NoShadows(m);
}

void BuildPatchLayers(Transform& patch, float size, GameObject* layers[9]) {
  const float s = size * 0.96f;
  const Color soil = Color::Hex(0x6e4a2c), darkSoil = Color::Hex(0x5a3b22);
  const Color dryLeaf = Color::Hex(0xa8b45a), young = Color::Hex(0x6cc04a);
  const Color mid = Color::Hex(0x5da83e), ripe = Color::Hex(0xe2b942);
  const Color stubble = Color::Hex(0xc8a860), cleared = Color::Hex(0xd9cfb8);
  // Every layer stands in hundreds of patches and is at most knee high: no shadows, and the
  // coarse round shapes.
  auto layer = [&](int index, const char* name) -> Transform& {
    GameObject& l = Node(patch, name, Vec3(0));
    l.SetActive(false);
    layers[index] = &l;
    return l.transform();
  };
  // Ploughed soil: dark furrows across the patch.
  {
    Transform& t = layer(0, "Plough");
    Part(t, "Soil", Vec3(0, 0.06f, 0), Vec3(s, 0.05f, s), soil);
    for (int i = 0; i < 4; ++i)
      PartRot(t, "Furrow", Vec3(0, 0.1f, -s * 0.375f + s * 0.25f * static_cast<float>(i)),
              Vec3(0.3f, s, 0.16f), darkSoil, kLowCylinder, Vec3(0, 0, 90));
  }
  // Rows of sprouts; the same rows at three sizes and colours make young, watered, dry.
  auto sprouts = [&](Transform& t, Color c, float h, float w) {
    for (int i = 0; i < 3; ++i)
      for (int k = 0; k < 3; ++k)
        Part(t, "Sprout",
             Vec3(-s * 0.33f + s * 0.33f * static_cast<float>(k), 0.08f + h * 0.5f,
                  -s * 0.33f + s * 0.33f * static_cast<float>(i)),
             Vec3(w, h, w), c, kLowCone);
  };
  sprouts(layer(1, "SmallFeilds"), young, 0.35f, 0.3f);
  {
    Transform& t = layer(2, "WaterFeilds");
    Part(t, "Wet", Vec3(0, 0.085f, 0), Vec3(s, 0.02f, s), Color::Hex(0x4a3a2c));
    sprouts(t, Color::Hex(0x4fb83a), 0.45f, 0.34f);
  }
  sprouts(layer(3, "DullSmallFeilds"), dryLeaf, 0.28f, 0.26f);
  // Half-grown and sprayed: a green carpet of tufts, the sprayed one misted pale blue.
  auto tufts = [&](Transform& t, Color c, Color top, float h) {
    Part(t, "Carpet", Vec3(0, 0.08f + h * 0.25f, 0), Vec3(s, h * 0.5f, s), c);
    for (int i = 0; i < 2; ++i)
      for (int k = 0; k < 2; ++k)
        Part(t, "Tuft",
             Vec3(-s * 0.25f + s * 0.5f * static_cast<float>(k), 0.08f + h * 0.55f,
                  -s * 0.25f + s * 0.5f * static_cast<float>(i)),
             Vec3(s * 0.5f, h * 0.6f, s * 0.5f), top, kLowSphere);
  };
  tufts(layer(4, "MidGrowFeild"), mid, Color::Hex(0x6db844), 0.7f);
  tufts(layer(5, "DustMidGrowFeild"), Color::Hex(0x5fae55), Color::Hex(0x9fd6b8), 0.7f);
  // Ripe wheat: a golden block with rounded ears on top.
  {
    Transform& t = layer(6, "GrownWheat");
    Part(t, "Stalks", Vec3(0, 0.55f, 0), Vec3(s, 0.9f, s), Color::Hex(0xd2a93a));
    for (int i = 0; i < 3; ++i)
      for (int k = 0; k < 3; ++k)
        Part(t, "Ears",
             Vec3(-s * 0.33f + s * 0.33f * static_cast<float>(k), 1.0f,
                  -s * 0.33f + s * 0.33f * static_cast<float>(i)),
             Vec3(s * 0.36f, 0.28f, s * 0.36f), ripe, kLowSphere);
  }
  {
    Transform& t = layer(7, "CuttedWheat");
    Part(t, "Stubble", Vec3(0, 0.12f, 0), Vec3(s, 0.12f, s), stubble);
    for (int i = 0; i < 2; ++i)
      PartRot(t, "Swath", Vec3(-s * 0.25f + s * 0.5f * static_cast<float>(i), 0.2f, 0),
              Vec3(0.35f, s, 0.3f), Color::Hex(0xe0c070), kLowCylinder, Vec3(90, 0, 0));
  }
  {
    Transform& t = layer(8, "WhiteFeild");
    Part(t, "Cleared", Vec3(0, 0.07f, 0), Vec3(s, 0.05f, s), cleared);
  }
  for (int i = 0; i < 9; ++i) NoShadows(*layers[i]);
}

GameObject& BuildPatchGround(Transform& patch, float size) {
  return NoShadows(Part(patch, "Ground", Vec3(0, 0.03f, 0), Vec3(size * 0.98f, 0.04f, size * 0.98f),
                        Color::Hex(0x9c8a4e)));
}

GameObject& BuildGrainHeap(Transform& parent, Vec3 size) {
  GameObject& heap = Node(parent, "GrainHeap", Vec3(0));
  Part(heap.transform(), "Grain", Vec3(0), size, p::kGrain, kRoundSphere);
  Part(heap.transform(), "Top", Vec3(0, size.y * 0.3f, 0), size * 0.6f, Color::Hex(0xf2d47a),
       kRoundSphere);
  return heap;
}

engine::ParticleSystem& BuildEffect(Transform& parent, Effect effect) {
  GameObject& go = Node(parent, "Particles", Vec3(0));
  auto& ps = go.AddComponent<engine::ParticleSystem>();
  ps.playOnAwake = true;
  ps.looping = true;
  ps.randomness = 0.5f;
  ps.maxParticles = 200;
  switch (effect) {
    case Effect::Dust:
      ps.startColor = Color::Hex(0xa88860, 0.8f);
      ps.startColor2 = Color::Hex(0x7a5a3a, 0.7f);
      ps.rateOverTime = 40;
      ps.startSpeed = 1.5f;
      ps.startSize = 0.7f;
      ps.endSizeScale = 2.2f;
      ps.startLifetime = 1.4f;
      ps.shapeRadius = 1.2f;
      ps.shapeAngle = 40;
      go.transform().SetLocalRotation(engine::Rotation::Euler(-60, 180, 0));
      break;
    case Effect::Water:
    case Effect::Spray:
      ps.startColor =
          effect == Effect::Water ? Color::Hex(0x6ab8f0, 0.8f) : Color::Hex(0xd8f0e8, 0.7f);
      ps.rateOverTime = 80;
      ps.startSpeed = 3.0f;
      ps.startSize = 0.25f;
      ps.endSizeScale = 1.6f;
      ps.startLifetime = 0.6f;
      ps.gravityModifier = 0.6f;
      ps.shapeRadius = effect == Effect::Water ? 1.4f : 2.1f;
      ps.shapeAngle = 20;
      go.transform().SetLocalRotation(engine::Rotation::Euler(90, 0, 0));
      break;
    case Effect::Seeds:
      ps.startColor = Color::Hex(0xe9c45a);
      ps.rateOverTime = 30;
      ps.startSpeed = 2.0f;
      ps.startSize = 0.12f;
      ps.startLifetime = 0.5f;
      ps.gravityModifier = 1.0f;
      ps.shapeRadius = 1.2f;
      go.transform().SetLocalRotation(engine::Rotation::Euler(90, 0, 0));
      break;
    case Effect::Grain:
      ps.startColor = p::kGrain;
      ps.startColor2 = Color::Hex(0xf2d47a);
      ps.rateOverTime = 90;
      ps.startSpeed = 2.5f;
      ps.startSize = 0.16f;
      ps.startLifetime = 1.0f;
      ps.gravityModifier = 1.0f;
      ps.shapeAngle = 12;
      go.transform().SetLocalRotation(engine::Rotation::Euler(60, 90, 0));
      break;
  }
  return ps;
}

}  // namespace scenes::farm_art
