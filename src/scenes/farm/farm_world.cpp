// The farm world of one map: the tinted ground with its hills, the plots, tracks and yards, a
// river with its bridges, the buildings, fences and terraces, the grazing herds, and the trees,
// bushes and rocks scattered where no level of the map drives, with colliders where a tractor
// would hit.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/time.hpp"
#include "platform/physics/collider.hpp"
#include "platform/render/mesh.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "scenes/farm/farm_parts.hpp"
#include "scenes/farm_art/art_kit.hpp"
#include "scenes/farm_art/farm_models.hpp"
#include "scenes/farm_art/world_models.hpp"

namespace scenes::farm {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vec2;
using engine::Vec3;
namespace art = scenes::farm_art;

// Degrees in one radian: multiplying by it turns radians into degrees, dividing turns degrees into
// radians.
constexpr float kDeg = 57.29578f;

// A small generator of our own, so a map's scatter is the same on every machine and run.
struct ScatterRng {
  // The whole state is this one word, so each draw depends on the number of draws before it.
  // Adding, dropping or moving a draw changes everything placed after it with the same generator.
  uint32_t s;
  // Unsigned arithmetic wraps, and the large odd factor puts neighbouring seeds such as 1 and 2
  // far apart from the first draw on.
  explicit ScatterRng(uint32_t seed) : s(seed * 2654435761u + 12345u) {}
  uint32_t Next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
  }
  // The low 24 bits over 2 to the 24th: a float holds each such value exactly, so the result can
  // be 0 but stays below 1.
  float Unit() { return static_cast<float>(Next() & 0xffffff) / 16777216.0f; }
  float Range(float a, float b) { return a + (b - a) * Unit(); }
};

// A fixed value from 0 to 1, both ends included, for one grid point and seed. It keeps no state,
// so it can be asked in any order without disturbing a ScatterRng. Negative coordinates wrap to
// large unsigned numbers, which is well defined.
float GroundHash(int x, int z, uint32_t seed) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(z) * 668265263u +
               seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xffff) / 65535.0f;
}

// Smooth value noise from 0 to 1 with features about `scale` metres across.
float GroundNoise(Vec2 p, float scale, uint32_t seed) {
  const float x = p.x / scale, z = p.y / scale;
  // Floor, not a plain cast, so that cells left of zero are numbered rightly: at scale 70, x = -35
  // gives -0.5, cell -1 and a fraction of 0.5. A cast would give cell 0 and a negative fraction.
  const int ix = static_cast<int>(std::floor(x)), iz = static_cast<int>(std::floor(z));
  float fx = x - static_cast<float>(ix), fz = z - static_cast<float>(iz);
  // Easing the fraction makes the slope zero at both ends of a cell, so neighbouring cells join
  // without a visible crease. A fraction of 0.25 becomes about 0.156, while 0, 0.5 and 1 stay as
  // they are.
  fx = fx * fx * (3 - 2 * fx);
  fz = fz * fz * (3 - 2 * fz);
  const float a = GroundHash(ix, iz, seed), b = GroundHash(ix + 1, iz, seed);
  const float c = GroundHash(ix, iz + 1, seed), d = GroundHash(ix + 1, iz + 1, seed);
  // Blends along x on the near and far edge of the cell, then between the two along z. The result
  // is a mix of four values from 0 to 1 and stays in that range.
  return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fz;
}

// Turns a ground vector from a thing's own frame into the world's; here y stands for world z. At
// 90 degrees (0, 1) becomes (1, 0). Passing the negated heading undoes the turn, as KeepOut::Free
// does.
Vec2 Turn(Vec2 v, float headingDeg) {
  const float r = headingDeg / kDeg;
  // Heading turns about +Y: local +Z goes to (sin, cos).
  return {v.x * std::cos(r) + v.y * std::sin(r), -v.x * std::sin(r) + v.y * std::cos(r)};
}

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  // The nearest point's place along the segment, held between the two ends. For a = (0, 0), b =
  // (4, 0) and p = (5, 3) it is 1.25, cut to 1, and the distance is measured from b, about 3.16. A
  // segment of no length counts as the point a.
  const float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return glm::length(p - (a + ab * t));
}

// Where nothing may be scattered: round places, strips and turned rectangles.
class KeepOut {
 public:
  void Circle(Vec2 c, float r) { circles_.push_back({c, r}); }
  void Strip(Vec2 a, Vec2 b, float halfWidth) { strips_.push_back({a, b, halfWidth}); }
  void Rect(const MapRect& r, float margin) {
    // Stored as half sizes, with the margin added on every side: a 20 by 10 rectangle with margin
    // 3 is kept as halves of 13 and 8.
    rects_.push_back({r.centre, r.size * 0.5f + Vec2(margin), r.heading});
  }
  // True when a disc of this radius round p touches none of the shapes. The radius is added to
  // each shape, so the test itself only handles a point.
  bool Free(Vec2 p, float radius) const {
    for (const auto& c : circles_)
      if (glm::length(p - c.c) < c.r + radius) return false;
    for (const auto& s : strips_)
      if (SegmentDistance(p, s.a, s.b) < s.half + radius) return false;
    for (const auto& r : rects_) {
      // Turning the point back by the rectangle's heading allows a plain test along its sides. The
      // grown rectangle keeps square corners, so near a corner slightly more room is kept than the
      // radius asks for.
      const Vec2 l = Turn(p - r.c, -r.heading);
      if (std::fabs(l.x) < r.half.x + radius && std::fabs(l.y) < r.half.y + radius) return false;
    }
    return true;
  }

 private:
  struct C {
    Vec2 c;
    float r;
  };
  struct S {
    Vec2 a, b;
    float half;
  };
  struct R {
    Vec2 c, half;
    float heading;
  };
  std::vector<C> circles_;
  std::vector<S> strips_;
  std::vector<R> rects_;
};

// Drops the height. In this code a Vec2 on the ground holds world x in x and world z in y.
Vec2 OnGround(Vec3 v) { return {v.x, v.z}; }

// Size and centre are in the object's own units, so the box turns and scales with its transform.
// Callers must give unscaled sizes.
GameObject& Solid(GameObject& go, Vec3 size, Vec3 centre) {
  auto& box = go.AddComponent<engine::BoxCollider>(size);
  box.SetCenter(centre);
  return go;
}

// A flat strip on the ground from a to b (tracks, river), kept out of the shadow map.
GameObject& Strip(Transform& root, const char* name, Vec2 a, Vec2 b, float width, float y,
                  Color colour) {
  const Vec2 d = b - a;
  const float len = glm::length(d);
  GameObject& s = art::Part(root, name, Vec3((a.x + b.x) * 0.5f, y, (a.y + b.y) * 0.5f),
                            Vec3(width, 0.02f, len), colour);
  // The slab is built along its own +Z, so the heading takes x first: a strip running towards +x
  // gets atan2(1, 0), which is 90 degrees. The height passed in is the slab's middle, so its top
  // lies 0.01 above it.
  s.transform().SetLocalRotation(engine::Rotation::Euler(0, std::atan2(d.x, d.y) * kDeg, 0));
  return art::NoShadows(s);
}

GameObject& Disc(Transform& root, const char* name, Vec2 at, float diameter, float y,
                 Color colour) {
  return art::NoShadows(art::Part(root, name, Vec3(at.x, y, at.y), Vec3(diameter, 0.02f, diameter),
                                  colour, art::kLowCylinder));
}

// The ground: a grid whose corners carry grass tones from two scales of noise, so meadows
// shade into one another without a texture. Flat; the hills stand on it.
engine::MeshPtr GroundMesh(const MapData& map) {
  // 40 cells a side need 41 corners a side, 1681 in all, stored row by row along x. The index sums
  // below rely on that order.
  constexpr int kCells = 40;
  const float step = kGroundSize / kCells;
  std::vector<engine::Vertex> v;
  std::vector<Color> tints;
  std::vector<uint32_t> idx;
  v.reserve((kCells + 1) * (kCells + 1));
  for (int z = 0; z <= kCells; ++z)
    for (int x = 0; x <= kCells; ++x) {
      const Vec2 p(-kGroundSize * 0.5f + step * static_cast<float>(x),
                   -kGroundSize * 0.5f + step * static_cast<float>(z));
      engine::Vertex vert;
      vert.position = Vec3(p.x, 0, p.y);
      // A vertex and a tint are pushed once per corner in the same order, because the tint list is
      // matched to the vertices by index.
      v.push_back(vert);
      const float broad = GroundNoise(p, 70, map.seed), fine = GroundNoise(p, 19, map.seed + 7);
      // The noise is stretched to run from -0.15 to 1.15, passing both ends, so the two pure tones
      // are reached before the noise hits its rare extremes.
      Color c = Color::Lerp(map.grass[0], map.grass[1], broad * 1.3f - 0.15f);
      // The third tone starts to come in where the fine noise passes 0.45 and reaches 0.88 at
      // most.
      c = Color::Lerp(c, map.grass[2], (fine - 0.45f) * 1.6f);
      // Mown and worn patches: a coarse, stronger shade over the meadow tones.
      const float worn = GroundNoise(p, 34, map.seed + 13);
      c = c.Scaled(0.86f + 0.22f * worn);
      // A last shade from 0.95 to 1.05, drawn for each corner separately, roughens the smooth
      // noise a little.
      tints.push_back(c.Scaled(0.95f + 0.1f * GroundHash(x, z, map.seed + 3)));
    }
  for (int z = 0; z < kCells; ++z)
    for (int x = 0; x < kCells; ++x) {
      const uint32_t i = static_cast<uint32_t>(z * (kCells + 1) + x);
      const uint32_t n = static_cast<uint32_t>(kCells + 1);
      // Two triangles a cell, sharing the diagonal from i + 1 to i + n. The first cell, with n =
      // 41, gives 0, 41, 1 and 1, 41, 42.
      idx.insert(idx.end(), {i, i + n, i + 1, i + 1, i + n, i + n + 1});
    }
  auto mesh = std::make_shared<engine::Mesh>("Ground", std::move(v), std::move(idx));
  mesh->FixWinding();
  mesh->tints = std::move(tints);
  return mesh;
}

// A hill: the cap of a sphere, its corners at the height the physics sphere has there.
engine::MeshPtr HillMesh(const MapData& map, const MapHill& h) {
  constexpr int kRings = 7, kSegments = 22;
  // The radius of the sphere whose cap has this foot radius and height. A hill 30 in radius and 5
  // high gives 925 / 10 = 92.5, so the sphere's centre lies 87.5 below the ground. The height must
  // be above zero. BuildGround uses the same formula for the collider, and the two must stay
  // alike.
  const float R = (h.radius * h.radius + h.height * h.height) / (2 * h.height);
  std::vector<engine::Vertex> v;
  std::vector<Color> tints;
  std::vector<uint32_t> idx;
  for (int ring = 0; ring <= kRings; ++ring) {
    const float r = h.radius * static_cast<float>(ring) / kRings;
    // The top is one single corner; a full ring there would be 22 corners in the same spot.
    const int count = ring == 0 ? 1 : kSegments;
    for (int s = 0; s < count; ++s) {
      const float a = 6.2831853f * static_cast<float>(s) / kSegments;
      const Vec2 local(std::cos(a) * r, std::sin(a) * r);
      engine::Vertex vert;
      // Height of the sphere over this ring, counted from the foot: for the hill of 30 by 5 it is
      // 5 at the middle and 0 at the rim. The max keeps rounding from sending a negative number to
      // the root when the radius comes close to R.
      const float y = std::sqrt(std::max(0.0f, R * R - r * r)) - (R - h.height);
      vert.position = Vec3(local.x, y, local.y);
      // The direction from the sphere's centre to the corner, which is the exact normal of the
      // sphere, so the few flat faces are lit as a round surface.
      vert.normal = glm::normalize(Vec3(local.x, y + (R - h.height), local.y));
      v.push_back(vert);
      const Vec2 world = h.centre + local;
      const float broad = GroundNoise(world, 40, map.seed + 11);
      // Drier grass up top, lusher at the foot.
      Color c = Color::Lerp(map.grass[1], map.grass[2], broad);
      // The share of the first tone falls with height, from half at the foot to nothing at the
      // top.
      c = Color::Lerp(c, map.grass[0], 0.5f * (1 - y / h.height));
      tints.push_back(c.Scaled(0.95f + 0.1f * GroundHash(ring, s, map.seed + 5)));
    }
  }
  // A fan joins the top, index 0, to the first ring. The remainder makes the last segment close on
  // the first: s = 21 joins corners 22 and 1.
  for (int s = 0; s < kSegments; ++s)
    idx.insert(idx.end(), {0u, static_cast<uint32_t>(1 + (s + 1) % kSegments),
                           static_cast<uint32_t>(1 + s)});
  for (int ring = 1; ring < kRings; ++ring) {
    // Corner 0 is the top, so ring 1 starts at index 1 and ring 2 at 23. Each quad between two
    // rings becomes two triangles.
    const uint32_t a0 = static_cast<uint32_t>(1 + (ring - 1) * kSegments);
    const uint32_t b0 = a0 + kSegments;
    for (int s = 0; s < kSegments; ++s) {
      const uint32_t s1 = static_cast<uint32_t>((s + 1) % kSegments);
      const uint32_t s0 = static_cast<uint32_t>(s);
      idx.insert(idx.end(), {a0 + s0, a0 + s1, b0 + s0, a0 + s1, b0 + s1, b0 + s0});
    }
  }
  auto mesh = std::make_shared<engine::Mesh>("Hill", std::move(v), std::move(idx));
  mesh->FixWinding();
  mesh->tints = std::move(tints);
  return mesh;
}

void BuildGround(Transform& root, const MapData& map) {
  // The box is 1 high and sits half a metre down, so its upper face is exactly at height 0, where
  // the flat ground is drawn.
  GameObject& ground = art::Node(root, "Ground", Vec3(0, -0.5f, 0));
  ground.AddComponent<engine::BoxCollider>(Vec3(kGroundSize, 1, kGroundSize));
  // The ground ends in the fog: unseen walls along its edge keep a tractor from driving off
  // it and the farmer from walking away into nothing. Every place a level uses lies inside.
  constexpr float kWallHeight = 8.0f, kWallThickness = 2.0f;
  // Half the wall's thickness is added so that its inner face stands right on the edge of the
  // ground.
  const float edge = kGroundSize * 0.5f + kWallThickness * 0.5f;
  // Longer than the ground by a wall's thickness at both ends, so that the four walls meet at the
  // corners and leave no gap.
  const float length = kGroundSize + 2 * kWallThickness;
  for (int side = 0; side < 4; ++side) {
    const float sign = side % 2 ? 1.0f : -1.0f;
    // Sides 0 and 1 run along x at the two z edges; sides 2 and 3 run along z at the two x edges.
    const bool alongX = side < 2;
    GameObject& wall = art::Node(root, "Edge",
                                 alongX ? Vec3(0, kWallHeight * 0.5f, sign * edge)
                                        : Vec3(sign * edge, kWallHeight * 0.5f, 0));
    wall.AddComponent<engine::BoxCollider>(alongX ? Vec3(length, kWallHeight, kWallThickness)
                                                  : Vec3(kWallThickness, kWallHeight, length));
  }
  GameObject& grass = art::Node(root, "Grass", Vec3(0));
  // The ground only receives shadows: casting, it would just shade itself.
  grass.AddComponent<engine::MeshRenderer>(GroundMesh(map), Color(1, 1, 1)).castShadows = false;

  for (const MapHill& h : map.hills) {
    // Sunk by 0.02 so that the rim goes under the flat ground and does not lie level with it,
    // where the two surfaces would flicker.
    GameObject& hill = art::Node(root, "Hill", Vec3(h.centre.x, -0.02f, h.centre.y));
    hill.AddComponent<engine::MeshRenderer>(HillMesh(map, h), Color(1, 1, 1)).castShadows = false;
    // The physics ground follows the drawn one: the same sphere, under the ground plane.
    const float R = (h.radius * h.radius + h.height * h.height) / (2 * h.height);
    // The 0.02 cancels the sinking of the parent, so the sphere's centre is at h.height - R in the
    // world and its top at the hill's full height. For the hill of 30 by 5 that is -87.5 and 5.
    GameObject& body = art::Node(hill.transform(), "Body", Vec3(0, h.height - R + 0.02f, 0));
    body.AddComponent<engine::SphereCollider>(R);
  }
}

void BuildPlots(Transform& root, const MapData& map) {
  const Color border = map.grass[0].Scaled(0.9f);
  const Color furrow = map.soil.Scaled(0.82f);
  // The layers are stacked by small steps: the border's top at 0.01, the soil's at 0.02, the
  // furrows' at 0.03. Level faces would flicker against each other, so a new layer needs a height
  // of its own.
  for (const MapRect& p : map.plots) {
    GameObject& plot = art::Node(root, "Plot", Vec3(p.centre.x, 0, p.centre.y));
    plot.transform().SetLocalRotation(engine::Rotation::Euler(0, p.heading, 0));
    Transform& t = plot.transform();
    art::Part(t, "Soil", Vec3(0, 0.01f, 0), Vec3(p.size.x, 0.02f, p.size.y), map.soil);
    art::Part(t, "Edge", Vec3(0, 0.005f, 0), Vec3(p.size.x + 1.6f, 0.01f, p.size.y + 1.6f), border);
    // Worked soil: furrows along the plot.
    const int rows = static_cast<int>(p.size.x / 1.6f);
    for (int i = 0; i < rows; ++i)
      art::Part(t, "Furrow",
                Vec3(-p.size.x * 0.5f + p.size.x * (static_cast<float>(i) + 0.5f) /
                                            static_cast<float>(rows),
                     0.024f, 0),
                Vec3(0.45f, 0.012f, p.size.y - 0.6f), furrow);
    // Comes after the parts are added, since the plot node itself draws nothing.
    art::NoShadows(plot);
  }
  for (const MapRect& y : map.yards) {
    GameObject& yard = art::Node(root, "Yard", Vec3(y.centre.x, 0, y.centre.y));
    yard.transform().SetLocalRotation(engine::Rotation::Euler(0, y.heading, 0));
    art::Part(yard.transform(), "Gravel", Vec3(0, 0.012f, 0), Vec3(y.size.x, 0.02f, y.size.y),
              Color::Hex(0xa9a08c));
    art::Part(yard.transform(), "Kerb", Vec3(0, 0.006f, 0),
              Vec3(y.size.x + 1.0f, 0.01f, y.size.y + 1.0f), Color::Hex(0x8f8672));
    art::NoShadows(yard);
  }
  for (const MapRect& p : map.ponds) {
    // The diameter of 1 is only a placeholder: the scale set right after replaces it with the
    // pond's own width and length, which makes an oval possible.
    Disc(root, "PondBank", p.centre, 1, 0.01f, Color::Hex(0xb8a070))
        .transform()
        .SetLocalScale(Vec3(p.size.x + 2.5f, 0.02f, p.size.y + 2.5f));
    Disc(root, "Pond", p.centre, 1, 0.025f, art::palette::kWater)
        .transform()
        .SetLocalScale(Vec3(p.size.x, 0.02f, p.size.y));
  }
}

void BuildTracks(Transform& root, const MapData& map) {
  const Color dirt = Color::Hex(0xb59c70), rut = Color::Hex(0x96794e);
  const Color middle = Color::Lerp(map.grass[0], dirt, 0.45f);
  for (const MapSegment& s : map.tracks) {
    Strip(root, "Track", s.a, s.b, s.width, 0.015f, dirt);
    // Two ruts with grass between, the way a farm track wears.
    const Vec2 d = glm::normalize(s.b - s.a);
    const Vec2 side(d.y, -d.x);
    // A quarter of the width, but never more than 1.1, so ruts keep the spacing of a vehicle on
    // wide tracks: a width of 4 puts them at 1.0 from the middle, a width of 6 at 1.1.
    const float off = std::min(1.1f, s.width * 0.25f);
    for (float k : {-1.0f, 1.0f})
      Strip(root, "Rut", s.a + side * off * k, s.b + side * off * k, 0.5f, 0.02f, rut);
    Strip(root, "Middle", s.a + d * 1.5f, s.b - d * 1.5f, 0.6f, 0.02f, middle);
    // Round ends fill the wedge left open where two tracks meet at an angle. They lie 0.001 under
    // the strip so that the overlap does not flicker.
    for (Vec2 end : {s.a, s.b}) Disc(root, "TrackEnd", end, s.width, 0.014f, dirt);
  }
}

// Where the line p0 + t·d (t from 0 to 1) runs over a bridge's deck: the deck is `size.x`
// long along the bridge's own +Z and `size.y` wide, as the bridge is built.
bool OverDeck(const MapRect& b, Vec2 p0, Vec2 d, float& t0, float& t1) {
  const Vec2 across = Turn(Vec2(1, 0), b.heading), along = Turn(Vec2(0, 1), b.heading);
  t0 = 0;
  t1 = 1;
  const Vec2 axes[2] = {across, along};
  const float halves[2] = {b.size.y * 0.5f, b.size.x * 0.5f};
  for (int k = 0; k < 2; ++k) {
    const float q0 = glm::dot(p0 - b.centre, axes[k]), dq = glm::dot(d, axes[k]);
    // A line parallel to this pair of sides never crosses them: it is either between them all the
    // way or misses the deck. This also keeps the division below from a near-zero divisor.
    if (std::fabs(dq) < 1e-6f) {
      if (std::fabs(q0) > halves[k]) return false;
      continue;
    }
    float a = (-halves[k] - q0) / dq, c = (halves[k] - q0) / dq;
    // When the line runs against the axis it meets the far side first, so the two crossings are
    // put in order.
    if (a > c) std::swap(a, c);
    t0 = std::max(t0, a);
    t1 = std::min(t1, c);
  }
  // Merely touching a corner gives t0 equal to t1 and does not count as a crossing.
  return t0 < t1;
}

// The river's banks stop what leaves the bridge: a low lip of earth along each water's edge
// over a solid wall as high as the bridge's rails, open only where a deck crosses. A tractor
// meets it with its footprint box, the farmer with his capsule. One lip a stretch, nothing
// repeated along it: the river is in view from most of the valley's places.
void BuildBanks(Transform& root, const MapData& map) {
  const Color lip = Color::Hex(0x8f7a52);
  // The wall is 0.6 thick, so with its middle 0.4 beyond the water its inner face stands 0.1 clear
  // of the water's edge.
  const float offset = map.riverWidth * 0.5f + 0.4f;
  constexpr float kOverlap = 1.0f;  // closes the outer corner where the river bends
  GameObject& banks = art::Node(root, "Banks", Vec3(0));
  Transform& t = banks.transform();
  // Adding to i, not subtracting from the size, keeps the loop empty for a river without points,
  // where an unsigned size minus one would wrap.
  for (size_t i = 0; i + 1 < map.river.size(); ++i) {
    const Vec2 a = map.river[i], b = map.river[i + 1];
    const Vec2 dir = glm::normalize(b - a);
    const Vec2 normal(dir.y, -dir.x);
    for (float side : {-1.0f, 1.0f}) {
      // The bank starts one overlap early and, by the longer d below, ends one overlap late.
      // OverDeck must get these same two values, since its fractions are applied to them again
      // when the walls are placed.
      const Vec2 p0 = a + normal * (side * offset) - dir * kOverlap;
      const Vec2 d = (b - a) + dir * (2 * kOverlap);
      // The stretches of this bank between the decks that cross it.
      std::vector<std::pair<float, float>> open = {{0.0f, 1.0f}};
      for (const MapRect& bridge : map.bridges) {
        float t0 = 0, t1 = 0;
        if (!OverDeck(bridge, p0, d, t0, t1)) continue;
        // Cuts the deck's span out of each open stretch. From 0 to 1, a deck at 0.4 to 0.6 leaves
        // 0 to 0.4 and 0.6 to 1; a second at 0.5 to 0.7 then leaves 0 to 0.4 and 0.7 to 1.
        // Overlapping decks therefore work in any order, and a stretch wholly under a deck
        // disappears.
        std::vector<std::pair<float, float>> next;
        for (auto [u0, u1] : open) {
          if (t0 > u0) next.push_back({u0, std::min(u1, t0)});
          if (t1 < u1) next.push_back({std::max(u0, t1), u1});
        }
        open = std::move(next);
      }
      for (auto [u0, u1] : open) {
        const Vec2 from = p0 + d * u0, to = p0 + d * u1;
        const float len = glm::length(to - from);
        // Slivers left beside a deck are dropped instead of becoming tiny walls.
        if (len < 0.2f) continue;
        GameObject& bank = art::Node(
            t, "BankWall", Vec3((from.x + to.x) * 0.5f, 0, (from.y + to.y) * 0.5f));
        bank.transform().SetLocalRotation(
            engine::Rotation::Euler(0, std::atan2(dir.x, dir.y) * kDeg, 0));
        Solid(bank, Vec3(0.6f, 1.2f, len), Vec3(0, 0.6f, 0));
        art::Part(bank.transform(), "Lip", Vec3(0, 0.1f, 0), Vec3(0.7f, 0.2f, len), lip);
      }
    }
  }
  art::NoShadows(banks);
}

void BuildRiver(Transform& root, const MapData& map) {
  // One point makes no stretch. Such a map gets no bridges either, as they are built further down
  // in this function.
  if (map.river.size() < 2) return;
  BuildBanks(root, map);
  const Color bank = Color::Hex(0xb8a070), water = Color::Hex(0x4a93cf);
  const Color deep = Color::Hex(0x3f82bd);
  // Bank, water and deep middle rise in that order, so where stretches overlap at a bend the bank
  // of one never covers the water of the next.
  for (size_t i = 0; i + 1 < map.river.size(); ++i) {
    const Vec2 a = map.river[i], b = map.river[i + 1];
    Strip(root, "Bank", a, b, map.riverWidth + 4, 0.012f, bank);
    Strip(root, "Water", a, b, map.riverWidth, 0.03f, water);
    Strip(root, "Deep", a, b, map.riverWidth * 0.4f, 0.035f, deep);
  }
  // Discs round off the bends and both ends, each 0.001 below the strip of its kind to avoid
  // flicker.
  for (const Vec2& p : map.river) {
    Disc(root, "Bank", p, map.riverWidth + 4, 0.011f, bank);
    Disc(root, "Water", p, map.riverWidth, 0.029f, water);
    Disc(root, "Deep", p, map.riverWidth * 0.4f, 0.034f, deep);
  }
  for (const MapRect& b : map.bridges) {
    GameObject& bridge = art::Node(root, "BridgeAt", Vec3(b.centre.x, 0, b.centre.y));
    bridge.transform().SetLocalRotation(engine::Rotation::Euler(0, b.heading, 0));
    art::BuildBridge(bridge.transform(), b.size.x, b.size.y);
    // The rails stand half the deck's width from its middle, the same line at which OverDeck opens
    // the bank walls, so a rail takes over where the wall stops.
    for (float x : {-b.size.y * 0.5f, b.size.y * 0.5f}) {
      GameObject& rail = art::Node(bridge.transform(), "RailBody", Vec3(x, 0, 0));
      Solid(rail, Vec3(0.3f, 1.2f, b.size.x), Vec3(0, 0.6f, 0));
    }
  }
}

void BuildBuildings(Transform& root, const MapData& map, KeepOut& keep) {
  // Counts only houses, so each one on the map passes a different number to BuildHouse.
  int houses = 0;
  for (const MapBuilding& b : map.buildings) {
    GameObject& at = art::Node(root, b.kind, Vec3(b.at.x, 0, b.at.y));
    at.transform().SetLocalRotation(engine::Rotation::Euler(0, b.heading, 0));
    // The collider added at the end sits on this scaled node, so the sizes in the branches below
    // are those of the building at scale 1.
    at.transform().SetLocalScale(Vec3(b.scale));
    Transform& t = at.transform();
    Vec3 body(4), centre(0);
    if (b.kind == "Barn") {
      art::BuildBarn(t, Vec3(0), 0);
      body = Vec3(10, 7, 8);
    } else if (b.kind == "House") {
      art::BuildHouse(t, houses++);
      body = Vec3(7, 6, 8);
    } else if (b.kind == "Shed") {
      art::BuildShed(t);
      body = art::ShedSize();
    } else if (b.kind == "SiloTower") {
      art::BuildSiloTower(t);
      body = Vec3(4, 11, 4);
    } else if (b.kind == "Windmill") {
      GameObject* sails = nullptr;
      art::BuildWindmill(t, &sails);
      // The sails come back through the pointer, and the spin is added only if there are some.
      // They turn about their own z axis, one round in 9 seconds.
      if (sails) {
        auto& spin = sails->AddComponent<Spin>();
        spin.axis = Vec3(0, 0, 1);
        spin.degreesPerSecond = 40;
      }
      body = Vec3(5.4f, 10, 5.4f);
    } else if (b.kind == "Church") {
      art::BuildChurch(t);
      body = Vec3(7, 9, 16.2f);
      // This body is not centred on the node: it reaches from -6.5 to 9.7 along z.
      centre = Vec3(0, 0, 1.6f);
    } else if (b.kind == "WaterTower") {
      art::BuildWaterTower(t);
      body = Vec3(3.6f, 8, 3.6f);
    } else {
      art::BuildStable(t);
      body = art::StableSize();
    }
    Solid(at, body, centre + Vec3(0, body.y * 0.5f, 0));
    // A circle round the footprint's corners plus 3 metres, which holds for every heading. A barn
    // at scale 1 gives half of the root of 164, about 6.4, so 9.4. The scale is applied by hand
    // here because KeepOut works in world units.
    keep.Circle(b.at, b.scale * 0.5f * std::sqrt(body.x * body.x + body.z * body.z) + 3);
  }
}

void BuildFences(Transform& root, const MapData& map, KeepOut& keep) {
  constexpr float kGap = 4.5f;
  for (const MapFence& f : map.fences) {
    const Vec2 d = f.b - f.a;
    const float len = glm::length(d);
    // Also protects the division below from a length of zero.
    if (len < 0.5f) continue;
    const Vec2 dir = d / len;
    // Draws one unbroken piece and lays a single thin box along it. Pieces under half a metre are
    // left out, which covers a gate placed right at the fence's end.
    auto run = [&](Vec2 a, Vec2 b) {
      if (glm::length(b - a) < 0.5f) return;
      art::BuildFence(root, Vec3(a.x, 0, a.y), Vec3(b.x, 0, b.y));
      GameObject& body = art::Node(root, "FenceBody", Vec3((a.x + b.x) * 0.5f, 0, (a.y + b.y) * 0.5f));
      const Vec2 e = b - a;
      body.transform().SetLocalRotation(engine::Rotation::Euler(0, std::atan2(e.x, e.y) * kDeg, 0));
      Solid(body, Vec3(0.25f, 1.2f, glm::length(e)), Vec3(0, 0.6f, 0));
    };
    // The gate is a fraction of the fence's length, and a negative value means none; 0 is a gate
    // at the start.
    if (f.gate >= 0) {
      // Keeps the whole opening within the fence. A fence of 20 with its gate at 0.5 is open from
      // 7.75 to 12.25; at 0 the middle moves to 2.25 and the opening starts at the fence's end.
      const float at = std::clamp(f.gate * len, kGap * 0.5f, len - kGap * 0.5f);
      const Vec2 g0 = f.a + dir * (at - kGap * 0.5f), g1 = f.a + dir * (at + kGap * 0.5f);
      run(f.a, g0);
      run(g1, f.b);
      art::BuildGate(root, Vec3(g0.x, 0, g0.y), std::atan2(dir.x, dir.y) * kDeg, kGap - 0.4f);
      art::Part(root, "GatePost", Vec3(g1.x, 0.65f, g1.y), Vec3(0.2f, 1.3f, 0.2f),
                art::palette::kDarkWood);
    } else {
      run(f.a, f.b);
    }
    // Covers the whole line, the gate's opening included, so nothing grows in the way through.
    keep.Strip(f.a, f.b, 1.5f);
  }
}

void BuildTerraces(Transform& root, const MapData& map, KeepOut& keep) {
  const Color stone = Color::Hex(0xb3a68f);
  for (const MapTerraces& tr : map.terraces) {
    GameObject& area = art::Node(root, "Terraces", Vec3(tr.area.centre.x, 0, tr.area.centre.y));
    area.transform().SetLocalRotation(engine::Rotation::Euler(0, tr.area.heading, 0));
    Transform& t = area.transform();
    const float w = tr.area.size.x, d = tr.area.size.y / static_cast<float>(tr.steps);
    for (int k = 0; k < tr.steps; ++k) {
      // Steps stand on the ground at full height and not on each other. With a depth of 12, 3
      // steps and a rise of 1, they are 1, 2 and 3 high and 12, 8 and 4 deep. All share the back
      // edge at +6, and their fronts lie at -6, -2 and 2.
      const float top = tr.rise * static_cast<float>(k + 1);
      // Each step reaches back under the next, so the slope shows no gaps.
      const float depth = tr.area.size.y - d * static_cast<float>(k);
      const float z = tr.area.size.y * 0.5f - depth * 0.5f;
      GameObject& step = art::Part(t, "Step", Vec3(0, top * 0.5f, z), Vec3(w, top, depth),
                                   Color::Lerp(map.grass[1], map.soil, 0.35f));
      // Only the highest step casts a shadow; the lower ones reach in under it.
      step.GetComponent<engine::MeshRenderer>()->castShadows = k == tr.steps - 1;
      // A unit box on the scaled step is the step itself.
      step.AddComponent<engine::BoxCollider>(Vec3(1));
      // The dry-stone wall at each step's front.
      art::Part(t, "Wall", Vec3(0, top - tr.rise * 0.5f, z - depth * 0.5f - 0.1f),
                Vec3(w + 0.2f, tr.rise, 0.3f), stone);
      // Two rows on each tread, at 0.3 and 0.7 of its depth from the front: 1.2 and 2.8 on a tread
      // 4 deep.
      for (int row = 0; row < 2; ++row) {
        GameObject& vines = art::BuildVineRow(
            t, Vec3(0, top, z - depth * 0.5f + d * (0.3f + 0.4f * static_cast<float>(row))),
            w - 3);
        vines.transform().SetLocalRotation(engine::Rotation::Euler(0, 90, 0));
      }
    }
    keep.Rect(tr.area, 3);
  }
}

void BuildHerds(Transform& root, const MapData& map, ScatterRng& rng, KeepOut& keep) {
  for (const MapHerd& h : map.herds) {
    GameObject& herd = art::Node(root, "Herd", Vec3(h.at.x, 0, h.at.y));
    for (int i = 0; i < h.count; ++i) {
      // Places are relative to the herd's node, as are the targets Graze picks later, and both
      // stay within 0.8 of the radius. Drawing the distance evenly puts more animals near the
      // middle.
      const float a = rng.Range(0, 6.283f), r = rng.Range(0, h.radius * 0.8f);
      GameObject& animal = art::BuildAnimal(herd.transform(), h.kind,
                                            Vec3(std::cos(a) * r, 0, std::sin(a) * r),
                                            rng.Range(0, 360));
      auto& graze = animal.AddComponent<Graze>();
      graze.radius = h.radius;
      // Each animal takes its own number from the shared generator, so its later wandering draws
      // nothing from the map's scatter.
      graze.seed = rng.Next();
    }
    keep.Circle(h.at, h.radius + 2);
  }
  for (const Vec2& b : map.bales) {
    GameObject& stack = art::Node(root, "Bales", Vec3(b.x, 0, b.y));
    const float heading = rng.Range(0, 360);
    stack.transform().SetLocalRotation(engine::Rotation::Euler(0, heading, 0));
    art::BuildBale(stack.transform(), Vec3(-0.8f, 0, 0), 0, true);
    art::BuildBale(stack.transform(), Vec3(0.8f, 0, 0.1f), 0, true);
    art::BuildBale(stack.transform(), Vec3(0.1f, 0, 1.6f), 90, false);
    art::BuildBale(stack.transform(), Vec3(0.1f, 0.6f, 1.6f), 80, false);
    // One box stands for the whole stack, moved 0.4 along z because the bales behind reach further
    // out than those in front.
    Solid(stack, Vec3(3.2f, 1.6f, 2.2f), Vec3(0, 0.8f, 0.4f));
    keep.Circle(b, 4);
  }
}

// The level's places and the straight ways between them, kept clear of scattered things.
void KeepLevelsClear(KeepOut& keep, const std::vector<const LevelData*>& levels) {
  for (const LevelData* l : levels) {
    std::vector<Vec2> way = {OnGround(l->tractorSpawn.position)};
    keep.Strip(OnGround(l->playerSpawn.position), OnGround(l->tractorSpawn.position), 4);
    keep.Circle(OnGround(l->tractorSpawn.position), 9);
    for (const ObjectiveData& o : l->objectives) {
      // The target "rings" stands for every ring in order; other targets are looked up as zones,
      // and one without a zone adds no point.
      if (o.target == "rings") {
        for (const Placement& r : l->rings) way.push_back(OnGround(r.position));
      } else if (const ZoneData* z = l->Zone(o.target)) {
        way.push_back(OnGround(z->at.position));
        keep.Circle(OnGround(z->at.position), 14);
      }
    }
    for (const Placement& r : l->rings) keep.Circle(OnGround(r.position), 6);
    // Takes in the zones no objective names too. A zone cleared twice does no harm.
    for (const ZoneData& z : l->zones) keep.Circle(OnGround(z.at.position), 14);
    if (l->field.present) {
      way.push_back(OnGround(l->field.centre));
      const float w = l->field.patchSize * static_cast<float>(l->field.columns);
      const float d = l->field.patchSize * static_cast<float>(l->field.rows);
      // The field and the headlands where the tractor turns between passes.
      keep.Rect(MapRect{OnGround(l->field.centre), Vec2(w + 24, d + 44), l->field.heading}, 0);
    }
    for (size_t i = 0; i + 1 < way.size(); ++i) keep.Strip(way[i], way[i + 1], 7);
  }
}

// Reads the keep-out but adds nothing to it, so scattered things avoid the map's fixed features
// and levels but not one another. The woods' node stands at the origin, so local places are world
// places.
void Scatter(Transform& root, const MapData& map, ScatterRng& rng, const KeepOut& keep) {
  // Trees keep a headland's width off the plots, where tractors turn.
  KeepOut plots;
  // A second set used for trees alone: they stay 10 metres off, while bushes and rocks only heed
  // the smaller plot margin in keep.
  for (const MapRect& p : map.plots) plots.Rect(p, 10);
  GameObject& woods = art::Node(root, "Woods", Vec3(0));
  Transform& t = woods.transform();
  constexpr float kEdge = 330.0f;
  // Trees gather in woods where the noise is high and thin out over open land.
  int placed = 0;
  // The limit of 40 tries a tree ends the loop on a crowded map, which then simply has fewer trees
  // than asked for.
  for (int tries = 0; placed < map.trees && tries < map.trees * 40; ++tries) {
    const Vec2 p(rng.Range(-kEdge, kEdge), rng.Range(-kEdge, kEdge));
    const float wood = GroundNoise(p, 55, map.seed + 21);
    // The chance of a tree grows with the square of the noise: 0.1 at 0.25, 0.4 at 0.5, and
    // certain from about 0.79. This cheap test comes before the search through the keep-out
    // shapes.
    if (rng.Unit() > wood * wood * 1.6f) continue;
    if (!keep.Free(p, 2.5f) || !plots.Free(p, 2.5f)) continue;
    // Just under 6, so that a noise of exactly 1 still gives species 5. Taking it from noise and
    // not from the generator makes neighbouring trees mostly alike.
    const int species = static_cast<int>(GroundNoise(p, 35, map.seed + 31) * 5.99f);
    const float scale = rng.Range(0.8f, 1.35f);
    GameObject& tree = art::BuildTreeOf(t, species, Vec3(p.x, GroundHeight(map, p), p.y), scale,
                                        rng.Range(0, 360));
    // The box covers only the trunk's width, so the crown does not stop a tractor.
    Solid(tree, Vec3(0.8f, 3, 0.8f), Vec3(0, 1.5f, 0));
    ++placed;
  }
  // Bushes line the plots and the fences, and stand alone here and there.
  int bushes = 0;
  for (int tries = 0; bushes < map.bushes && tries < map.bushes * 30; ++tries) {
    Vec2 p(rng.Range(-kEdge, kEdge), rng.Range(-kEdge, kEdge));
    // Six tries in ten go to a plot's edge. The check for an empty list comes first, as the
    // remainder below would otherwise divide by zero.
    if (!map.plots.empty() && rng.Unit() < 0.6f) {
      const MapRect& plot = map.plots[rng.Next() % map.plots.size()];
      // From 3.5 to 6 metres outside the plot. The plot's margin of 3 and the bush's radius of 1.2
      // rule out anything nearer than 4.2, so the smallest values only cost a try.
      const Vec2 half = plot.size * 0.5f + Vec2(rng.Range(3.5f, 6.0f));
      // Picks a pair of opposite sides, then slides along one of the two. The point is in the
      // plot's own frame until Turn puts it into the world.
      Vec2 l = rng.Unit() < 0.5f ? Vec2(rng.Range(-half.x, half.x), rng.Unit() < 0.5f ? -half.y : half.y)
                                 : Vec2(rng.Unit() < 0.5f ? -half.x : half.x, rng.Range(-half.y, half.y));
      p = plot.centre + Turn(l, plot.heading);
    }
    if (!keep.Free(p, 1.2f)) continue;
    GameObject& bush = art::BuildBush(t, static_cast<int>(rng.Next() % 6),
                                      Vec3(p.x, GroundHeight(map, p), p.y), rng.Range(0.7f, 1.4f),
                                      rng.Range(0, 360));
    // A bush gives way to a tractor: no collider, so a wide turn at a hedge never sticks.
    (void)bush;
    ++bushes;
  }
  int rocks = 0;
  for (int tries = 0; rocks < map.rocks && tries < map.rocks * 30; ++tries) {
    const Vec2 p(rng.Range(-kEdge, kEdge), rng.Range(-kEdge, kEdge));
    if (!keep.Free(p, 1.5f)) continue;
    const float scale = rng.Range(0.5f, 1.8f);
    // Set 0.1 into the ground, so that no gap shows under a rock.
    GameObject& rock = art::BuildRock(t, Vec3(p.x, GroundHeight(map, p) - 0.1f, p.y), scale,
                                      rng.Range(0, 360));
    // Small stones get no collider, so a tractor is stopped only by those above scale 1.
    if (scale > 1.0f) Solid(rock, Vec3(1.2f, 0.8f, 1.0f), Vec3(0, 0.35f, 0));
    ++rocks;
  }
}

}  // namespace

// The order matters from the keep-out on: every shape must be in before Scatter runs last.
// Buildings, fences, terraces and herds stand where the map puts them and only add shapes; they
// never ask whether a place is free.
void BuildWorld(Transform& root, const MapData& map, const std::vector<const LevelData*>& levels) {
  BuildGround(root, map);
  BuildPlots(root, map);
  BuildTracks(root, map);
  BuildRiver(root, map);
  KeepOut keep;
  for (const MapRect& p : map.plots) keep.Rect(p, 3);
  for (const MapRect& y : map.yards) keep.Rect(y, 2);
  for (const MapRect& p : map.ponds) keep.Rect(p, 3);
  for (const MapSegment& s : map.tracks) keep.Strip(s.a, s.b, s.width * 0.5f + 2);
  for (size_t i = 0; i + 1 < map.river.size(); ++i)
    keep.Strip(map.river[i], map.river[i + 1], map.riverWidth * 0.5f + 3);
  for (const MapRect& b : map.bridges) keep.Rect(b, 4);
  // One generator serves the herds and then the scatter, so another animal or bale stack on a map
  // also moves its trees, bushes and rocks.
  ScatterRng rng(map.seed);
  BuildBuildings(root, map, keep);
  BuildFences(root, map, keep);
  BuildTerraces(root, map, keep);
  BuildHerds(root, map, rng, keep);
  KeepLevelsClear(keep, levels);
  Scatter(root, map, rng, keep);
}

// The seed and radius must be set before this runs, as BuildHerds does right after adding the
// component.
void Graze::Start() {
  ScatterRng rng(seed);
  // Starts from the rotation the animal was placed with, so the first turn is smooth.
  heading_ = transform().localRotation();
  // A random starting time keeps the herd from nodding in step.
  t_ = rng.Range(0, 10);
  PickTarget();
}

void Graze::PickTarget() {
  // A fresh generator for each pick, its seed moved on by 7919 each time, so the picks follow from
  // the seed and the count alone and not from frame times.
  ScatterRng rng(seed + static_cast<uint32_t>(picks_++) * 7919u);
  const float a = rng.Range(0, 6.283f), r = rng.Range(0, radius * 0.8f);
  target_ = Vec3(std::cos(a) * r, 0, std::sin(a) * r);
  // The pause runs before the walk, so after each pick the animal stands for 2 to 7 seconds first.
  pause_ = rng.Range(2.0f, 7.0f);
}

void Graze::Update() {
  const float dt = engine::Time::deltaTime();
  t_ += dt;
  Vec3 p = transform().localPosition();
  Vec3 to = target_ - p;
  // Height is left out, because the nod and the bob keep changing it and would disturb the
  // distance.
  to.y = 0;
  const float dist = glm::length(to);
  if (pause_ > 0) {
    pause_ -= dt;
    // Heads down at the grass: a slow nod while standing.
    p.y = 0.03f * std::sin(t_ * 2.0f);
    transform().SetLocalPosition(p);
    return;
  }
  // Near enough counts as arrived. The next pick also sets a new pause, so the animal stands still
  // from the next frame.
  if (dist < 0.3f) {
    PickTarget();
    return;
  }
  const Vec3 dir = to / dist;
  const float yaw = std::atan2(dir.x, dir.z) * kDeg;
  const engine::Quat want = engine::Rotation::Euler(0, yaw, 0);
  // Turns by a share of what is left, about 4 percent a frame at 60 frames a second, so it is
  // quick at first and then eases. The limit of 1 stops a very long frame from turning past the
  // goal.
  heading_ = glm::slerp(heading_, want, std::min(1.0f, dt * 2.5f));
  transform().SetLocalRotation(heading_);
  // The step is cut to the distance left, so a long frame cannot carry the animal beyond its
  // target. It moves straight there even while the body is still turning.
  p += dir * std::min(dist, speed * dt);
  // A little bob at each step.
  p.y = 0.05f * std::fabs(std::sin(t_ * 7.0f));
  transform().SetLocalPosition(p);
}

}  // namespace scenes::farm
