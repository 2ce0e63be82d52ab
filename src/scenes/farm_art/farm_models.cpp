// The farm's procedural models, all from the shared shape kit: chunky proportions, rounded
// ends (spheres and cylinders on boxes) and a small palette, so the world reads at a glance.
#include "scenes/farm_art/farm_models.hpp"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/light.hpp"
#include "platform/render/mesh.hpp"
#include "platform/render/mesh_renderer.hpp"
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

// The cross tube is a cylinder laid along X, so `width` goes in as its height. `z` moves only the
// tube; the mast stays at 0.05 whatever is passed.
void Frame(Transform& t, float width, float z) {
  PartRot(t, "Frame", Vec3(0, 0.55f, z), Vec3(0.16f, width, 0.16f), p::kDarkSteel, kCylinder,
          Vec3(0, 0, 90));
  Part(t, "Mast", Vec3(0, 0.8f, 0.05f), Vec3(0.12f, 0.6f, 0.12f), p::kDarkSteel);
}

// The axle sits at height `r`, so the tyre just touches y = 0, the ground level of the mounted
// implements. The trolleys have their origin at hitch height and call Wheel directly instead.
void SmallWheel(Transform& t, float x, float z, float r) {
  Wheel(t, "Wheel", Vec3(x, r, z), r, 0.14f, p::kSteel);
}

// The implement builders share one pattern: a named root at the parent's origin, parts behind it
// towards -Z, and an empty "Effect" node where particles should start. `fx` may be null when the
// caller has no use for that node; the node itself belongs to the scene tree, so the caller only
// borrows the pointer.
GameObject& Plough(Transform& t, Transform** fx) {
  GameObject& root = Node(t, "Plough", Vec3(0));
  Transform& r = root.transform();
  Frame(r, 2.6f, -0.3f);
  PartRot(r, "Beam", Vec3(0, 0.55f, -0.9f), Vec3(0.14f, 0.14f, 1.6f), kImplementRed, kBox,
          Vec3(0, 20, 0));
  // The four bodies step back as they go across: x runs -1.05, -0.35, 0.35, 1.05 while z runs
  // -0.5, -0.85, -1.2, -1.55. The leg, mouldboard and share take their places from the same x and
  // z, so they move together.
  for (int i = 0; i < 4; ++i) {
    const float x = -1.05f + 0.7f * static_cast<float>(i);
    const float z = -0.5f - 0.35f * static_cast<float>(i);
    Part(r, "Leg", Vec3(x, 0.35f, z), Vec3(0.08f, 0.45f, 0.08f), kImplementRed);
    PartRot(r, "Mouldboard", Vec3(x + 0.12f, 0.12f, z - 0.05f), Vec3(0.08f, 0.32f, 0.55f),
            p::kSteel, kBox, Vec3(0, 30, -25));
    // An unturned cone points up; 90 about X lays it down with its tip towards +Z, the direction
    // of travel.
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
  // Once turned, the cylinder's size.y is its length across the hopper, size.x its height and
  // size.z its depth. Here that is an oval 2.6 long, 0.8 high and 0.3 deep.
  PartRot(r, "HopperTop", Vec3(0, 1.3f, -0.9f), Vec3(0.8f, 2.6f, 0.3f), kImplementGreen, kCylinder,
          Vec3(0, 0, 90));
  // Eight discs at a step of 0.343 run from -1.2 to about 1.2. With another count the step has to
  // become 2.4 / (count - 1), or the row will no longer be centred.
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
  // Upside down, the cone becomes a funnel: its tip is at 0.55 and its open width at 1.55, the
  // height where the rim is placed.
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
  // Laid along Z, the 2.0 long drum reaches from -0.3 to -2.3. The flattened spheres below are
  // centred on those two ends to round them off, so a change of length or place has to be carried
  // over to them.
  PartRot(r, "Tank", Vec3(0, 1.0f, -1.3f), Vec3(1.4f, 2.0f, 1.4f), kImplementBlue, kCylinder,
          Vec3(90, 0, 0));
  for (float z : {-0.3f, -2.3f})
    Part(r, "TankEnd", Vec3(0, 1.0f, z), Vec3(1.4f, 1.4f, 0.35f), kImplementBlue, kSphere);
  // The bands are 1.46 across against the tank's 1.4, so they stand 3 cm proud instead of sharing
  // its surface.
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
  // Nine nozzles, half a metre apart, cover -2.0 to 2.0; the 4.4 boom reaches 0.2 past the last
  // one at both ends. WorkWidth gives the sprayer the same 4.4.
  for (int i = 0; i < 9; ++i)
    Part(r, "Nozzle", Vec3(-2.0f + 0.5f * static_cast<float>(i), 0.5f, -1.5f),
         Vec3(0.07f, 0.16f, 0.07f), p::kDarkSteel, kCylinder);
  if (fx) *fx = &Node(r, "Effect", Vec3(0, 0.5f, -1.5f)).transform();
  return root;
}

// Unlike the rear implements this one is built towards +Z and has no Frame. The working parts hang
// under "Header" while the effect node is a child of the root, so moving or tilting the header
// alone leaves the effect where it is.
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
  // The node sits on the shaft's centre line, so turning it about X spins the shaft and bats
  // together around the right axis.
  GameObject& reel = Node(h, "Reel", Vec3(0, 0.95f, 0.85f));
  PartRot(reel.transform(), "Shaft", Vec3(0), Vec3(0.12f, 3.2f, 0.12f), p::kDarkSteel, kCylinder,
          Vec3(0, 0, 90));
  // Five bats at 72 degrees fill the full circle. Every bat is an empty node on the axis, turned
  // first, with its slat 0.38 out along the turned Y; this places the slats on the circle without
  // any sine or cosine.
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
  // Rotor and roller both rest on y = 0: their centres, 0.2 and 0.18, equal half their widths of
  // 0.4 and 0.36. Change a width and the height must follow.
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
  // The plates close the ends of the 3.2 wide blade, hence x at plus and minus half of that.
  for (float x : {-1.6f, 1.6f})
    Part(r, "EndPlate", Vec3(x, 0.3f, -1.1f), Vec3(0.06f, 0.6f, 0.5f), kImplementYellow);
  if (fx) *fx = &Node(r, "Effect", Vec3(0, 0.2f, -1.3f)).transform();
  return root;
}

// The origin is the eye of the drawbar, at hitch height and not on the ground, and the body trails
// behind it to about z = -4.8. The parts' heights are therefore relative to the hitch, and some of
// the model lies below zero.
GameObject& GrainTrolley(Transform& t, Transform** fx) {
  GameObject& root = Node(t, "GrainTrolley", Vec3(0));
  Transform& r = root.transform();
  Part(r, "Drawbar", Vec3(0, 0.0f, -0.7f), Vec3(0.14f, 0.12f, 1.4f), p::kDarkSteel);
  Part(r, "Eye", Vec3(0, 0.0f, 0), Vec3(0.2f, 0.08f, 0.2f), p::kSteel, kLowTorus);
  Part(r, "Bed", Vec3(0, 0.35f, -3.0f), Vec3(2.0f, 0.15f, 3.6f), p::kDarkSteel);
  for (float x : {-0.98f, 0.98f})
    Part(r, "Side", Vec3(x, 0.85f, -3.0f), Vec3(0.08f, 0.9f, 3.6f), kImplementRed);
  for (float z : {-1.22f, -4.78f})
    Part(r, "End", Vec3(0, 0.85f, z), Vec3(2.04f, 0.9f, 0.08f), kImplementRed);
  Part(r, "Rail", Vec3(0, 1.32f, -3.0f), Vec3(2.1f, 0.06f, 3.7f), kImplementYellow);
  // The sum comes to zero, so the axle is level with the hitch and the tyre's foot is 0.55 below
  // it. The trolley has to be hung with its origin 0.55 above the ground for the wheels to touch.
  Wheel(r, "Wheel L", Vec3(-1.2f, 0.2f - 0.75f + 0.55f, -3.0f), 0.55f, 0.35f, p::kSteel);
  Wheel(r, "Wheel R", Vec3(1.2f, 0.2f - 0.75f + 0.55f, -3.0f), 0.55f, 0.35f, p::kSteel);
  if (fx) *fx = &Node(r, "Effect", Vec3(1.0f, 1.3f, -4.8f)).transform();
  return root;
}

// Laid out like the grain trolley, with the drawbar eye as origin and the axles level with it; the
// 0.5 wheels put the ground half a metre below. It has no work effect, so `*fx` is set to null and
// callers must be ready for that.
GameObject& AnimalTrolley(Transform& t, Transform** fx) {
  GameObject& root = Node(t, "AnimalTrolley", Vec3(0));
  Transform& r = root.transform();
  Part(r, "Drawbar", Vec3(0, 0.0f, -0.7f), Vec3(0.14f, 0.12f, 1.4f), p::kDarkSteel);
  Part(r, "Eye", Vec3(0, 0.0f, 0), Vec3(0.2f, 0.08f, 0.2f), p::kSteel, kLowTorus);
  Part(r, "Floor", Vec3(0, 0.3f, -3.1f), Vec3(2.1f, 0.15f, 3.8f), p::kDarkWood);
  // An empty marker at the top of the floor (0.3 + 0.075, rounded up). AnimalTrolleyPartsOf finds
  // it by its name, so the local variable isn't needed and the cast only quiets the unused
  // warning.
  GameObject& bed = Node(r, "Bed", Vec3(0, 0.38f, -3.1f));
  (void)bed;
  for (float x : {-1.04f, 1.04f}) {
    // Slats rise from 0.55 in steps of 0.38 to 1.69, which leaves gaps of 0.18 between the 0.2
    // high boards.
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
  // The ramp's centre is half its height above the node, so its lower edge lies on the hinge.
  // Turning the "Door" node about X then swings the whole ramp from that edge; moving the ramp to
  // the node's origin would make it spin about its middle.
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

// These tags are not the names shown to the player: the seeder answers "SmallWheat", the leveller
// "Planer", and "harvester" is in lower case. Keep the spelling exact. The trolleys and unknown
// numbers give an empty string, never null.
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

// The number is used as an index, so the names must stay in the order of the implement values.
// Out-of-range numbers are clamped to the nearest end: -1 gives "Plough". If kImplementCount grows
// without a new name here, the extra slot holds a null pointer.
const char* ImplementName(int implement) {
  static const char* const kNames[kImplementCount] = {
      "Plough",    "Seeder",       "Spreader", "Water tank",    "Sprayer",
      "Harvester", "Crop remover", "Leveller", "Grain trolley", "Animal trolley"};
  return kNames[std::clamp(implement, 0, kImplementCount - 1)];
}

// Width in metres for each implement, kept by hand and not measured from the models. The sprayer
// and harvester match their boom and cutter bar, while the spreader's 3.0 is about twice the width
// of its hopper. Trolleys get the default too.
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

// An unknown number builds the animal trolley, the same end of the range that ImplementName clamps
// large numbers to. Check the effect pointer after the call, since that model leaves it null.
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

// Works by the child names "Door" and "Bed" that AnimalTrolley gives its nodes; renaming either
// there breaks this without a compile error. The door is tested before use because a model without
// one gives a null transform.
AnimalTrolleyParts AnimalTrolleyPartsOf(GameObject& model) {
  AnimalTrolleyParts parts;
  if (Transform* d = model.transform().Find("Door")) parts.door = &d->gameObject();
  parts.bed = model.transform().Find("Bed");
  return parts;
}

// Kind 0 is a sheep, 1 a cow and anything else a pig. `position` is the ground point between the
// feet, and `heading` turns the animal in degrees about Y; with 0 it faces +Z, where the head is.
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
    // The tilt changes sign with the side so both horns lean outwards: a negative turn about Z
    // tips the right horn's point towards +X.
    for (float x : {-0.22f, 0.22f})
      PartRot(t, "Horn", Vec3(x, 1.38f, 0.85f), Vec3(0.06f, 0.18f, 0.06f), p::kStraw, kLowCone,
              Vec3(0, 0, x > 0 ? -30.0f : 30.0f));
    // Two nested loops place the four legs. At 0.6 high and centred at 0.3 they start on the
    // ground and end 5 cm inside the body, whose underside is at 0.55, so no gap shows.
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
  // The shadow is on the model's root and not on a leg, so it stays put on the ground while the
  // limbs swing.
  auto& contact = f.AddComponent<engine::ContactShadow>();
  contact.radius = 0.42f;
  contact.offset = Vec3(0, 0.03f, 0);
  // Legs hang from the hips and arms from the shoulders, so a walk can swing them.
  for (float side : {-1.0f, 1.0f}) {
    // The leg is 0.8 long with its centre 0.4 below the hip, so its top is exactly at the pivot.
    // The boot's sole comes to 0.82 - 0.76 - 0.06 = 0, the ground; changing the hip height means
    // changing these as well.
    GameObject& hip = Node(t, side < 0 ? "HipL" : "HipR", Vec3(side * 0.12f, 0.82f, 0));
    Part(hip.transform(), "Leg", Vec3(0, -0.4f, 0), Vec3(0.15f, 0.8f, 0.15f), p::kDenim,
         kCylinder);
    Part(hip.transform(), "Boot", Vec3(0, -0.76f, 0.05f), Vec3(0.16f, 0.12f, 0.26f),
         p::kDarkWood);
    GameObject& shoulder =
        Node(t, side < 0 ? "ShoulderL" : "ShoulderR", Vec3(side * 0.27f, 1.4f, 0));
    // Both the offset and the tilt are multiplied by `side`, so the left arm mirrors the right and
    // the lower ends lean away from the body. The hand hangs from the shoulder, not from the arm,
    // and has its own matching offset.
    PartRot(shoulder.transform(), "Arm", Vec3(side * 0.02f, -0.25f, 0), Vec3(0.11f, 0.55f, 0.11f),
            p::kShirt, kCylinder, Vec3(0, 0, side * 10.0f));
    Part(shoulder.transform(), "Hand", Vec3(side * 0.05f, -0.54f, 0), Vec3(0.1f, 0.1f, 0.1f),
         p::kSkin, kLowSphere);
  }
  Part(t, "Torso", Vec3(0, 1.15f, 0), Vec3(0.44f, 0.6f, 0.28f), p::kShirt, kCylinder);
  // Slightly wider and deeper than the torso, so the denim covers the shirt where the two overlap
  // instead of fighting with it for the same surface. The hat band does the same over the crown,
  // 0.31 against 0.3.
  Part(t, "Overalls", Vec3(0, 0.92f, 0.01f), Vec3(0.46f, 0.3f, 0.3f), p::kDenim, kCylinder);
  Part(t, "Bib", Vec3(0, 1.15f, 0.14f), Vec3(0.26f, 0.3f, 0.04f), p::kDenim);
  Part(t, "Head", Vec3(0, 1.62f, 0), Vec3(0.3f, 0.32f, 0.3f), p::kSkin, kRoundSphere);
  Part(t, "Nose", Vec3(0, 1.6f, 0.15f), Vec3(0.07f, 0.07f, 0.07f), Color::Hex(0xe8a888),
       kLowSphere);
  Part(t, "HatBrim", Vec3(0, 1.75f, 0), Vec3(0.55f, 0.03f, 0.55f), p::kStraw, kCylinder);
  Part(t, "HatCrown", Vec3(0, 1.84f, 0), Vec3(0.3f, 0.18f, 0.3f), p::kStraw, kCylinder);
  Part(t, "HatBand", Vec3(0, 1.78f, 0), Vec3(0.31f, 0.04f, 0.31f), p::kShirt, kCylinder);
  return f;
}

GameObject& BuildBarn(Transform& parent, Vec3 at, float heading) {
  GameObject& b = Node(parent, "Barn", at);
  b.transform().SetLocalRotation(engine::Rotation::Euler(0, heading, 0));
  Transform& t = b.transform();
  // Centred at half its height, so the barn's origin is on the ground in the middle of the floor.
  // The door is on the +Z side, which is the side that `heading` turns.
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
  // The door is built up in layers along Z: the front faces of the white panel, the red panel and
  // the cross are at 4.07, 4.11 and 4.13. The steps keep them from flickering into each other. The
  // boards are 4.4 long, just short of the red panel's 4.5 diagonal.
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

// `at` is the foot of the trunk, and the scale is on the root, so the tree grows upwards from the
// ground. Even kinds are broad-leaved and odd ones conifers: 4 gives round crowns, 3 gives cones.
GameObject& BuildTree(Transform& parent, Vec3 at, float scale, int kind) {
  GameObject& tree = Node(parent, "Tree", at);
  tree.transform().SetLocalScale(Vec3(scale));
  Transform& t = tree.transform();
  Part(t, "Trunk", Vec3(0, 1.0f, 0), Vec3(0.45f, 2.0f, 0.45f), p::kWood, kLowCylinder);
  if (kind % 2 == 0) {
    Part(t, "Crown", Vec3(0, 2.8f, 0), Vec3(2.6f, 2.4f, 2.6f), p::kLeaf, kRoundSphere);
    Part(t, "Crown2", Vec3(0.5f, 3.6f, 0.2f), Vec3(1.7f, 1.6f, 1.7f), p::kDarkLeaf, kRoundSphere);
  } else {
    // The cones span 1.3 to 3.5, 2.6 to 4.4 and 3.7 to 5.1. The overlaps hide the flat bases and
    // keep the tiers joined.
    Part(t, "Cone1", Vec3(0, 2.4f, 0), Vec3(2.4f, 2.2f, 2.4f), p::kDarkLeaf, kRoundCone);
    Part(t, "Cone2", Vec3(0, 3.5f, 0), Vec3(1.8f, 1.8f, 1.8f), p::kDarkLeaf, kRoundCone);
    Part(t, "Cone3", Vec3(0, 4.4f, 0), Vec3(1.2f, 1.4f, 1.2f), p::kDarkLeaf, kRoundCone);
  }
  return tree;
}

// The fence is built along its own +Z, starting at `from`, and the root is then turned to face
// `to`. Height differences are left out of both length and turn, so it runs level at the height of
// `from`.
GameObject& BuildFence(Transform& parent, Vec3 from, Vec3 to) {
  const Vec3 d = to - from;
  const float len = std::sqrt(d.x * d.x + d.z * d.z);
  GameObject& fence = Node(parent, "Fence", from);
  // X comes first because the angle is measured from +Z, not from +X: a fence going straight along
  // +X gives 90. The factor turns radians into degrees.
  const float yaw = std::atan2(d.x, d.z) * 57.29578f;
  fence.transform().SetLocalRotation(engine::Rotation::Euler(0, yaw, 0));
  Transform& t = fence.transform();
  // One post per full 2.5 m plus the first, then spread evenly so the last stands exactly at the
  // end. A length of 7 gives 2 + 1 = 3 posts, 3.5 apart. The minimum of two also keeps `posts - 1`
  // below from being zero on a very short fence.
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
  // The roof stands clear of the tallest cab (3.75 m), which went up through it at 3.64 m.
  for (float x : {-2.6f, 2.6f})
    Part(t, "Pillar", Vec3(x, 2.3f, 0), Vec3(0.25f, 4.6f, 0.25f), p::kWhite, kCylinder);
  // The canopy's underside is at 4.525 and the trim hangs a little lower, to 4.44; that lower edge
  // is the real headroom. The pillars end at 4.6, inside the canopy, so no gap shows at their
  // tops.
  Part(t, "Canopy", Vec3(0, 4.7f, 0), Vec3(6.2f, 0.35f, 3.4f), Color::Hex(0x2f9e6e));
  Part(t, "CanopyTrim", Vec3(0, 4.5f, 0), Vec3(6.3f, 0.12f, 3.5f), p::kArrow);
  // The pump has its own node beyond the slab's edge at x = 3, leaving the slab free to drive
  // over. Display and hose are on its -X face, towards the vehicle.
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
  // With only a back and two sides, the shed is open towards +Z. The walls end at about z = 0, so
  // the front half of the slab lies in the open.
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
  // The tower stands to one side so that the origin stays at the middle of the pad, over the pit.
  // The drum covers x from -8.5 to -4.5 and so clears the pad, whose edge is at -4.
  GameObject& tower = Node(t, "Tower", Vec3(-6.5f, 0, 0));
  Part(tower.transform(), "Drum", Vec3(0, 5, 0), Vec3(4, 10, 4), Color::Hex(0xd8dde2), kCylinder);
  // The sphere is centred on the drum's top edge, so its lower half is hidden inside and a dome
  // 1.2 high is left showing.
  Part(tower.transform(), "Dome", Vec3(0, 10, 0), Vec3(4, 2.4f, 4), Color::Hex(0x9aa3ad), kSphere);
  for (float y : {2.5f, 5.0f, 7.5f})
    Part(tower.transform(), "Ring", Vec3(0, y, 0), Vec3(4.1f, 0.15f, 4.1f), p::kDarkSteel,
         kCylinder);
  Part(t, "Pit", Vec3(0, 0.09f, 0), Vec3(3.5f, 0.06f, 3.5f), Color::Hex(0x4a4a4a));
  Part(t, "Grate", Vec3(0, 0.12f, 0), Vec3(3.0f, 0.02f, 3.0f), p::kDarkSteel);
  // Tilted 55 degrees, the 8 m box runs from about (-0.2, 1.7) over the pit up to (-6.8, 6.3)
  // inside the drum. Its place, length and angle depend on one another and on where the tower
  // stands.
  PartRot(t, "Conveyor", Vec3(-3.5f, 4.0f, 0), Vec3(0.5f, 8.0f, 0.5f), p::kSteel, kBox,
          Vec3(0, 0, 55));
  return s;
}

// Straw and fences lie ahead of the origin, from z = 4 to 9. Three sides are fenced; the one at z
// = 4, nearest the origin, is left open.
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

// The arrow points down from 4 m up. The node's origin is the middle of the head, so the tip is at
// 3.5, and the shaft starts 0.1 inside the cone to hide the joint.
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

// Only size.x and size.z count; size.y is ignored. The fill is see-through while the edges keep
// the colour as given and lie slightly higher so they show over it. An edge strip is centred on
// the border, so 0.09 of it falls outside the zone.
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

namespace {

// The crop stages are one shared mesh each, built once per patch size: a patch shows one or
// two instances however many rows and plants it holds. Every face has corners of its own, so
// it is lit per corner like the faceted boxes (nothing per pixel), and the corners carry tints:
// darker at the foot, light at the tips, which is what makes rows read from the driving seat.
class CropMesh {
 public:
  // A flat face; `inside` is a point behind it, so its normal points away from the solid.
  void Face(std::initializer_list<Vec3> corners, std::initializer_list<Color> tints, Vec3 inside) {
    // Takes at least three corners in one plane, going round the face in order and without dents:
    // the normal comes from the first three alone and the triangles below fan out from the first.
    const Vec3* p = corners.begin();
    Vec3 n = glm::cross(p[1] - p[0], p[2] - p[0]);
    const float len = glm::length(n);
    // A cross product near zero means the first three corners lie on a line or coincide. The face
    // is dropped whole, before anything is stored, since dividing by this length would give a
    // useless normal.
    if (len < 1e-6f) return;
    n /= len;
    // Callers needn't care which way round they list corners. The stubble's ground sheet first
    // gives a normal of -Y; seen from `inside` at the origin, 0.06 below, that points inwards, so
    // it is flipped to +Y. A point on the wrong side of the face would turn the lighting over.
    if (glm::dot(n, p[0] - inside) < 0) n = -n;
    // Read before the corners are added, as it is the index the new triangles count from.
    const uint32_t first = static_cast<uint32_t>(v_.size());
    const Color* c = tints.begin();
    for (size_t i = 0; i < corners.size(); ++i) {
      engine::Vertex vert;
      vert.position = p[i];
      vert.normal = n;
      v_.push_back(vert);
      // When there are fewer tints than corners, the last tint serves for the rest, so a single
      // one colours the whole face. At least one is needed: with none, the size minus one would
      // wrap round.
      tints_.push_back(c[std::min(i, tints.size() - 1)]);
    }
    // A fan round the first corner: a five-cornered end cap becomes (0,1,2), (0,2,3) and (0,3,4).
    for (uint32_t i = 1; i + 1 < corners.size(); ++i)
      idx_.insert(idx_.end(), {first, first + i, first + i + 1});
  }

  // One row of plants along Z at `x`: a rounded ridge `halfWidth` each side at its foot
  // (standing on y0), shoulders at 60 % of its height and a crest that rises and dips from
  // plant to plant (`bump` of the height), so the row's outline shows single plants.
  void Row(float x, float y0, float halfWidth, float height, float halfLength, int plants,
           float bump, Color foot, Color shoulder, Color crest, int seed) {
    const float sy = y0 + height * 0.6f, sx = halfWidth * 0.72f;
    // One point on the row's centre line, low inside the solid, lies behind all its faces and so
    // serves for their normals. The underside gets no face because it rests on the ground.
    const Vec3 inside(x, y0 + height * 0.3f, 0);
    // Crest points alternate between full height and `1 - bump` of it: 0.6 high with a bump of
    // 0.14 gives 0.6 and 0.516. `seed` shifts the pattern so neighbouring rows don't peak side by
    // side. There are plants + 1 points, `plants` must be above zero, and a bump of 0.4 or more
    // would bring the dips down to the shoulders.
    auto crestAt = [&](int i) {
      const float wave = (i + seed) % 2 == 0 ? 1.0f : 1.0f - bump;
      const float z = -halfLength + 2 * halfLength * static_cast<float>(i) / static_cast<float>(plants);
      return Vec3(x, y0 + height * wave, z);
    };
    for (float side : {-1.0f, 1.0f}) {
      const Vec3 a(x + side * halfWidth, y0, -halfLength), b(x + side * halfWidth, y0, halfLength);
      const Vec3 c(x + side * sx, sy, halfLength), d(x + side * sx, sy, -halfLength);
      Face({a, b, c, d}, {foot, foot, shoulder, shoulder}, inside);
      // The lower side is one flat face, but here the shoulder is straight while the crest goes up
      // and down. Four such points don't lie in one plane, so the strip is split into two
      // triangles with a normal each.
      for (int i = 0; i < plants; ++i) {
        const Vec3 c0 = crestAt(i), c1 = crestAt(i + 1);
        const Vec3 s0(x + side * sx, sy, c0.z), s1(x + side * sx, sy, c1.z);
        Face({s0, s1, c1}, {shoulder, shoulder, crest}, inside);
        Face({s0, c1, c0}, {shoulder, crest, crest}, inside);
      }
    }
    // The caps use the first and last crest points, so they meet the sides exactly even where the
    // row ends in a dip.
    for (float end : {-1.0f, 1.0f}) {
      const float z = end * halfLength;
      const Vec3 top = crestAt(end < 0 ? 0 : plants);
      Face({Vec3(x - halfWidth, y0, z), Vec3(x - sx, sy, z), top, Vec3(x + sx, sy, z),
            Vec3(x + halfWidth, y0, z)},
           {foot, shoulder, crest, shoulder, foot}, inside);
    }
  }

  // A low ridge along Z with a triangular section (furrows, stubble rows).
  void Ridge(float x, float y0, float halfWidth, float height, float halfLength, Color foot,
             Color crest) {
    const Vec3 inside(x, y0 + height * 0.3f, 0);
    for (float side : {-1.0f, 1.0f})
      Face({Vec3(x + side * halfWidth, y0, -halfLength), Vec3(x + side * halfWidth, y0, halfLength),
            Vec3(x, y0 + height, halfLength), Vec3(x, y0 + height, -halfLength)},
           {foot, foot, crest, crest}, inside);
    for (float end : {-1.0f, 1.0f})
      Face({Vec3(x - halfWidth, y0, end * halfLength), Vec3(x + halfWidth, y0, end * halfLength),
            Vec3(x, y0 + height, end * halfLength)},
           {foot, foot, crest}, inside);
  }

  // A seedling: a four-sided spike from the soil, dark at its foot and light at the tip.
  void Sprout(Vec3 at, float radius, float height, float turn, Color foot, Color tip) {
    const Vec3 apex = at + Vec3(0, height, 0);
    Vec3 base[4];
    for (int k = 0; k < 4; ++k) {
      // Quarter turns round the stem, starting from `turn` in radians, which lets neighbouring
      // seedlings stand at different angles.
      const float a = turn + 1.5707963f * static_cast<float>(k);
      base[k] = at + Vec3(std::cos(a) * radius, 0, std::sin(a) * radius);
    }
    const Vec3 inside = at + Vec3(0, height * 0.25f, 0);
    for (int k = 0; k < 4; ++k) Face({base[k], base[(k + 1) % 4], apex}, {foot, foot, tip}, inside);
  }

  // Good for one call only: the arrays are moved into the mesh and the builder is left spent. Face
  // may flip a normal while keeping the corner order it was given, so the winding is put right
  // here, once the triangles are complete.
  engine::MeshPtr Build(std::string name) {
    auto mesh = std::make_shared<engine::Mesh>(std::move(name), std::move(v_), std::move(idx_));
    mesh->FixWinding();
    mesh->tints = std::move(tints_);
    return mesh;
  }

 private:
  std::vector<engine::Vertex> v_;
  // Grows in step with `v_`, one tint per corner; the two are matched by index, so add to both or
  // neither.
  std::vector<Color> tints_;
  std::vector<uint32_t> idx_;
};

// Grey tints for the meshes that several stages share: the renderer's colour gives the hue
// (young, dry, watered and sprayed crops are one mesh in four colours).
constexpr Color Grey(float v) { return Color(v, v, v, 1); }

// `size` is the patch size as asked for, before the margin is taken off, and is what CropMeshesFor
// compares.
struct CropMeshes {
  float size = 0;
  engine::MeshPtr furrows, sprouts, crop, ripe, stubble;
};

// The rows of a patch run along its Z, about 0.75 m apart; seedlings and crop stand on the
// furrows' crests.
int RowsOf(float s) { return std::max(3, static_cast<int>(std::lround(s / 0.75f))); }
// The middle of strip `k` when the width is cut into `rows` equal strips: width 4.8 with 6 rows
// gives -2.0 for the first and 2.0 for the last. The stubble passes its own, doubled count.
float RowX(float s, int rows, int k) {
  return -s * 0.5f + s * (static_cast<float>(k) + 0.5f) / static_cast<float>(rows);
}

// The 4 % taken off leaves a narrow border between neighbouring patches. A 5 m patch gives s =
// 4.8, then 4.8 / 0.75 = 6.4, rounded to 6 rows with a pitch of 0.8.
CropMeshes MakeCropMeshes(float size) {
  const float s = size * 0.96f, half = s * 0.5f;
  const int rows = RowsOf(s);
  const float pitch = s / static_cast<float>(rows);
  CropMeshes m;
  m.size = size;
  {
    // Ploughed: ridges of turned soil, their crests catching the light, dark in the furrows.
    CropMesh b;
    // Half a pitch to each side makes the ridges meet at their feet, so no gap is left between
    // furrows.
    for (int k = 0; k < rows; ++k)
      b.Ridge(RowX(s, rows, k), 0.05f, pitch * 0.5f, 0.13f, half, Color::Hex(0x3f2817),
              Color::Hex(0x7d5534));
    m.furrows = b.Build("Furrows");
  }
  {
    // Sown: a staggered line of seedlings on every ridge.
    CropMesh b;
    const int per = std::max(4, static_cast<int>(std::lround(s / 0.55f)));
    for (int k = 0; k < rows; ++k)
      for (int j = 0; j < per; ++j) {
        // Odd rows start 0.75 of a step in and even ones 0.35, which gives the stagger. Both are
        // below 1, so the last seedling still stands inside the patch.
        const float z = -half + s * (static_cast<float>(j) + (k % 2 ? 0.75f : 0.35f)) /
                                    static_cast<float>(per);
        // The spikes start at the ridges' foot, not their crest: the lowest 0.13 is hidden in the
        // furrow and the tips reach 0.57. A tip tint above 1 makes it brighter than the colour set
        // on the renderer.
        b.Sprout(Vec3(RowX(s, rows, k), 0.05f, z), 0.17f, 0.52f, 0.4f * static_cast<float>(j + k),
                 Grey(0.6f), Grey(1.1f));
      }
    m.sprouts = b.Build("Sprouts");
  }
  {
    // Grown: leafy rows knee high, soil showing between them.
    CropMesh b;
    const int plants = std::max(3, static_cast<int>(std::lround(s / 0.7f)));
    // Rows take up 72 % of the pitch; at 0.8 m that leaves about 0.22 m of soil in view. The row
    // number goes in as the seed, so neighbouring rows alternate their high and low plants.
    for (int k = 0; k < rows; ++k)
      b.Row(RowX(s, rows, k), 0.05f, pitch * 0.36f, 0.6f, half - 0.05f, plants, 0.14f, Grey(0.55f),
            Grey(0.85f), Grey(1.05f), k);
    m.crop = b.Build("CropRows");
  }
  {
    // Ripe: rows that close into a standing crop, ochre stalks under bright golden ears.
    CropMesh b;
    const int plants = std::max(4, static_cast<int>(std::lround(s / 0.5f)));
    // Slightly over half a pitch to each side, so neighbouring rows overlap and no soil shows
    // between them. This mesh has its real colours in the tints and is drawn with white.
    for (int k = 0; k < rows; ++k)
      b.Row(RowX(s, rows, k), 0.05f, pitch * 0.52f, 0.95f, half, plants, 0.12f,
            Color::Hex(0x8a5a1c), Color::Hex(0xcf9426), Color::Hex(0xf0c84e), k);
    m.ripe = b.Build("RipeRows");
  }
  {
    // Harvested: short pale stubble in close rows, the cut straw lying in a swath.
    CropMesh b;
    const Color ground = Color::Hex(0xa88a56);
    b.Face({Vec3(-half, 0.06f, -half), Vec3(half, 0.06f, -half), Vec3(half, 0.06f, half),
            Vec3(-half, 0.06f, half)},
           {ground}, Vec3(0, 0, 0));
    // Twice as many lines as there were rows, each 44 % as wide as its share of the patch, so the
    // pale ground sheet shows between them.
    const int lines = rows * 2;
    for (int k = 0; k < lines; ++k)
      b.Ridge(RowX(s, lines, k), 0.06f, s * 0.22f / static_cast<float>(lines), 0.09f, half - 0.04f,
              Color::Hex(0xb89a5e), Color::Hex(0xeedc9e));
    // The swath is one broad, low row down the middle of the patch, 0.24 high against the
    // stubble's 0.09, so it lies clearly on top.
    b.Row(0, 0.06f, pitch * 0.45f, 0.24f, half - 0.1f, 3, 0.2f, Color::Hex(0xb08a3a),
          Color::Hex(0xd8b458), Color::Hex(0xf0d98a), 0);
    m.stubble = b.Build("Stubble");
  }
  return m;
}

// Use the returned reference before asking for another size: adding an entry may move the list and
// leave older references pointing at nothing. Sizes are compared exactly, so pass the same value
// for patches that should share meshes.
const CropMeshes& CropMeshesFor(float size) {
  // A level has one patch size and the career only a few: keep each size's meshes for good.
  static std::vector<CropMeshes> made;
  for (const CropMeshes& m : made)
    if (m.size == size) return m;
  made.push_back(MakeCropMeshes(size));
  return made.back();
}

// Crop meshes are built at full size in metres, so unlike Part this scales only the height. The
// scale works from y = 0, so the foot of the plants also drops a little: 0.05 becomes 0.04 at 0.8.
GameObject& CropPart(Transform& t, std::string name, const engine::MeshPtr& mesh, Color colour,
                     float heightScale = 1) {
  GameObject& part = Node(t, std::move(name), Vec3(0));
  part.transform().SetLocalScale(Vec3(1, heightScale, 1));
  part.AddComponent<engine::MeshRenderer>(mesh, colour);
  return part;
}

}  // namespace

// Fills all nine entries of `layers` and leaves every layer switched off; the caller decides which
// to show. The index is the growth stage's slot, and the names keep their odd spelling because
// other code may look them up.
void BuildPatchLayers(Transform& patch, float size, GameObject* layers[9]) {
  const float s = size * 0.96f;
  const CropMeshes& m = CropMeshesFor(size);
  const Color white(1, 1, 1);
  // Every layer stands in hundreds of patches and is at most knee high: no shadows, one or
  // two shared meshes a layer.
  auto layer = [&](int index, const char* name) -> Transform& {
    GameObject& l = Node(patch, name, Vec3(0));
    l.SetActive(false);
    layers[index] = &l;
    return l.transform();
  };
  CropPart(layer(0, "Plough"), "Furrows", m.furrows, white);
  // Seedlings stand on the furrows, which stay shown under them.
  CropPart(layer(1, "SmallFeilds"), "Seedlings", m.sprouts, Color::Hex(0x6ed046));
  {
    // Watered: the crop has come up green on dark, wet soil.
    Transform& t = layer(2, "WaterFeilds");
    // A thin dark sheet whose top, at 0.06, is just above the 0.05 of the patch ground, so it
    // covers the fallow colour between the rows.
    Part(t, "Wet", Vec3(0, 0.05f, 0), Vec3(s, 0.02f, s), Color::Hex(0x3e2c1e));
    CropPart(t, "Crop", m.crop, Color::Hex(0x55b83a), 0.8f);
  }
  // Dry: the seedlings wilt yellow on the bare field until they are watered.
  CropPart(layer(3, "DullSmallFeilds"), "Seedlings", m.sprouts, Color::Hex(0xb9ab4e), 0.8f);
  CropPart(layer(4, "MidGrowFeild"), "Crop", m.crop, Color::Hex(0x4f9e34));
  // Sprayed: the same rows misted a pale blue-green.
  CropPart(layer(5, "DustMidGrowFeild"), "Crop", m.crop, Color::Hex(0x63b585));
  CropPart(layer(6, "GrownWheat"), "Wheat", m.ripe, white);
  CropPart(layer(7, "CuttedWheat"), "Stubble", m.stubble, white);
  // Cleared and levelled: fine, pale, raked soil.
  Part(layer(8, "WhiteFeild"), "Cleared", Vec3(0, 0.07f, 0), Vec3(s, 0.05f, s),
       Color::Hex(0xc2a47a));
  // Runs last, when the layers have their parts. It reaches them although they are switched off,
  // because NoShadows includes inactive children.
  for (int i = 0; i < 9; ++i) NoShadows(*layers[i]);
}

// Its top is at 0.05, the height from which the furrow and crop meshes rise. It is a little larger
// than the layers, 0.98 of the patch against 0.96, so a thin rim of it shows round them.
GameObject& BuildPatchGround(Transform& patch, float size) {
  // A field not yet worked this season: dull fallow earth, darker than the meadow round it and
  // neither the turned soil nor the straw of a harvested patch.
  return NoShadows(Part(patch, "Ground", Vec3(0, 0.03f, 0), Vec3(size * 0.98f, 0.04f, size * 0.98f),
                        Color::Hex(0x6f6a3e)));
}

// The heap is centred on its origin, so the lower half sinks into whatever it is placed on. The
// lighter cap is 0.6 of the size and raised by 0.3 of the height: for a height of 1 it reaches
// 0.6, where the main body ends at 0.5.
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
  // A ceiling above what the settings below need: particles alive at once are about rate times
  // lifetime, 90 for grain, 56 for dust, 48 for water. Raise it if those go up.
  ps.maxParticles = 200;
  // A setting that a case doesn't mention, such as the second colour for water, stays at the
  // component's default.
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
    // Water and spray differ only in colour and radius. The radii are close to half the width of
    // the pipe (3.0) and the boom (4.4) that they fall from.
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
      // The narrowest angle set here, against 20 for water and 40 for dust, so the grain pours as
      // a stream and not as a cloud.
      ps.shapeAngle = 12;
      go.transform().SetLocalRotation(engine::Rotation::Euler(60, 90, 0));
      break;
  }
  return ps;
}

}  // namespace scenes::farm_art
