// The maps' scenery from the shared shape kit: mid-weight round shapes for crowns and clumps
// (seen from the field, coarser far away), the low ones for what stands by the hundred (vine
// clumps, stakes, fence rails), flat things kept out of the shadow map.
#include "scenes/farm_art/world_models.hpp"

#include <algorithm>
#include <cmath>

#include "scenes/farm_art/art_kit.hpp"

namespace scenes::farm_art {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vec3;
namespace p = palette;

constexpr Color kRoof = Color::Hex(0x5b5e66);
constexpr Color kTile = Color::Hex(0xb5533a);
constexpr Color kStone = Color::Hex(0xc9c2b4);
constexpr Color kPlaster = Color::Hex(0xefe4cc);
constexpr Color kWindow = Color::Hex(0x3d5a73);
constexpr Color kFrame = Color::Hex(0xf4f1ea);

// Position, uniform scale and heading (in degrees, about Y) go on this one node, so builders place
// their parts in plain unscaled metres around a ground pivot. `at` is in the parent's space and is
// not multiplied by `scale`.
GameObject& Placed(Transform& parent, const char* name, Vec3 at, float scale, float heading) {
  GameObject& g = Node(parent, name, at);
  g.transform().SetLocalScale(Vec3(scale));
  g.transform().SetLocalRotation(engine::Rotation::Euler(0, heading, 0));
  return g;
}

// A pitched roof of two slabs over a `w` x `d` box whose walls end at `top`, ridge along Z.
void PitchedRoof(Transform& t, float w, float d, float top, Color colour, float pitch = 32) {
  // `half` reaches 0.3 past the wall for the eaves. For the house (w 7, pitch 34) half is 3.8, so
  // run is about 4.58 along the slope and rise about 2.56.
  const float half = w * 0.5f + 0.3f;
  const float run = half / std::cos(pitch * 0.0174533f);
  const float rise = half * std::tan(pitch * 0.0174533f);
  // One slab a side, centred halfway between ridge and eaves and tilted so its outer edge drops.
  // The extra 0.1 of length lets the two slabs overlap at the ridge, and d + 0.6 gives 0.3 of
  // overhang at both ends.
  for (float side : {-1.0f, 1.0f})
    PartRot(t, "Roof", Vec3(side * half * 0.5f, top + rise * 0.5f + 0.1f, 0),
            Vec3(run + 0.1f, 0.22f, d + 0.6f), colour, kBox, Vec3(0, 0, -side * pitch));
  // The gable ends: a box turned 45 degrees, squashed to the roof's pitch, fills each triangle.
  for (float z : {-d * 0.5f + 0.05f, d * 0.5f - 0.05f}) {
    // The squash has to sit on this parent node, not on the box. Scaling the turned box itself
    // would stretch it along its own diagonal sides instead of straight up.
    GameObject& g = Node(t, "Gable", Vec3(0, top, z));
    // A square of side 0.7071 w turned 45 degrees has a half diagonal of w / 2, so it is as wide
    // as the wall at `top`. This factor brings its upper tip to top + rise: for the house 2.56 /
    // 3.5 is about 0.73, with the tip near 6.16.
    g.transform().SetLocalScale(Vec3(1, rise / (w * 0.5f), 1));
    PartRot(g.transform(), "Fill", Vec3(0), Vec3(w * 0.7071f, w * 0.7071f, 0.12f), kPlaster,
            kBox, Vec3(0, 0, 45));
  }
}

// `sideways` is for walls facing along X: the thin axis becomes X and the width runs along Z.
// Frame and pane share a centre, so the pane has to be the thicker one (0.08 against 0.06) to
// stand 0.01 proud of the frame, which shows as a 0.08 border around it.
void Window(Transform& t, Vec3 at, float w, float h, bool sideways) {
  const Vec3 frame = sideways ? Vec3(0.06f, h + 0.16f, w + 0.16f) : Vec3(w + 0.16f, h + 0.16f, 0.06f);
  const Vec3 pane = sideways ? Vec3(0.08f, h, w) : Vec3(w, h, 0.08f);
  Part(t, "WindowFrame", at, frame, kFrame);
  Part(t, "Window", at, pane, kWindow);
}

}  // namespace

GameObject& BuildTreeOf(Transform& parent, int species, Vec3 at, float scale, float heading) {
  GameObject& tree = Placed(parent, "Tree", at, scale, heading);
  Transform& t = tree.transform();
  // The double remainder wraps negative species too, as C++ keeps the sign of the dividend: -1
  // gives -1, then 5, then species 5. A species past the end starts again, so callers may pass a
  // running counter.
  switch (((species % kTreeSpecies) + kTreeSpecies) % kTreeSpecies) {
    case 0:
      // In the species here a trunk's centre height is half its length (1.1 for 2.2), which stands
      // its foot on the pivot. Change the two numbers together.
      Part(t, "Trunk", Vec3(0, 1.1f, 0), Vec3(0.45f, 2.2f, 0.45f), p::kWood, kLowCylinder);
      Part(t, "Crown", Vec3(0, 3.0f, 0), Vec3(2.8f, 2.5f, 2.8f), p::kLeaf, kRoundSphere);
      Part(t, "Crown2", Vec3(0.6f, 3.8f, 0.3f), Vec3(1.8f, 1.6f, 1.8f), Color::Hex(0x5aa843),
           kRoundSphere);
      Part(t, "Crown3", Vec3(-0.7f, 3.4f, -0.4f), Vec3(1.6f, 1.4f, 1.6f), p::kDarkLeaf,
           kRoundSphere);
      break;
    case 1:
      Part(t, "Trunk", Vec3(0, 1.3f, 0), Vec3(0.55f, 2.6f, 0.55f), p::kDarkWood, kLowCylinder);
      Part(t, "Crown", Vec3(0, 3.6f, 0), Vec3(3.8f, 2.6f, 3.6f), Color::Hex(0x467f34),
           kRoundSphere);
      Part(t, "Crown2", Vec3(0.2f, 4.6f, 0.1f), Vec3(2.4f, 1.6f, 2.4f), Color::Hex(0x3f7330),
           kRoundSphere);
      break;
    case 2:
      Part(t, "Trunk", Vec3(0, 0.7f, 0), Vec3(0.4f, 1.4f, 0.4f), p::kDarkWood, kLowCylinder);
      // The three cones overlap so no trunk shows between them: the first spans 0.9 to 3.1, the
      // second 2.2 to 4.2 and the third 3.45 to 5.15.
      Part(t, "Cone1", Vec3(0, 2.0f, 0), Vec3(2.6f, 2.2f, 2.6f), Color::Hex(0x2f6a3a), kRoundCone);
      Part(t, "Cone2", Vec3(0, 3.2f, 0), Vec3(2.0f, 2.0f, 2.0f), Color::Hex(0x2f6a3a), kRoundCone);
      Part(t, "Cone3", Vec3(0, 4.3f, 0), Vec3(1.3f, 1.7f, 1.3f), Color::Hex(0x357842), kRoundCone);
      break;
    case 3:
      // A birch: a pale, slim trunk and small light crowns.
      Part(t, "Trunk", Vec3(0, 1.8f, 0), Vec3(0.3f, 3.6f, 0.3f), Color::Hex(0xe8e4da),
           kLowCylinder);
      // The band is 0.02 wider than the trunk, otherwise it would vanish inside it.
      Part(t, "Band", Vec3(0, 1.4f, 0), Vec3(0.32f, 0.12f, 0.32f), Color::Hex(0x3a3430),
           kLowCylinder);
      Part(t, "Crown", Vec3(0, 3.8f, 0), Vec3(1.8f, 2.4f, 1.8f), Color::Hex(0x8cc152),
           kRoundSphere);
      Part(t, "Crown2", Vec3(0.5f, 3.1f, 0.2f), Vec3(1.2f, 1.3f, 1.2f), Color::Hex(0x7ab648),
           kRoundSphere);
      break;
    case 4:
      // A poplar: tall and narrow, the windbreak of the plains.
      Part(t, "Trunk", Vec3(0, 0.9f, 0), Vec3(0.35f, 1.8f, 0.35f), p::kWood, kLowCylinder);
      // The crown spans 1.2 to 7.2 and so swallows the top of the trunk, which ends at 1.8.
      Part(t, "Crown", Vec3(0, 4.2f, 0), Vec3(1.6f, 6.0f, 1.6f), Color::Hex(0x4e8f3a),
           kRoundSphere);
      break;
    default:
      // An apple tree: low and wide, with fruit.
      Part(t, "Trunk", Vec3(0, 0.8f, 0), Vec3(0.35f, 1.6f, 0.35f), p::kWood, kLowCylinder);
      Part(t, "Crown", Vec3(0, 2.2f, 0), Vec3(2.6f, 1.8f, 2.6f), Color::Hex(0x5fa545),
           kRoundSphere);
      for (int i = 0; i < 5; ++i) {
        // 1.2566 is a fifth of a full turn in radians, so the five apples sit 72 degrees apart.
        // Their heights alternate between 2.0 and 2.3.
        const float a = static_cast<float>(i) * 1.2566f;
        NoShadows(Part(t, "Apple",
                       Vec3(std::cos(a) * 1.05f, 2.0f + 0.3f * static_cast<float>(i % 2),
                            std::sin(a) * 1.05f),
                       Vec3(0.22f), Color::Hex(0xd23c32), kLowSphere));
      }
      break;
  }
  return tree;
}

GameObject& BuildBush(Transform& parent, int kind, Vec3 at, float scale, float heading) {
  GameObject& bush = Placed(parent, "Bush", at, scale, heading);
  Transform& t = bush.transform();
  static const Color kShades[3] = {Color::Hex(0x4f9a3a), Color::Hex(0x3f8a3e),
                                   Color::Hex(0x6aa84a)};
  // The same wrap as for the tree species, so a negative kind cannot index outside the three
  // shades.
  const Color c = kShades[((kind % 3) + 3) % 3];
  Part(t, "Clump", Vec3(0, 0.45f, 0), Vec3(1.4f, 1.0f, 1.3f), c, kRoundSphere);
  Part(t, "Clump2", Vec3(0.6f, 0.35f, 0.3f), Vec3(0.9f, 0.75f, 0.9f), c.Scaled(0.9f), kRoundSphere);
  // Shape and shade come from different remainders of `kind`, so the looks repeat after six kinds
  // rather than three. Kind 4, for example, has both the third clump (4 % 2 is 0) and the flowers
  // (4 % 3 is 1), while kind 1 has flowers but two clumps.
  if (kind % 2 == 0)
    Part(t, "Clump3", Vec3(-0.55f, 0.3f, -0.25f), Vec3(0.8f, 0.6f, 0.8f), c.Scaled(1.08f), kLowSphere);
  if (kind % 3 == 1)
    for (int i = 0; i < 3; ++i)
      NoShadows(Part(t, "Flower",
                     Vec3(-0.3f + 0.35f * static_cast<float>(i), 0.9f - 0.1f * static_cast<float>(i),
                          0.45f),
                     Vec3(0.16f), i == 1 ? Color::Hex(0xf2f2f2) : Color::Hex(0xf2c94c),
                     kLowSphere));
  return bush;
}

GameObject& BuildRock(Transform& parent, Vec3 at, float scale, float heading) {
  GameObject& rock = Placed(parent, "Rock", at, scale, heading);
  Transform& t = rock.transform();
  // The stone is 0.8 high but centred at 0.3, so it sinks about 0.1 into the ground and the tilt
  // opens no gap beneath it. The smaller stone is sunk in the same way.
  PartRot(t, "Stone", Vec3(0, 0.3f, 0), Vec3(1.3f, 0.8f, 1.0f), Color::Hex(0x9a9a94), kRoundSphere,
          Vec3(8, 0, 12));
  PartRot(t, "Stone2", Vec3(0.6f, 0.18f, 0.3f), Vec3(0.7f, 0.45f, 0.6f), Color::Hex(0x86867f),
          kLowSphere, Vec3(0, 30, -10));
  return rock;
}

GameObject& BuildBale(Transform& parent, Vec3 at, float heading, bool round) {
  // Bales have one fixed size, so the scale is 1.
  GameObject& bale = Placed(parent, "Bale", at, 1, heading);
  Transform& t = bale.transform();
  if (round) {
    // The cylinder stands along Y until the quarter turn about Z lays it along X. Its size is
    // therefore given before the turn: 1.5 across and 1.3 long, resting on the ground because 0.75
    // is its radius.
    PartRot(t, "Roll", Vec3(0, 0.75f, 0), Vec3(1.5f, 1.3f, 1.5f), p::kStraw, kCylinder,
            Vec3(0, 0, 90));
    // The roll ends at x = 0.65 and the discs span 0.65 to 0.67, which puts them just outside the
    // ends.
    for (float x : {-0.66f, 0.66f})
      PartRot(t, "Face", Vec3(x, 0.75f, 0), Vec3(1.2f, 0.02f, 1.2f), Color::Hex(0xd6b04f),
              kCylinder, Vec3(0, 0, 90));
  } else {
    Part(t, "Block", Vec3(0, 0.3f, 0), Vec3(1.1f, 0.6f, 0.55f), p::kStraw);
    // The twine is 0.02 larger than the block in height and depth, so it stands 0.01 proud of the
    // straw instead of sharing its surface.
    for (float x : {-0.25f, 0.25f})
      Part(t, "Twine", Vec3(x, 0.3f, 0), Vec3(0.04f, 0.62f, 0.57f), Color::Hex(0xc08a3a));
  }
  return bale;
}

// The 8 is the length along the model's local Z and the 7 the depth along its local X: BuildHouse
// uses them in that swapped order. The height is not read there, so the wall height of 3.6 must be
// changed separately.
Vec3 HouseSize() { return {8, 6, 7}; }

// The wall colour follows variant % 3 and the roof colour variant % 2, which gives six different
// houses before the looks repeat. The front faces +X.
GameObject& BuildHouse(Transform& parent, int variant) {
  GameObject& h = Node(parent, "House", Vec3(0));
  Transform& t = h.transform();
  static const Color kWalls[3] = {kPlaster, Color::Hex(0xf2d7a6), Color::Hex(0xd9e4ea)};
  const Color walls = kWalls[((variant % 3) + 3) % 3];
  const Vec3 s = HouseSize();
  Part(t, "Walls", Vec3(0, 1.8f, 0), Vec3(s.z, 3.6f, s.x), walls);
  // The roof's ridge runs along the house's length (local Z).
  GameObject& roof = Node(t, "RoofFrame", Vec3(0));
  // No turn is needed, since PitchedRoof already lays its ridge along Z; the stable turns its
  // frame by 90 degrees instead.
  roof.transform().SetLocalRotation(engine::Rotation::Euler(0, 0, 0));
  PitchedRoof(roof.transform(), s.z, s.x, 3.6f, variant % 2 ? kTile : kRoof, 34);
  Part(t, "Plinth", Vec3(0, 0.2f, 0), Vec3(s.z + 0.2f, 0.4f, s.x + 0.2f), kStone);
  // The chimney starts at 4.6, below the roof slab, which passes it at a height of about 5.2, so
  // no gap shows on the sloping side.
  Part(t, "Chimney", Vec3(1.6f, 5.4f, -2.0f), Vec3(0.6f, 1.6f, 0.6f), Color::Hex(0xa34a3a));
  // Door and windows on the front (+X side, towards the yard).
  const float fx = s.z * 0.5f + 0.02f;
  // `fx` lies 0.02 outside the wall face at 3.5. The door spans 3.48 to 3.56: its back is buried
  // in the wall and its front stands clear of it.
  Part(t, "Door", Vec3(fx, 1.1f, 0), Vec3(0.08f, 2.2f, 1.1f), Color::Hex(0x7a4a2a));
  Part(t, "Step", Vec3(fx + 0.4f, 0.1f, 0), Vec3(0.8f, 0.2f, 1.6f), kStone);
  for (float z : {-2.4f, 2.4f}) Window(t, Vec3(fx, 2.0f, z), 1.0f, 1.0f, true);
  for (float z : {-2.4f, 2.4f}) Window(t, Vec3(-fx, 2.0f, z), 1.0f, 1.0f, true);
  // The two end windows go on the +Z gable wall alone; the -Z end stays blank.
  for (float x : {-1.6f, 1.6f}) Window(t, Vec3(x, 2.0f, s.x * 0.5f + 0.02f), 1.0f, 1.0f, false);
  // A flower box under the front windows.
  for (float z : {-2.4f, 2.4f})
    NoShadows(Part(t, "Flowers", Vec3(fx + 0.15f, 1.4f, z), Vec3(0.25f, 0.2f, 1.1f),
                   Color::Hex(0xd64541)));
  return h;
}

// The 3.4 is also written out as the wall height in BuildShed, with 1.7 as its half, so a new
// height has to be changed in both places.
Vec3 ShedSize() { return {7, 3.4f, 5.5f}; }

GameObject& BuildShed(Transform& parent) {
  GameObject& shed = Node(parent, "Shed", Vec3(0));
  Transform& t = shed.transform();
  const Vec3 s = ShedSize();
  // The back and side walls are moved in by half their 0.3 thickness, which keeps their outer
  // faces exactly on the footprint. The +Z side is left open between the posts.
  Part(t, "Back", Vec3(0, 1.7f, -s.z * 0.5f + 0.15f), Vec3(s.x, 3.4f, 0.3f), Color::Hex(0x9a6a3d));
  for (float x : {-s.x * 0.5f + 0.15f, s.x * 0.5f - 0.15f})
    Part(t, "Side", Vec3(x, 1.7f, 0), Vec3(0.3f, 3.4f, s.z), Color::Hex(0x9a6a3d));
  for (float x : {-1.2f, 1.2f}) Part(t, "Post", Vec3(x, 1.7f, s.z * 0.5f - 0.2f), Vec3(0.25f, 3.4f, 0.25f), p::kDarkWood);
  PartRot(t, "Roof", Vec3(0, 3.7f, 0), Vec3(s.x + 0.6f, 0.2f, s.z + 0.8f), Color::Hex(0x6b7078),
          kBox, Vec3(-8, 0, 0));
  // What stands inside: firewood and a cart wheel.
  for (int i = 0; i < 3; ++i)
    PartRot(t, "Log", Vec3(-2.0f, 0.25f + 0.4f * static_cast<float>(i), -1.6f),
            Vec3(0.4f, 1.8f, 0.4f), p::kWood, kLowCylinder, Vec3(90, 0, 0));
  // The ring lies flat until the quarter turn about X stands it upright. Its centre height of 0.8
  // is its radius, and at z = -2.3 it just clears the back wall's inner face at -2.45.
  PartRot(t, "CartWheel", Vec3(2.2f, 0.8f, -2.3f), Vec3(1.6f, 0.12f, 1.6f), p::kDarkWood, kTorus,
          Vec3(90, 0, 0));
  return shed;
}

GameObject& BuildSiloTower(Transform& parent) {
  GameObject& s = Node(parent, "SiloTower", Vec3(0));
  Transform& t = s.transform();
  Part(t, "Drum", Vec3(0, 5, 0), Vec3(4, 10, 4), Color::Hex(0xd8dde2), kCylinder);
  // Centred on the drum's rim at 10, so the lower half is hidden inside and the upper 1.2 forms
  // the dome.
  Part(t, "Dome", Vec3(0, 10, 0), Vec3(4, 2.4f, 4), Color::Hex(0x9aa3ad), kSphere);
  for (float y : {2.5f, 5.0f, 7.5f})
    Part(t, "Ring", Vec3(0, y, 0), Vec3(4.1f, 0.15f, 4.1f), p::kDarkSteel, kCylinder);
  // The drum's radius is 2, so the ladder at 2.05 stands just off its side.
  Part(t, "Ladder", Vec3(0, 5, 2.05f), Vec3(0.4f, 10, 0.08f), p::kDarkSteel);
  Part(t, "Foot", Vec3(0, 0.2f, 0), Vec3(4.4f, 0.4f, 4.4f), kStone, kCylinder);
  return s;
}

GameObject& BuildWindmill(Transform& parent, GameObject** sails) {
  GameObject& w = Node(parent, "Windmill", Vec3(0));
  Transform& t = w.transform();
  Part(t, "Tower", Vec3(0, 5, 0), Vec3(5, 10, 5), kPlaster, kRoundCone);
  Part(t, "Base", Vec3(0, 0.6f, 0), Vec3(5.4f, 1.2f, 5.4f), kStone, kCylinder);
  // The cap spans 9.1 to 11.5 and covers the pointed tip of the tower cone at 10.
  Part(t, "Cap", Vec3(0, 10.3f, 0), Vec3(3.2f, 2.4f, 3.6f), Color::Hex(0x6b4a2b), kRoundSphere);
  Part(t, "Door", Vec3(0, 1.2f, 2.35f), Vec3(1.1f, 2.0f, 0.1f), Color::Hex(0x7a4a2a));
  // The sails get a node of their own at the shaft, 0.4 in front of the cap, so turning this one
  // node turns the hub and the four arms together.
  GameObject& hub = Node(t, "Sails", Vec3(0, 10.3f, 2.2f));
  Part(hub.transform(), "Hub", Vec3(0), Vec3(0.6f, 0.6f, 0.6f), p::kDarkWood, kSphere);
  for (int i = 0; i < 4; ++i) {
    GameObject& arm = Node(hub.transform(), "Arm", Vec3(0));
    // Each arm is its own node turned a quarter further, so spar and sail are described once,
    // pointing up. The spar reaches 6.4 from the shaft, which leaves the lowest tip 3.9 above the
    // ground.
    arm.transform().SetLocalRotation(engine::Rotation::Euler(0, 0, 90.0f * static_cast<float>(i)));
    Part(arm.transform(), "Spar", Vec3(0, 3.2f, 0.1f), Vec3(0.2f, 6.4f, 0.12f), p::kDarkWood);
    Part(arm.transform(), "Sail", Vec3(0.55f, 3.8f, 0.12f), Vec3(0.9f, 4.6f, 0.05f), p::kWhite);
  }
  // The node stays a child of the windmill; the caller merely gets a pointer to turn it by.
  if (sails) *sails = &hub;
  return w;
}

// The 13 is the length of the nave. The tower stands at its +Z end, from z = 6.3 to 9.5.
Vec3 ChurchSize() { return {7, 7, 13}; }

GameObject& BuildChurch(Transform& parent) {
  GameObject& c = Node(parent, "Church", Vec3(0));
  Transform& t = c.transform();
  const Vec3 s = ChurchSize();
  Part(t, "Nave", Vec3(0, 2.6f, 0), Vec3(s.x, 5.2f, s.z), kStone);
  PitchedRoof(t, s.x, s.z, 5.2f, kRoof, 42);
  // The tower at the front (+Z) with its spire.
  Part(t, "Tower", Vec3(0, 4.5f, s.z * 0.5f + 1.4f), Vec3(3.2f, 9.0f, 3.2f), kStone);
  // The spire is centred at 11.5 and 5 high, so its base meets the tower's top at 9. Its z must
  // stay equal to the tower's.
  Part(t, "Spire", Vec3(0, 11.5f, s.z * 0.5f + 1.4f), Vec3(3.0f, 5.0f, 3.0f), kRoof, kCone);
  // Clock and door are set at z = 9.52, just in front of the tower's face at 9.5.
  Part(t, "Clock", Vec3(0, 7.2f, s.z * 0.5f + 3.02f), Vec3(1.2f, 1.2f, 0.06f), kFrame, kCylinder);
  Part(t, "Door", Vec3(0, 1.2f, s.z * 0.5f + 3.02f), Vec3(1.4f, 2.4f, 0.08f), Color::Hex(0x6b4a2b));
  for (float z : {-4.0f, -1.0f, 2.0f})
    for (float x : {-s.x * 0.5f - 0.02f, s.x * 0.5f + 0.02f})
      Window(t, Vec3(x, 3.0f, z), 0.9f, 1.8f, true);
  return c;
}

GameObject& BuildWaterTower(Transform& parent) {
  GameObject& w = Node(parent, "WaterTower", Vec3(0));
  Transform& t = w.transform();
  for (float x : {-1.6f, 1.6f})
    for (float z : {-1.6f, 1.6f})
      Part(t, "Leg", Vec3(x, 4, z), Vec3(0.3f, 8, 0.3f), p::kDarkSteel, kLowCylinder);
  // The braces run along X on the two Z sides, at two heights, and reach just past the legs'
  // centres.
  for (float y : {2.5f, 5.5f}) {
    Part(t, "BraceX", Vec3(0, y, 1.6f), Vec3(3.4f, 0.12f, 0.12f), p::kDarkSteel);
    Part(t, "BraceX", Vec3(0, y, -1.6f), Vec3(3.4f, 0.12f, 0.12f), p::kDarkSteel);
  }
  // The tank spans 8 to 11 and rests on the 8 metre legs, whose corners lie inside its radius of
  // 2.5.
  Part(t, "Tank", Vec3(0, 9.5f, 0), Vec3(5, 3, 5), Color::Hex(0x7fb3d5), kCylinder);
  Part(t, "Top", Vec3(0, 11.4f, 0), Vec3(5.2f, 1.2f, 5.2f), Color::Hex(0x4a7a9a), kCone);
  return w;
}

Vec3 StableSize() { return {12, 4, 6}; }

GameObject& BuildStable(Transform& parent) {
  GameObject& s = Node(parent, "Stable", Vec3(0));
  Transform& t = s.transform();
  // `z` is the whole size vector here, so z.x is the length and z.z the depth.
  const Vec3 z = StableSize();
  Part(t, "Walls", Vec3(0, 1.5f, 0), Vec3(z.x, 3.0f, z.z), Color::Hex(0xb5372f));
  GameObject& roof = Node(t, "RoofFrame", Vec3(0));
  // PitchedRoof runs its ridge along Z, while the stable is long in X. The turned frame brings the
  // ridge round, which is why depth and length are passed as `w` and `d` below.
  roof.transform().SetLocalRotation(engine::Rotation::Euler(0, 90, 0));
  PitchedRoof(roof.transform(), z.z, z.x, 3.0f, kRoof, 28);
  // Half doors along the front.
  for (int i = 0; i < 4; ++i) {
    // The doors stand at -4.5, -1.5, 1.5 and 4.5, the middles of four 3 metre bays in the 12 metre
    // front.
    const float x = -4.5f + 3.0f * static_cast<float>(i);
    Part(t, "Door", Vec3(x, 0.9f, z.z * 0.5f + 0.03f), Vec3(1.4f, 1.8f, 0.08f), p::kWhite);
    PartRot(t, "Brace", Vec3(x, 0.9f, z.z * 0.5f + 0.08f), Vec3(1.8f, 0.14f, 0.04f),
            Color::Hex(0xb5372f), kBox, Vec3(0, 0, 45));
  }
  return s;
}

GameObject& BuildGate(Transform& parent, Vec3 at, float heading, float width) {
  GameObject& gate = Placed(parent, "Gate", at, 1, heading);
  Transform& t = gate.transform();
  Part(t, "HingePost", Vec3(0, 0.65f, 0), Vec3(0.2f, 1.3f, 0.2f), p::kDarkWood);
  // Swung open against the fence line, so the way through stays clear.
  GameObject& leaf = Node(t, "Leaf", Vec3(0));
  // The leaf is built along its own Z from the hinge at 0 to `width`. Its parts are children of
  // this node, so the angle alone decides how far the gate stands open.
  leaf.transform().SetLocalRotation(engine::Rotation::Euler(0, -100, 0));
  Transform& l = leaf.transform();
  for (float y : {0.3f, 0.65f, 1.0f})
    Part(l, "Bar", Vec3(0, y, width * 0.5f), Vec3(0.06f, 0.1f, width), p::kWood);
  // A bar tilted by 18 degrees covers 0.95 of its length, and the factor 1.05 makes up for it: for
  // a width of 2 it is 2.1 long and still spans 2.
  PartRot(l, "Brace", Vec3(0, 0.65f, width * 0.5f), Vec3(0.05f, 0.1f, width * 1.05f), p::kWood,
          kBox, Vec3(-18, 0, 0));
  Part(l, "End", Vec3(0, 0.65f, width), Vec3(0.08f, 0.9f, 0.08f), p::kWood);
  return gate;
}

GameObject& BuildBridge(Transform& parent, float length, float width) {
  GameObject& b = Node(parent, "Bridge", Vec3(0));
  Transform& t = b.transform();
  NoShadows(Part(t, "Deck", Vec3(0, 0.05f, 0), Vec3(width, 0.1f, length), Color::Hex(0x9a7a52)));
  // The count is cut to whole planks. A length of 10 gives 8, from z = -4.4 to 4.0, and the
  // remainder is left at the +Z end.
  const int planks = static_cast<int>(length / 1.2f);
  for (int i = 0; i < planks; ++i)
    NoShadows(Part(t, "Plank",
                   Vec3(0, 0.11f, -length * 0.5f + 1.2f * (static_cast<float>(i) + 0.5f)),
                   Vec3(width, 0.02f, 0.12f), Color::Hex(0x7a5a3a)));
  for (float x : {-width * 0.5f, width * 0.5f}) {
    Part(t, "Rail", Vec3(x, 1.0f, 0), Vec3(0.18f, 0.16f, length), p::kWood);
    // Posts stand at both ends and evenly between: a length of 10 gives four, 3.33 apart. Dividing
    // by posts - 1 relies on at least two posts, which a length of 3 or more provides.
    const int posts = static_cast<int>(length / 3.0f) + 1;
    for (int i = 0; i < posts; ++i)
      Part(t, "Post",
           Vec3(x, 0.55f, -length * 0.5f + length * static_cast<float>(i) /
                                                static_cast<float>(posts - 1)),
           Vec3(0.22f, 1.1f, 0.22f), p::kDarkWood);
  }
  // The piers stand outside the rails, 0.05 clear of the deck's edge, so they do not narrow the
  // way across.
  for (float x : {-width * 0.5f - 0.4f, width * 0.5f + 0.4f})
    for (float z : {-length * 0.5f, length * 0.5f})
      Part(t, "Pier", Vec3(x, 0.4f, z), Vec3(0.7f, 0.8f, 0.7f), kStone);
  return b;
}

GameObject& BuildVineRow(Transform& parent, Vec3 at, float length) {
  GameObject& row = Node(parent, "Vines", at);
  Transform& t = row.transform();
  // About one clump for 1.6 metres, but two at least, so a short row still reads as a row.
  const int clumps = std::max(2, static_cast<int>(length / 1.6f));
  for (int i = 0; i < clumps; ++i) {
    // The clumps sit in the middle of equal slots, so the row fills its length whatever the
    // rounding. A length of 8 gives five, at -3.2, -1.6, 0, 1.6 and 3.2.
    const float z = -length * 0.5f + length * (static_cast<float>(i) + 0.5f) /
                                         static_cast<float>(clumps);
    Part(t, "Clump", Vec3(0, 0.75f, z), Vec3(0.8f, 0.9f, 1.4f),
         i % 3 ? Color::Hex(0x4f8f3a) : Color::Hex(0x5e9c40), kLowSphere);
  }
  for (float z : {-length * 0.5f, length * 0.5f})
    Part(t, "Stake", Vec3(0, 0.6f, z), Vec3(0.08f, 1.2f, 0.08f), p::kDarkWood, kLowCylinder);
  NoShadows(Part(t, "Wire", Vec3(0, 1.05f, 0), Vec3(0.03f, 0.03f, length), p::kDarkSteel));
  return row;
}

}  // namespace scenes::farm_art
