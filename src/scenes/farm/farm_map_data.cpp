// Reading the farm's map files.
#include "scenes/farm/farm_map_data.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/resources/resources.hpp"

namespace scenes::farm {

namespace {

using engine::AssetContext;
using engine::Field;
using engine::FieldOr;
using engine::Vec2;
using nlohmann::json;

// Everything a map places stays on the farm's ground, like a level's places.
constexpr float kMapReach = 320.0f;

// Reads a bare [x, z] pair, so it serves list elements such as river points and bales as well as
// named fields through AtField. The second number is a world z, though it is held in the y of a
// Vec2.
Vec2 ReadAt(const json& v, const AssetContext& ctx) {
  // The types are tested before get<float>, which would otherwise throw the JSON library's own
  // error, without the file and field that Fail names.
  if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
    ctx.Fail("expected [x, z]");
  const Vec2 p(v[0].get<float>(), v[1].get<float>());
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) ctx.Fail("expected finite numbers");
  if (std::fabs(p.x) > kMapReach || std::fabs(p.y) > kMapReach)
    ctx.Fail("off the farm's ground (keep x and z within 320 m)");
  return p;
}

// The contains test is needed because operator[] on a const json object must not be given a
// missing key.
Vec2 AtField(const json& obj, const char* field, const AssetContext& ctx) {
  if (!obj.contains(field)) ctx.Member(field).Fail("missing");
  return ReadAt(obj[field], ctx.Member(field));
}

// Writing the tests as !(v > 0) turns away a NaN along with zero and negative sizes.
Vec2 SizeField(const json& obj, const char* field, const AssetContext& ctx) {
  const auto v = Field<std::vector<float>>(obj, field, ctx);
  if (v.size() != 2 || !(v[0] > 0) || !(v[1] > 0) || v[0] > 400 || v[1] > 400)
    ctx.Member(field).Fail("expected [width, depth], each above 0 and at most 400 m");
  return {v[0], v[1]};
}

MapRect ReadRect(const json& obj, const AssetContext& ctx) {
  MapRect r;
  r.centre = AtField(obj, "Centre", ctx);
  r.size = SizeField(obj, "Size", ctx);
  r.heading = FieldOr<float>(obj, "Heading", 0.0f, ctx);
  return r;
}

// Accepts seven characters, as in "#3d7cc9", which gives 0x3d7cc9. `end` stays null when the
// length or the '#' is wrong. Otherwise it must have reached the terminator: "#12g456" stops at
// the g and fails. The length test also refuses short forms such as "#fff", which strtoul alone
// would read.
engine::Color ReadColour(const json& obj, const char* field, const AssetContext& ctx) {
  const auto s = Field<std::string>(obj, field, ctx);
  char* end = nullptr;
  const unsigned long v = s.size() == 7 && s[0] == '#' ? std::strtoul(s.c_str() + 1, &end, 16) : 0;
  if (s.size() != 7 || s[0] != '#' || !end || *end != '\0')
    ctx.Member(field).Fail("expected a colour as #rrggbb");
  return engine::Color::Hex(static_cast<uint32_t>(v));
}

// Calls `read` for each element in file order, with a context naming the list and the index. A
// missing list counts as empty, so a caller that needs entries has to check the result itself, as
// the river does.
template <typename F>
void Each(const json& doc, const char* field, const AssetContext& ctx, F&& read) {
  if (!doc.contains(field)) return;
  const json& list = engine::ArrayField(doc, field, ctx);
  for (size_t i = 0; i < list.size(); ++i) read(list[i], ctx.Member(field).Element(i));
}

}  // namespace

// Name, Grass and Soil are required; the lists and the river may be left out. Defaults and ranges
// are applied here, so users of MapData get the values already checked.
MapData LoadMap(const std::string& id) {
  const std::string name = "farm/maps/" + id;
  const json doc = engine::Resources::LoadJson(name);
  const AssetContext ctx = engine::Resources::Context(name);
  MapData m;
  m.file = name;
  m.name = Field<std::string>(doc, "Name", ctx);
  m.seed = static_cast<uint32_t>(engine::FieldOrIn<int>(doc, "Seed", 1, 0, 1 << 30, ctx));
  const json& grass = engine::ArrayField(doc, "Grass", ctx);
  // The loop below indexes exactly three tones, so the count has to be settled first.
  if (grass.size() != 3) ctx.Member("Grass").Fail("expected three tones of grass");
  for (size_t i = 0; i < 3; ++i) {
    // ReadColour looks up a named field in an object, while a tone is a bare string in a list.
    // Wrapping it lets the same check serve both.
    const json one = json{{"Tone", grass[i]}};
    m.grass[i] = ReadColour(one, "Tone", ctx.Member("Grass").Element(i));
  }
  m.soil = ReadColour(doc, "Soil", ctx);
  Each(doc, "Plots", ctx, [&](const json& j, const AssetContext& c) {
    m.plots.push_back(ReadRect(j, c));
  });
  Each(doc, "Yards", ctx, [&](const json& j, const AssetContext& c) {
    m.yards.push_back(ReadRect(j, c));
  });
  Each(doc, "Tracks", ctx, [&](const json& j, const AssetContext& c) {
    MapSegment s;
    s.a = AtField(j, "From", c);
    s.b = AtField(j, "To", c);
    s.width = engine::FieldOrIn<float>(j, "Width", 5.0f, 1.0f, 20.0f, c);
    m.tracks.push_back(s);
  });
  if (doc.contains("River")) {
    const AssetContext rc = ctx.Member("River");
    const json& river = engine::ObjectField(doc, "River", ctx);
    Each(river, "Points", rc, [&](const json& j, const AssetContext& c) {
      m.river.push_back(ReadAt(j, c));
    });
    // Each passes over a missing Points list in silence, so this also catches a river object that
    // has none.
    if (m.river.size() < 2) rc.Member("Points").Fail("a river needs two points or more");
    m.riverWidth = engine::FieldOrIn<float>(river, "Width", 10.0f, 2.0f, 40.0f, rc);
  }
  Each(doc, "Bridges", ctx, [&](const json& j, const AssetContext& c) {
    m.bridges.push_back(ReadRect(j, c));
  });
  Each(doc, "Ponds", ctx, [&](const json& j, const AssetContext& c) {
    m.ponds.push_back(ReadRect(j, c));
  });
  Each(doc, "Buildings", ctx, [&](const json& j, const AssetContext& c) {
    MapBuilding b;
    b.kind = Field<std::string>(j, "Kind", c);
    static const char* const kKinds[] = {"Barn",     "House",  "Shed",       "SiloTower",
                                         "Windmill", "Church", "WaterTower", "Stable"};
    // Kinds are compared exactly, capitals included. A new building kind must be added both to
    // this list and to the message below.
    bool known = false;
    for (const char* k : kKinds) known = known || b.kind == k;
    if (!known)
      c.Member("Kind").Fail("unknown building '" + b.kind +
                            "' (Barn, House, Shed, SiloTower, Windmill, Church, WaterTower, "
                            "Stable)");
    b.at = AtField(j, "At", c);
    b.heading = FieldOr<float>(j, "Heading", 0.0f, c);
    b.scale = engine::FieldOrIn<float>(j, "Scale", 1.0f, 0.5f, 2.0f, c);
    m.buildings.push_back(b);
  });
  Each(doc, "Fences", ctx, [&](const json& j, const AssetContext& c) {
    MapFence f;
    f.a = AtField(j, "From", c);
    f.b = AtField(j, "To", c);
    // A fence without a Gate keeps -1, which lies outside the 0 to 1 that marks a place along it.
    // Negative values therefore pass, and only the upper end is checked.
    f.gate = FieldOr<float>(j, "Gate", -1.0f, c);
    if (f.gate > 1) c.Member("Gate").Fail("expected a place along the fence from 0 to 1");
    m.fences.push_back(f);
  });
  Each(doc, "Hills", ctx, [&](const json& j, const AssetContext& c) {
    MapHill h;
    h.centre = AtField(j, "Centre", c);
    h.radius = engine::FieldIn<float>(j, "Radius", 10.0f, 200.0f, c);
    h.height = engine::FieldIn<float>(j, "Height", 0.5f, 40.0f, c);
    // A hill of radius 20 may rise 7 m at most. GroundHeight gains from this too: a height well
    // below the radius keeps the sphere's centre under the ground, so its cap formula holds.
    if (h.height > h.radius * 0.35f) c.Member("Height").Fail("too steep for a gentle hill");
    m.hills.push_back(h);
  });
  Each(doc, "Terraces", ctx, [&](const json& j, const AssetContext& c) {
    MapTerraces t;
    t.area = ReadRect(j, c);
    t.steps = engine::FieldOrIn<int>(j, "Steps", 3, 1, 8, c);
    t.rise = engine::FieldOrIn<float>(j, "Rise", 1.2f, 0.3f, 4.0f, c);
    m.terraces.push_back(t);
  });
  Each(doc, "Herds", ctx, [&](const json& j, const AssetContext& c) {
    MapHerd h;
    h.kind = engine::FieldIn<int>(j, "Kind", 0, 2, c);
    h.at = AtField(j, "At", c);
    h.count = engine::FieldOrIn<int>(j, "Count", 4, 1, 20, c);
    h.radius = engine::FieldOrIn<float>(j, "Radius", 6.0f, 1.0f, 40.0f, c);
    m.herds.push_back(h);
  });
  Each(doc, "Bales", ctx, [&](const json& j, const AssetContext& c) {
    m.bales.push_back(ReadAt(j, c));
  });
  // These are counts, not places. Zero is allowed and differs from leaving the field out, which
  // gives the default.
  m.trees = engine::FieldOrIn<int>(doc, "Trees", 200, 0, 1000, ctx);
  m.bushes = engine::FieldOrIn<int>(doc, "Bushes", 120, 0, 1000, ctx);
  m.rocks = engine::FieldOrIn<int>(doc, "Rocks", 40, 0, 500, ctx);
  return m;
}

// Gives the height from the hills alone; terraces, ponds and the river play no part. Away from
// every hill the ground is at 0.
float GroundHeight(const MapData& map, Vec2 at) {
  float y = 0;
  for (const MapHill& h : map.hills) {
    const Vec2 d = at - h.centre;
    const float r2 = d.x * d.x + d.y * d.y;
    // At the foot circle the cap's height is 0, so leaving out points on or beyond it makes no
    // step in the ground.
    if (r2 >= h.radius * h.radius) continue;
    // The cap of the sphere through the foot circle and the top.
    const float R = (h.radius * h.radius + h.height * h.height) / (2 * h.height);
    // Radius 100 and height 20 give R = 10400 / 40 = 260. At the centre that is 260 - 240 = 20,
    // and 60 m out about 253 - 240 = 13. Where hills overlap the higher one counts and they are
    // not added up, so their order does not matter. The least height LoadMap accepts, 0.5, keeps
    // the division for R away from zero.
    y = std::max(y, std::sqrt(R * R - r2) - (R - h.height));
  }
  return y;
}

}  // namespace scenes::farm
