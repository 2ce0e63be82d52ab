// The five tractors: one shared build (chassis, hood, cab, wheels, linkage, driver) shaped by
// each tractor's measurements and cab style, so they read as one family with clear differences
// in size, colour and outline.
#include "scenes/farm_art/tractor_models.hpp"

#include <algorithm>
#include <string>

#include "scenes/farm_art/art_kit.hpp"

namespace scenes::farm_art {

namespace {

using engine::Color;
using engine::Vec3;

// Sprout: open safety frame; Meadowlark: canopy on posts; Ridgeback: cab; Thresher: tall cab
// with twin stacks; Goliath: two-part frame with a cab on the front half.
enum CabStyle { kOpenFrame, kCanopy, kCab, kBigCab, kArticulated };

// The part of a tractor's appearance that only this builder needs. Sizes and colours come from the
// spec, and both tables are read with the same index.
struct Look {
  // Besides picking the cab branch, this decides the exhaust count (two for kBigCab) and adds the
  // rear pack and front fenders for kArticulated.
  CabStyle cab;
  // Metres, used as a scale rather than a final height: box, lying cylinder, nose, grille, stripe,
  // weights and exhausts each take a share of it.
  float hoodHeight;
  bool frontWeights;
};

// Metres, relative to a pivot on the ground with +Z forward. In every row a wheel centre's height
// equals the radius that follows it (Sprout: 0.38 and 0.38 in front, 0.6 and 0.6 behind), which
// rests the tyres on y = 0. Change both together or the tractor floats or sinks.
const TractorSpec kSpecs[kTractorCount] = {
    {"Sprout",
     Color::Hex(0x2aa198),
     Color::Hex(0xf4ead0),
     Color::Hex(0xf4ead0),
     Vec3(0.72f, 0.38f, 1.05f),
     0.38f,
     0.26f,
     Vec3(0.82f, 0.6f, -0.85f),
     0.6f,
     0.34f,
     Vec3(0, 0.95f, 0.25f),
     Vec3(0.9f, 0.7f, 2.7f),
     Vec3(0, 1.75f, -0.6f),
     Vec3(1.2f, 1.1f, 1.0f),
     Vec3(0, 0.6f, -1.75f),
     Vec3(0, 0.55f, 2.1f),
     Vec3(0, 0.65f, -1.55f),
     Vec3(0, 1.35f, -0.62f),
     1100,
     0.85f,
     9.0f},
    {"Meadowlark",
     Color::Hex(0xf2b632),
     Color::Hex(0x3b3f45),
     Color::Hex(0xf2b632),
     Vec3(0.62f, 0.42f, 1.25f),
     0.42f,
     0.28f,
     Vec3(0.92f, 0.75f, -1.05f),
     0.75f,
     0.4f,
     Vec3(0, 1.1f, 0.3f),
     Vec3(0.95f, 0.8f, 3.2f),
     Vec3(0, 2.1f, -0.7f),
     Vec3(1.4f, 1.2f, 1.2f),
     Vec3(0, 0.72f, -2.1f),
     Vec3(0, 0.6f, 2.4f),
     Vec3(0, 0.75f, -1.85f),
     Vec3(0, 1.55f, -0.75f),
     1350,
     1.0f,
     10.5f},
    {"Ridgeback",
     Color::Hex(0xc8382e),
     Color::Hex(0xeeeeee),
     Color::Hex(0xd8d8d8),
     Vec3(0.85f, 0.45f, 1.3f),
     0.45f,
     0.32f,
     Vec3(0.95f, 0.75f, -1.1f),
     0.75f,
     0.44f,
     Vec3(0, 1.15f, 0.2f),
     Vec3(1.1f, 0.9f, 3.4f),
     Vec3(0, 2.2f, -0.7f),
     Vec3(1.4f, 1.3f, 1.3f),
     Vec3(0, 0.75f, -2.2f),
     Vec3(0, 0.62f, 2.55f),
     Vec3(0, 0.78f, -1.95f),
     Vec3(0, 1.62f, -0.75f),
     1500,
     1.15f,
     11.5f},
    {"Thresher",
     Color::Hex(0x2f6fb5),
     Color::Hex(0xf2f2f2),
     Color::Hex(0xf2c230),
     Vec3(0.95f, 0.58f, 1.6f),
     0.58f,
     0.4f,
     Vec3(1.08f, 0.92f, -1.25f),
     0.92f,
     0.52f,
     Vec3(0, 1.4f, 0.3f),
     Vec3(1.25f, 1.05f, 4.0f),
     Vec3(0, 2.6f, -0.8f),
     Vec3(1.6f, 1.5f, 1.5f),
     Vec3(0, 0.85f, -2.5f),
     Vec3(0, 0.7f, 3.05f),
     Vec3(0, 0.9f, -2.25f),
     Vec3(0, 1.95f, -0.85f),
     2100,
     1.35f,
     12.5f},
    {"Goliath",
     Color::Hex(0xe8742a),
     Color::Hex(0x2d2d2d),
     Color::Hex(0xf4f1ea),
     Vec3(1.18f, 0.95f, 1.75f),
     0.95f,
     0.6f,
     Vec3(1.18f, 0.95f, -1.75f),
     0.95f,
     0.6f,
     Vec3(0, 1.55f, 0.0f),
     Vec3(1.5f, 1.1f, 5.0f),
     Vec3(0, 2.95f, 0.55f),
     Vec3(1.8f, 1.6f, 1.6f),
     Vec3(0, 0.95f, -3.0f),
     Vec3(0, 0.8f, 3.35f),
     Vec3(0, 1.0f, -2.75f),
     Vec3(0, 2.3f, 0.5f),
     3200,
     1.6f,
     13.0f},
};

// Rows follow the order of kSpecs, so a tractor added or moved there needs the same change here.
const Look kLooks[kTractorCount] = {
    {kOpenFrame, 0.6f, false}, {kCanopy, 0.7f, false},     {kCab, 0.8f, true},
    {kBigCab, 0.95f, true},    {kArticulated, 1.0f, true},
};

// `side` is -1 or 1 and mirrors the part. The 90 degree roll lays the cylinder's axis across the
// tractor, so the second size is the width: tyre width plus 0.1, a 0.05 overhang on each side.
void Fender(engine::Transform& root, const TractorSpec& s, float side) {
  const Vec3 w = s.rearWheel;
  // Half a flattened cylinder over the top of the tyre.
  PartRot(root, "Fender", Vec3(side * w.x, w.y + s.rearRadius * 0.55f, w.z),
          Vec3(s.rearRadius * 2.25f, s.rearWidth + 0.1f, s.rearRadius * 1.4f), s.body, kCylinder,
          Vec3(0, 0, 90));
}

// A mirrored pair at the given height and depth. The spread comes from the body width even when
// the lamps sit on a cab roof: Ridgeback's 1.1 puts them 0.352 either side of centre.
void Lights(engine::Transform& root, const TractorSpec& s, float y, float z) {
  for (float side : {-1.0f, 1.0f}) {
    engine::GameObject& lamp = Part(root, "Lamp", Vec3(side * s.bodySize.x * 0.32f, y, z),
                                    Vec3(0.16f, 0.16f, 0.08f), Color::Hex(0xfff4c2), kLowSphere);
    (void)lamp;
  }
}

// Everything is placed from the body box's front face, so moving or stretching the body in the
// spec carries hood, nose, lamps, weights and exhausts along.
void Hood(engine::Transform& root, const TractorSpec& s, const Look& look) {
  // For Sprout, centre 0.25 and length 2.7 give a front at 1.6. The hood is 1.485 long and centred
  // at 0.8575, so it ends near z = 0.115 and leaves the rear of the chassis to the cab.
  const float front = s.bodyCentre.z + s.bodySize.z * 0.5f;
  const float hoodLen = s.bodySize.z * 0.55f;
  const float hoodZ = front - hoodLen * 0.5f;
  const float y = s.bodyCentre.y + 0.05f;
  // Chassis rail under everything.
  Part(root, "Chassis", Vec3(0, s.bodyCentre.y - s.bodySize.y * 0.35f, s.bodyCentre.z),
       Vec3(s.bodySize.x * 0.7f, s.bodySize.y * 0.35f, s.bodySize.z * 0.95f), palette::kDarkSteel);
  // The hood: a box softened by a lying cylinder on top and a round nose.
  Part(root, "Hood", Vec3(0, y, hoodZ), Vec3(s.bodySize.x, look.hoodHeight * 0.7f, hoodLen),
       s.body);
  // Turned 90 degrees about X, so the second size runs along the tractor and the third becomes the
  // height. The centre lies on the box's top face, which buries the lower half and leaves a
  // rounded top.
  PartRot(root, "HoodTop", Vec3(0, y + look.hoodHeight * 0.35f, hoodZ),
          Vec3(s.bodySize.x, hoodLen, look.hoodHeight * 0.45f), s.body, kCylinder, Vec3(90, 0, 0));
  Part(root, "Nose", Vec3(0, y + 0.02f, front - 0.02f),
       Vec3(s.bodySize.x * 0.98f, look.hoodHeight * 0.8f, 0.35f), s.body, kSphere);
  Part(root, "Grille", Vec3(0, y, front + 0.12f),
       Vec3(s.bodySize.x * 0.6f, look.hoodHeight * 0.5f, 0.06f), palette::kDarkSteel);
  // The lying cylinder peaks at 0.35 + 0.225 = 0.575 of the hood height. Centred at 0.57 and 0.02
  // thick, the stripe just breaks that surface; a lower value would hide it inside the hood.
  Part(root, "Stripe", Vec3(0, y + look.hoodHeight * 0.57f, hoodZ),
       Vec3(s.bodySize.x * 0.2f, 0.02f, hoodLen * 1.01f), s.accent);
  Lights(root, s, y + 0.1f, front + 0.08f);
  if (look.frontWeights) {
    // Slabs 0.13 high at a pitch of 0.16 leave gaps of 0.03, so the stack reads as separate
    // weights.
    for (int i = 0; i < 3; ++i)
      Part(root, "Weight",
           Vec3(0, y - look.hoodHeight * 0.3f + 0.16f * static_cast<float>(i), front + 0.28f),
           Vec3(s.bodySize.x * 0.8f, 0.13f, 0.22f), palette::kDarkSteel);
  }
  // Exhaust stack(s) beside the hood.
  const int stacks = look.cab == kBigCab ? 2 : 1;
  for (int i = 0; i < stacks; ++i) {
    // The first stack stands on the +X side and the second, if there is one, mirrors it.
    const float x = (i == 0 ? 1.0f : -1.0f) * s.bodySize.x * 0.3f;
    // The pipe starts at the hood's mid-height, hiding its foot inside, and the cap sits at its
    // upper end. Sprout starts at y = 1.0 with h = 1.5, so its cap is at 2.5.
    const float h = look.hoodHeight + 0.9f;
    Part(root, "Exhaust", Vec3(x, y + h * 0.5f, hoodZ + hoodLen * 0.25f), Vec3(0.09f, h, 0.09f),
         palette::kDarkSteel, kCylinder);
    Part(root, "ExhaustCap", Vec3(x, y + h, hoodZ + hoodLen * 0.25f), Vec3(0.12f, 0.06f, 0.12f),
         palette::kTyre, kCylinder);
  }
}

// Builds the seat, floor and steering first, then branches by style. The open frame and the canopy
// return early, so a part meant for every tractor must go above the first of those branches.
void Cab(engine::Transform& root, const TractorSpec& s, const Look& look) {
  const Vec3 c = s.cabCentre;
  // A size, not a position: z.x, z.y and z.z are the cab's width, height and length.
  const Vec3 z = s.cabSize;
  // Seat and steering for every style.
  Part(root, "Seat", s.seat + Vec3(0, -0.05f, -0.05f), Vec3(0.5f, 0.12f, 0.45f), palette::kTyre);
  Part(root, "SeatBack", s.seat + Vec3(0, 0.3f, -0.28f), Vec3(0.5f, 0.55f, 0.1f), palette::kTyre);
  Part(root, "Floor", Vec3(c.x, s.seat.y - 0.35f, c.z), Vec3(z.x * 0.95f, 0.08f, z.z * 0.95f),
       palette::kDarkSteel);
  // Tilted back towards the seat. Its upper end comes out about 0.50 above and 0.38 ahead of the
  // seat point, which is where the steering wheel is placed.
  engine::GameObject& column =
      PartRot(root, "SteeringColumn", s.seat + Vec3(0, 0.25f, 0.55f), Vec3(0.06f, 0.6f, 0.06f),
              palette::kTyre, kCylinder, Vec3(-35, 0, 0));
  (void)column;
  // BuildDriver puts the hands 0.42 ahead of the hip, and the hip is placed at the seat point, so
  // this offset and the hands must move together.
  PartRot(root, "SteeringWheel", s.seat + Vec3(0, 0.52f, 0.42f), Vec3(0.42f, 0.42f, 0.42f),
          palette::kTyre, kLowTorus, Vec3(-55, 0, 0));
  // Upper edge of the cab box; hoop bar, canopy, roof, beacon and roof lamps are all measured from
  // it.
  const float top = c.y + z.y * 0.5f;
  if (look.cab == kOpenFrame) {
    // A hoop over the seat.
    for (float side : {-1.0f, 1.0f})
      Part(root, "FramePost", Vec3(side * z.x * 0.45f, c.y + 0.1f, s.seat.z - 0.35f),
           Vec3(0.09f, z.y * 1.3f, 0.09f), s.accent, kCylinder);
    // The fixed 0.2 suits Sprout's 1.1 high cab: the posts end at 2.565 and the bar lies at 2.5,
    // just below their tips. A much taller cab would push the posts well past the bar.
    PartRot(root, "FrameBar", Vec3(0, top + 0.2f, s.seat.z - 0.35f), Vec3(0.09f, z.x * 0.9f, 0.09f),
            s.accent, kCylinder, Vec3(0, 0, 90));
    return;
  }
  if (look.cab == kCanopy) {
    for (float sx : {-1.0f, 1.0f})
      for (float sz : {-1.0f, 1.0f})
        Part(root, "CanopyPost", Vec3(sx * z.x * 0.45f, c.y, c.z + sz * z.z * 0.42f),
             Vec3(0.07f, z.y, 0.07f), palette::kDarkSteel, kCylinder);
    Part(root, "Canopy", Vec3(0, top + 0.03f, c.z), Vec3(z.x * 1.1f, 0.08f, z.z * 1.15f), s.accent);
    // Centred only 0.04 above the slab, so the flattened sphere's lower part stays hidden and a
    // shallow bulge shows.
    Part(root, "CanopyDome", Vec3(0, top + 0.07f, c.z), Vec3(z.x * 1.05f, 0.18f, z.z * 1.1f),
         s.accent, kSphere);
    return;
  }
  // Closed cabs: four posts, glass all round, a rounded roof in the body colour.
  for (float sx : {-1.0f, 1.0f})
    for (float sz : {-1.0f, 1.0f})
      Part(root, "CabPost", Vec3(sx * z.x * 0.47f, c.y, c.z + sz * z.z * 0.47f),
           Vec3(0.08f, z.y, 0.08f), palette::kTyre);
  // One translucent box serves as all the windows and lets the driver show through. It is slightly
  // narrower than the outer faces of the posts, so they stand proud of the glass as a frame.
  Part(root, "Glass", c + Vec3(0, 0.05f, 0), Vec3(z.x * 0.93f, z.y * 0.85f, z.z * 0.93f),
       palette::kGlass.WithAlpha(0.55f));
  Part(root, "Roof", Vec3(0, top + 0.05f, c.z), Vec3(z.x * 1.08f, 0.12f, z.z * 1.1f), s.body);
  Part(root, "RoofDome", Vec3(0, top + 0.1f, c.z), Vec3(z.x * 1.02f, 0.2f, z.z * 1.02f), s.body,
       kSphere);
  Part(root, "Beacon", Vec3(z.x * 0.3f, top + 0.25f, c.z - z.z * 0.3f), Vec3(0.14f, 0.14f, 0.14f),
       Color::Hex(0xff9f1c), kLowSphere);
  Part(root, "CabBase", Vec3(0, c.y - z.y * 0.45f, c.z), Vec3(z.x, 0.15f, z.z), s.body);
  // Only closed cabs reach this second pair, set at the roof's front edge.
  Lights(root, s, top - 0.08f, c.z + z.z * 0.55f);
}

// The joint is shape only: both halves hang from the same root. The Z positions and lengths are
// fixed numbers fitted to Goliath's 5 metre body, so another articulated tractor would need its
// own.
void Articulation(engine::Transform& root, const TractorSpec& s) {
  // The pivot drum between the two halves and the rear engine pack.
  Part(root, "Pivot", Vec3(0, s.bodyCentre.y - 0.1f, -0.2f), Vec3(0.7f, 0.7f, 0.7f),
       palette::kDarkSteel, kCylinder);
  Part(root, "RearPack", Vec3(0, s.bodyCentre.y + 0.1f, -1.4f), Vec3(s.bodySize.x, 0.9f, 1.8f),
       s.body);
  // Centred on the pack's top face, as on the hood. With Goliath's body centre at 1.55 the box
  // ends at 2.10, the curve peaks at 2.325 and the stripe sits at 2.33.
  PartRot(root, "RearPackTop", Vec3(0, s.bodyCentre.y + 0.55f, -1.4f),
          Vec3(s.bodySize.x, 1.8f, 0.45f), s.body, kCylinder, Vec3(90, 0, 0));
  Part(root, "Stripe", Vec3(0, s.bodyCentre.y + 0.78f, -1.4f), Vec3(0.3f, 0.02f, 1.8f), s.accent);
}

// The arms are 0.7 long and centred 0.3 ahead of the rear mount, so they run from 0.05 behind it
// to 0.65 ahead. Moving the mount in the spec moves them too.
void Linkage(engine::Transform& root, const TractorSpec& s) {
  // Three-point arms reaching back to the rear mount, the drawbar under them.
  for (float side : {-1.0f, 1.0f})
    PartRot(root, "LinkArm", Vec3(side * 0.3f, s.rearMount.y - 0.05f, s.rearMount.z + 0.3f),
            Vec3(0.07f, 0.7f, 0.07f), palette::kDarkSteel, kCylinder, Vec3(90, 0, 0));
  PartRot(root, "TopLink", Vec3(0, s.rearMount.y + 0.35f, s.rearMount.z + 0.3f),
          Vec3(0.07f, 0.7f, 0.07f), s.accent, kCylinder, Vec3(75, 0, 0));
  // The hitch lies behind the rear axle, so the difference is negated to give a positive length,
  // and 0.1 is left short of the axle. A hitch 0.9 behind it gives a 0.8 bar. The 0.3 floor keeps
  // the size positive if the two come close or swap order.
  const float barLen = std::max(0.3f, -(s.hitch.z - s.rearWheel.z) - 0.1f);
  // Centred half a length ahead of the hitch, so the bar's rear end falls exactly on it.
  Part(root, "Drawbar", Vec3(0, s.hitch.y, s.hitch.z + barLen * 0.5f), Vec3(0.14f, 0.08f, barLen),
       palette::kDarkSteel);
  Part(root, "HitchPin", Vec3(0, s.hitch.y + 0.08f, s.hitch.z + 0.05f), Vec3(0.06f, 0.25f, 0.06f),
       palette::kSteel, kCylinder);
}

}  // namespace

// An index out of range gives the nearest tractor instead of failing: -1 returns Sprout and 99
// returns Goliath. The reference is to the constant table, so it stays valid for the whole run.
const TractorSpec& TractorSpecOf(int index) {
  return kSpecs[std::clamp(index, 0, kTractorCount - 1)];
}

// `hip` becomes the driver's pivot in the parent's space and all offsets below are relative to it,
// so the figure can be placed on any seat.
engine::GameObject& BuildDriver(engine::Transform& parent, Vec3 hip) {
  engine::GameObject& driver = Node(parent, "Driver", hip);
  engine::Transform& d = driver.transform();
  // Seated: thighs forward, shins down, hands on the wheel.
  for (float side : {-1.0f, 1.0f}) {
    // Laid flat, the thigh spans z = 0.01 to 0.43, and the shin hangs from its far end at 0.42 to
    // form the knee.
    PartRot(d, "Thigh", Vec3(side * 0.12f, 0.02f, 0.22f), Vec3(0.15f, 0.42f, 0.15f),
            palette::kDenim, kCylinder, Vec3(90, 0, 0));
    Part(d, "Shin", Vec3(side * 0.12f, -0.2f, 0.42f), Vec3(0.13f, 0.42f, 0.13f), palette::kDenim,
         kCylinder);
    Part(d, "Boot", Vec3(side * 0.12f, -0.42f, 0.48f), Vec3(0.14f, 0.1f, 0.22f),
         palette::kDarkWood);
    PartRot(d, "Arm", Vec3(side * 0.22f, 0.45f, 0.2f), Vec3(0.11f, 0.42f, 0.11f), palette::kShirt,
            kCylinder, Vec3(60, 0, 0));
    Part(d, "Hand", Vec3(side * 0.16f, 0.42f, 0.42f), Vec3(0.1f, 0.1f, 0.1f), palette::kSkin,
         kLowSphere);
  }
  Part(d, "Torso", Vec3(0, 0.35f, 0), Vec3(0.42f, 0.6f, 0.28f), palette::kShirt, kCylinder);
  // Slightly wider and deeper than the torso (0.44 by 0.3 against 0.42 by 0.28), so the denim
  // covers the shirt instead of flickering with it.
  Part(d, "Overalls", Vec3(0, 0.15f, 0.01f), Vec3(0.44f, 0.22f, 0.3f), palette::kDenim, kCylinder);
  Part(d, "Head", Vec3(0, 0.8f, 0), Vec3(0.28f, 0.3f, 0.28f), palette::kSkin, kRoundSphere);
  Part(d, "HatBrim", Vec3(0, 0.92f, 0), Vec3(0.5f, 0.03f, 0.5f), palette::kStraw, kCylinder);
  // Runs from 0.92 to 1.08, so it rises from the brim's centre and covers the top of the head,
  // which ends at 0.95.
  Part(d, "HatCrown", Vec3(0, 1.0f, 0), Vec3(0.27f, 0.16f, 0.27f), palette::kStraw, kCylinder);
  return driver;
}

// Assembles the whole tractor under one new root and returns pointers to the pieces a caller moves
// or attaches to. They point at nodes in the tree under `parent`, so they must not be used after
// that model is destroyed.
TractorModel BuildTractorModelParts(engine::Transform& parent, int index) {
  // Clamped once, so the spec and the look always belong to the same tractor.
  const int i = std::clamp(index, 0, kTractorCount - 1);
  const TractorSpec& s = kSpecs[i];
  const Look& look = kLooks[i];
  TractorModel m;
  m.root = &Node(parent, std::string("TractorModel ") + s.name, Vec3(0));
  engine::Transform& root = m.root->transform();
  Hood(root, s, look);
  if (look.cab == kArticulated) Articulation(root, s);
  Cab(root, s, look);
  m.driver = &BuildDriver(root, s.seat);
  Fender(root, s, 1.0f);
  Fender(root, s, -1.0f);
  // Here the front wheels are as large as the rear ones, so they get fenders of the same
  // proportions.
  if (look.cab == kArticulated) {
    for (float side : {-1.0f, 1.0f}) {
      const Vec3 w = s.frontWheel;
      PartRot(root, "FrontFender", Vec3(side * w.x, w.y + s.frontRadius * 0.55f, w.z),
              Vec3(s.frontRadius * 2.25f, s.frontWidth + 0.1f, s.frontRadius * 1.4f), s.body,
              kCylinder, Vec3(0, 0, 90));
    }
  }
  // This order is also the order of m.wheels: front pair first, left before right.
  const char* names[4] = {"Wheel FL", "Wheel FR", "Wheel RL", "Wheel RR"};
  for (int w = 0; w < 4; ++w) {
    const bool front = w < 2;
    const Vec3 c = front ? s.frontWheel : s.rearWheel;
    // Even slots go to -X, odd ones to +X. For Sprout, slot 2 is the rear left wheel at (-0.82,
    // 0.6, -0.85).
    const float x = (w % 2 == 0 ? -1.0f : 1.0f) * c.x;
    m.wheels[w] = &Wheel(root, names[w], Vec3(x, c.y, c.z), front ? s.frontRadius : s.rearRadius,
                         front ? s.frontWidth : s.rearWidth, s.hub);
  }
  // Front axle beam for the narrow-front and compact tractors.
  PartRot(root, "FrontAxle", Vec3(0, s.frontWheel.y, s.frontWheel.z),
          Vec3(0.12f, s.frontWheel.x * 2 - s.frontWidth, 0.12f), palette::kDarkSteel, kCylinder,
          Vec3(0, 0, 90));
  // Spans the gap between the wheels' inner faces: twice the centre offset less one tyre width,
  // for Sprout 1.64 - 0.34 = 1.30.
  PartRot(root, "RearAxle", Vec3(0, s.rearWheel.y, s.rearWheel.z),
          Vec3(0.16f, s.rearWheel.x * 2 - s.rearWidth, 0.16f), palette::kDarkSteel, kCylinder,
          Vec3(0, 0, 90));
  Linkage(root, s);
  // Empty nodes marking where things attach. The rear mount and hitch use the same spec points as
  // the linkage, so whatever is attached there meets the drawn arms and drawbar.
  m.mount = &Node(root, "ImplementMount", s.mount).transform();
  m.rearMount = &Node(root, "RearMount", s.rearMount).transform();
  m.hitch = &Node(root, "Hitch", s.hitch).transform();
  return m;
}

// For callers that need only the look; the pointers to wheels, driver and mounts are dropped.
engine::GameObject& BuildTractorModel(engine::Transform& parent, int index) {
  return *BuildTractorModelParts(parent, index).root;
}

}  // namespace scenes::farm_art
