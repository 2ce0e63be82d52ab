// The farm maps and how the career's levels stand on them: every level in a place of its own,
// on flat ground of its map and its field on a plot, ring courses as objectives, the scenery
// clear of where levels drive; and a broken map file stops with its file and field.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "platform/physics/collider.hpp"
#include "platform/resources/resources.hpp"
#include "scenes/farm/farm_level_data.hpp"
#include "scenes/farm/farm_map_data.hpp"
#include "scenes/farm/farm_parts.hpp"
#include "support/harness.hpp"

namespace {

using engine::Vec2;
using engine::Vec3;
namespace f = scenes::farm;

// Each call reads all the files again and returns a fresh vector, so a caller that keeps pointers
// to levels must keep its vector too.
std::vector<f::LevelData> ShippedLevels() {
  std::vector<f::LevelData> out;
  for (const auto& m : f::LoadModes())
    for (const std::string& name : m.levels) out.push_back(f::LoadLevel(name));
  return out;
}

// Drops the height: the result's y holds the world's z.
Vec2 Plan(Vec3 v) { return {v.x, v.z}; }

bool InRect(const f::MapRect& r, Vec2 p) {
  // The heading is in degrees, and the point is turned into the rectangle's own axes before the
  // size check. With a heading of 90, an offset of (0, 18) becomes (-18, 0), which fits a 40 by 30
  // plot (18 is within 20). Unturned it would miss, as 18 is more than 15. Points on the border
  // count as inside.
  const float a = -r.heading / 57.29578f;
  const Vec2 d = p - r.centre;
  const Vec2 l(d.x * std::cos(a) + d.y * std::sin(a), -d.x * std::sin(a) + d.y * std::cos(a));
  return std::fabs(l.x) <= r.size.x * 0.5f && std::fabs(l.y) <= r.size.y * 0.5f;
}

TEST(FarmMaps, TheCareerIsSpreadOverThreeMapsWithNoTwoLevelsInOnePlace) {
  const auto levels = ShippedLevels();
  ASSERT_EQ(levels.size(), 30u);
  std::set<std::string> maps;
  for (const auto& l : levels) maps.insert(l.map);
  EXPECT_GE(maps.size(), 3u);
  // Two levels share a start when their farmer or their tractor stands within 5 m of the
  // other's on the same map.
  for (size_t i = 0; i < levels.size(); ++i)
    for (size_t j = i + 1; j < levels.size(); ++j) {
      const auto& a = levels[i];
      const auto& b = levels[j];
      if (a.map != b.map) continue;
      const float player = glm::length(Plan(a.playerSpawn.position - b.playerSpawn.position));
      const float tractor = glm::length(Plan(a.tractorSpawn.position - b.tractorSpawn.position));
      // Both distances must hold: farmers 12 m apart still fail if their tractors are 4 m apart.
      // Exactly 5 m passes.
      EXPECT_TRUE(player >= 5 && tractor >= 5) << a.file << " and " << b.file << " start together";
    }
}

TEST(FarmMaps, EveryPlaceIsOnFlatGroundAndEveryFieldOnAPlotOfItsMap) {
  std::map<std::string, f::MapData> maps;
  for (const auto& l : ShippedLevels()) {
    SCOPED_TRACE(l.file);
    // Each map is read once and kept by name, since many levels share one.
    if (!maps.count(l.map)) maps.emplace(l.map, f::LoadMap(l.map));
    const f::MapData& m = maps.at(l.map);
    std::vector<Vec2> places = {Plan(l.playerSpawn.position), Plan(l.tractorSpawn.position)};
    for (const auto& z : l.zones) places.push_back(Plan(z.at.position));
    for (const auto& r : l.rings) places.push_back(Plan(r.position));
    // The comparison is exact, so flat ground has to come back as 0 and not as a very small slope.
    // The y printed here is the world's z.
    for (Vec2 p : places) EXPECT_EQ(f::GroundHeight(m, p), 0.0f) << p.x << ", " << p.y;
    if (!l.field.present) continue;
    // Half the field's width, and half its depth below: 4 columns of 3 m patches give 6 m either
    // side of the centre.
    const float hw = l.field.patchSize * static_cast<float>(l.field.columns) * 0.5f;
    const float hd = l.field.patchSize * static_cast<float>(l.field.rows) * 0.5f;
    // One single plot has to hold all four corners. A rectangle has no hollows, so the rest of the
    // field then lies inside it as well.
    bool onPlot = false;
    for (const auto& plot : m.plots) {
      bool all = true;
      for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f})
          all = all && InRect(plot, Plan(l.field.centre) + Vec2(sx * hw, sz * hd));
      onPlot = onPlot || all;
    }
    EXPECT_TRUE(onPlot) << "the field lies off its map's plots";
  }
}

TEST(FarmMaps, ALevelWithRingsHasTheCourseAsAnObjective) {
  int courses = 0;
  for (const auto& l : ShippedLevels()) {
    if (l.rings.empty()) continue;
    // Counted so that the test cannot pass merely because no level has rings.
    ++courses;
    bool objective = false;
    for (const auto& o : l.objectives) objective = objective || o.target == "rings";
    EXPECT_TRUE(objective) << l.file;
  }
  EXPECT_GE(courses, 3);
}

// The scenery scattered over a map keeps clear of the ways its levels drive: no collider of the
// world stands within a few metres of the straight line from one objective to the next.
TEST(FarmMaps, NothingSolidStandsOnTheWaysTheLevelsDrive) {
  testing_support::Harness h;
  const auto levels = ShippedLevels();
  std::map<std::string, std::vector<const f::LevelData*>> byMap;
  // The map holds pointers into `levels`, which must therefore stay alive and unchanged until the
  // loops are done.
  for (const auto& l : levels) byMap[l.map].push_back(&l);
  for (const auto& [name, onMap] : byMap) {
    SCOPED_TRACE(name);
    const f::MapData map = f::LoadMap(name);
    engine::GameObject* world = nullptr;
    h.Build([&](engine::Scene& s) {
      world = &s.Create("World");
      f::BuildWorld(world->transform(), map, onMap);
    });
    std::vector<Vec2> solids;
    for (auto* c : world->GetComponentsInChildren<engine::Collider>(true)) {
      if (c->isTrigger() || c->gameObject().name() == "Ground") continue;
      // Hills are ground, not obstacles: their colliders sit far below.
      if (c->gameObject().name() == "Body") continue;
      // A collider is reduced to the place of its object, so the 3 m below is measured to that
      // point and not to its side.
      solids.push_back(Plan(c->transform().position()));
    }
    // Without solids the distance loops would check nothing and pass, so a nearly empty world
    // stops the test here.
    ASSERT_GT(solids.size(), 50u) << "a map has trees, buildings and fences";
    for (const f::LevelData* l : onMap) {
      // The way starts at the tractor and takes the objectives in their order. A target for which
      // Zone gives null adds no point, so the leg runs straight between its neighbours.
      std::vector<Vec2> way = {Plan(l->tractorSpawn.position)};
      for (const auto& o : l->objectives)
        if (const f::ZoneData* z = l->Zone(o.target)) way.push_back(Plan(z->at.position));
      for (size_t i = 0; i + 1 < way.size(); ++i)
        for (Vec2 s : solids) {
          const Vec2 ab = way[i + 1] - way[i];
          // t is how far along the leg the nearest point lies, held between its ends. On a leg
          // from (0, 0) to (10, 0), a solid at (4, 5) gives 0.4 and a distance of 5. One at (13,
          // 4) gives 1.3, held to 1, and is measured from (10, 0), again 5.
          const float t = std::clamp(glm::dot(s - way[i], ab) / glm::dot(ab, ab), 0.0f, 1.0f);
          EXPECT_GT(glm::length(s - (way[i] + ab * t)), 3.0f)
              << l->file << ": something solid at " << s.x << ", " << s.y;
        }
    }
  }
}

class BrokenMap : public ::testing::Test {
 protected:
  void SetUp() override {
    // Kept for TearDown, because the root set below would otherwise stay in force for later tests.
    saved_ = engine::Resources::Root();
    dir_ = std::filesystem::temp_directory_path() / "furrow-farm-maps";
    std::filesystem::create_directories(dir_ / "farm" / "maps");
    engine::Resources::SetRoot(dir_.string());
  }
  void TearDown() override {
    engine::Resources::SetRoot(saved_);
    std::filesystem::remove_all(dir_);
  }
  std::string Fails(const std::string& from, const std::string& to) {
    std::string text = R"({"Name": "Test", "Grass": ["#6aa84a", "#7fbd57", "#5b9a43"],
      "Soil": "#8a6a3e", "Plots": [{"Centre": [0, -30], "Size": [40, 30]}],
      "Buildings": [{"Kind": "Barn", "At": [-30, 20]}],
      "Hills": [{"Centre": [100, 100], "Radius": 50, "Height": 6}],
      "River": {"Points": [[50, -300], [50, 300]], "Width": 10}})";
    if (!from.empty()) {
      const auto at = text.find(from);
      // Names the text that was not found, which happens when the base map is edited and a case is
      // not.
      EXPECT_NE(at, std::string::npos) << from;
      text.replace(at, from.size(), to);
    }
    // The folder and file name have to match what LoadMap("test") looks for under the root. The
    // temporary stream closes here, before the read.
    std::ofstream(dir_ / "farm" / "maps" / "test.json") << text;
    try {
      f::LoadMap("test");
    } catch (const engine::AssetError& e) {
      return e.what();
    }
    return "";
  }
  std::string saved_;
  std::filesystem::path dir_;
};

TEST_F(BrokenMap, StopsNamingTheFileAndField) {
  // Shows that the base map is good, so each message below is owed to its one replacement.
  EXPECT_EQ(Fails("", ""), "");
  struct Case {
    const char* from;
    const char* to;
    const char* says;
  };
  // Each case breaks one part and leaves the rest valid. The hill, for instance, keeps its radius
  // of 50 while its height goes from 6 to 30, and the last case matches the closing bracket so
  // that a fourth tone is added at the end of the list.
  const Case cases[] = {
      {"\"Barn\"", "\"Castle\"", "field 'Buildings[0].Kind': unknown building 'Castle'"},
      {"\"#8a6a3e\"", "\"brown\"", "field 'Soil': expected a colour as #rrggbb"},
      {"\"Height\": 6", "\"Height\": 30", "field 'Hills[0].Height': too steep"},
      {"[[50, -300], [50, 300]]", "[[50, -300]]", "field 'River.Points': a river needs two"},
      {"\"At\": [-30, 20]", "\"At\": [-330, 20]", "field 'Buildings[0].At': off the farm's ground"},
      {"\"Size\": [40, 30]", "\"Size\": [40]", "field 'Plots[0].Size': expected [width, depth]"},
      {"\"#5b9a43\"]", "\"#5b9a43\", \"#000000\"]", "field 'Grass': expected three tones"},
  };
  for (const Case& c : cases) {
    const std::string message = Fails(c.from, c.to);
    EXPECT_NE(message.find("farm/maps/test"), std::string::npos) << message;
    EXPECT_NE(message.find(c.says), std::string::npos) << c.to << "\n" << message;
  }
}

// Where a hill rises the physics ground is the drawn one: a ray down onto the hill meets its
// collider at the height the map gives there.
TEST(FarmMaps, TheGroundOfAHillIsWhereItIsDrawn) {
  testing_support::Harness h;
  f::MapData map = f::LoadMap("valley");
  ASSERT_FALSE(map.hills.empty());
  const f::MapHill hill = map.hills.front();
  engine::GameObject* world = nullptr;
  h.Build([&](engine::Scene& s) {
    world = &s.Create("World");
    // No levels are passed, as the hills come from the map alone.
    f::BuildWorld(world->transform(), map, {});
  });
  engine::SphereCollider* body = nullptr;
  for (auto* c : world->GetComponentsInChildren<engine::SphereCollider>(true))
    if (glm::length(Plan(c->transform().position()) - hill.centre) < 0.1f) body = c;
  ASSERT_NE(body, nullptr);
  const Vec3 centre = body->transform().position();
  // The samples run from the top outwards and stop short of the rim.
  for (float r : {0.0f, 0.3f, 0.6f, 0.9f}) {
    const Vec2 p = hill.centre + Vec2(hill.radius * r, 0);
    const float drawn = f::GroundHeight(map, p);
    // The physics sphere's surface above p.
    const float dx = p.x - centre.x, dz = p.y - centre.z;
    // No ray is cast; the height comes from the sphere's equation. A sphere of radius 5 centred at
    // y = -3 has its surface at -3 + 4 = 1 for a point 3 m to the side.
    const float top = centre.y + std::sqrt(body->radius() * body->radius() - dx * dx - dz * dz);
    EXPECT_NEAR(top, drawn, 0.05f) << "at " << r << " of the radius";
  }
  EXPECT_NEAR(f::GroundHeight(map, hill.centre), hill.height, 1e-3f);
  // One metre past the rim the ground must be exactly 0, the same value the levels' places are
  // held to.
  EXPECT_EQ(f::GroundHeight(map, hill.centre + Vec2(hill.radius + 1, 0)), 0.0f);
}

}  // namespace
