// The farm maps as data: each level names the map it is played on, and a map file says what
// stands there besides the level's own zones and field: the grass tones, the plots, the tracks,
// a river with its bridges, the buildings, fences with gates, hills and terraces, and how many
// trees, bushes and rocks are scattered round it. Positions on the ground are [x, z] pairs.
#pragma once

#include <string>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/render/color.hpp"

namespace scenes::farm {

struct MapRect {
  engine::Vec2 centre{0};
  engine::Vec2 size{10};
  float heading = 0;  // degrees about +Y
};

struct MapSegment {
  engine::Vec2 a{0}, b{0};
  float width = 5;
};

struct MapBuilding {
  std::string kind;  // Barn, House, Shed, SiloTower, Windmill, Church, WaterTower, Stable
  engine::Vec2 at{0};
  float heading = 0;
  float scale = 1;
};

struct MapFence {
  engine::Vec2 a{0}, b{0};
  float gate = -1;  // where along it (0 to 1) a gate opens; below 0 for none
};

// A gentle rise: a cap of a sphere, `radius` across its foot and `height` at its top.
struct MapHill {
  engine::Vec2 centre{0};
  float radius = 40;
  float height = 6;
};

// Steps cut into a slope, climbing towards the rectangle's far (+Z) side.
struct MapTerraces {
  MapRect area;
  int steps = 3;
  float rise = 1.2f;
};

struct MapHerd {
  int kind = 0;  // as the animals: 0 sheep, 1 cow, 2 pig
  engine::Vec2 at{0};
  int count = 4;
  float radius = 6;
};

struct MapData {
  std::string file;
  std::string name;
  uint32_t seed = 1;
  engine::Color grass[3];
  engine::Color soil;
  std::vector<MapRect> plots;
  std::vector<MapRect> yards;
  std::vector<MapSegment> tracks;
  std::vector<engine::Vec2> river;  // the river's line; empty for none
  float riverWidth = 10;
  std::vector<MapRect> bridges;     // size: length across the river, deck width
  std::vector<MapRect> ponds;
  std::vector<MapBuilding> buildings;
  std::vector<MapFence> fences;
  std::vector<MapHill> hills;
  std::vector<MapTerraces> terraces;
  std::vector<MapHerd> herds;
  std::vector<engine::Vec2> bales;
  int trees = 200;
  int bushes = 120;
  int rocks = 40;
};

// Reads and checks assets/farm/maps/<id>.json.
MapData LoadMap(const std::string& id);

// The height of the map's ground at (x, z): 0 but on its hills.
float GroundHeight(const MapData& map, engine::Vec2 at);

}  // namespace scenes::farm
