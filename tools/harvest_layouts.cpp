// Writes the harvest mode's layouts: assets/harvest/layouts/levelNNN.txt and index.txt.
//
//   furrow_harvest_layouts OUT_DIR
//
// The career is a curve, not a pile: fields grow from 6 x 6 to 20 x 18 cells, the par (the
// slide planner's move count, written into each file) rises with them, and each new thing — a
// crop kind, a kind of obstacle — first appears alone on a small field of its own with a
// notice, before the fields that mix it with the rest. Every field is drawn from a fixed seed,
// proven finishable by the planner and kept only if its par suits its place on the curve, so
// running the tool again writes the same files.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "harvest/level/layout.hpp"
#include "harvest/level/slide_planner.hpp"

namespace {

constexpr int kLayouts = 150;

struct Crop {
  char letter;
  const char* name;
  int firstLevel;  // 0-based index of the layout that brings it in
  const char* notice;
};

// In the configuration's order, toughest last; a new kind every 15 to 25 layouts.
constexpr Crop kCrops[] = {
    {'w', "Wheat", 0, ""},
    {'c', "Corn", 4, "New crop: corn. Taller than wheat, and worth more."},
    {'r', "Carrot", 22, "New crop: carrots. A bigger vehicle pulls them faster."},
    {'b', "Cabbage", 44, "New crop: cabbages. Heavy heads that pay well."},
    {'f', "Sunflower", 68, "New crop: sunflowers. Only strong vehicles cut them cleanly."},
    {'p', "Pumpkin", 96, "New crop: pumpkins. The toughest crop of the farm."},
};

enum class Obstacle { Rock, Wall, Corner };

struct ObstacleKind {
  Obstacle kind;
  int firstLevel;
  const char* notice;
};

constexpr ObstacleKind kObstacles[] = {
    {Obstacle::Rock, 9, "Blocks in the field stop your vehicle: slide up to one and turn."},
    {Obstacle::Wall, 16, "Longer walls split the field: find the way round them."},
    {Obstacle::Corner, 34, "Fields of odd shapes: the corners are cut off by walls."},
};

const char* const kNames[] = {
    "Meadow", "Acre", "Paddock", "Croft", "Glebe", "Furlong", "Holding", "Plot", "Strip", "Close",
};
const char* const kPlaces[] = {
    "Brook", "Hill", "Mill",  "Oak",    "Ridge",   "Barn", "Willow", "Stone",
    "Elm",   "Ford", "Heath", "Hollow", "Orchard", "Pond", "Lane",
};

// What one layout is made of.
struct Recipe {
  int index = 0;
  int width = 0;  // inside cells
  int height = 0;
  std::vector<int> crops;  // indexes into kCrops
  int rocks = 0;
  int walls = 0;
  int corners = 0;
  double density = 0.5;
  int targetPar = 0;
  std::string notice;
};

// The layout's place on the curve.
Recipe RecipeFor(int i) {
  Recipe r;
  r.index = i;
  const double t = static_cast<double>(i) / (kLayouts - 1);
  // Fields only grow, so the next one is never smaller than the last.
  r.width = 4 + static_cast<int>(std::lround(14.0 * t));
  r.height = 4 + static_cast<int>(std::lround(14.0 * std::pow(t, 1.1)));
  r.density = 0.45 + 0.25 * t;
  r.targetPar = 4 + static_cast<int>(std::lround(76.0 * std::pow(t, 1.2)));
  for (const Crop& c : kCrops) {
    if (c.firstLevel <= i) r.crops.push_back(static_cast<int>(&c - kCrops));
    // The newest kind is what the field is about; the older ones stay in the mix.
    if (c.firstLevel == i && *c.notice) r.notice = c.notice;
  }
  const int area = r.width * r.height;
  const bool rocks = i >= kObstacles[0].firstLevel, walls = i >= kObstacles[1].firstLevel,
             corners = i >= kObstacles[2].firstLevel;
  for (const ObstacleKind& o : kObstacles) {
    if (o.firstLevel != i) continue;
    // A field that brings an obstacle has that one alone, and no new crop beside it.
    r.notice = o.notice;
    r.rocks = o.kind == Obstacle::Rock ? 2 : 0;
    r.walls = o.kind == Obstacle::Wall ? 1 : 0;
    r.corners = o.kind == Obstacle::Corner ? 1 : 0;
    r.targetPar = std::max(4, r.targetPar - 3);
    return r;
  }
  if (rocks) r.rocks = 1 + area / 40;
  if (walls) r.walls = 1 + area / 90;
  if (corners) r.corners = 1 + (i % 3 == 0 ? 1 : 0) + (area > 200 ? 1 : 0);
  return r;
}

struct Grid {
  int w = 0, h = 0;  // with the one-cell margin
  std::vector<char> cells;
  char& at(int c, int r) { return cells[static_cast<size_t>(r * w + c)]; }
  char at(int c, int r) const { return cells[static_cast<size_t>(r * w + c)]; }
};

// One candidate field: inside cells ground, corners cut, walls and rocks set, crops sown.
Grid Draw(const Recipe& r, std::mt19937& rng) {
  Grid g;
  g.w = r.width + 2;
  g.h = r.height + 2;
  std::vector<bool> inside(static_cast<size_t>(g.w * g.h), false);
  auto in = [&](int c, int row) -> std::vector<bool>::reference {
    return inside[static_cast<size_t>(row * g.w + c)];
  };
  for (int row = 1; row <= r.height; ++row)
    for (int c = 1; c <= r.width; ++c) in(c, row) = true;
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  // Corners: a rectangle off one corner of the inside.
  for (int k = 0; k < r.corners; ++k) {
    const int cw = pick(2, std::max(2, r.width / 3));
    const int ch = pick(2, std::max(2, r.height / 3));
    const bool left = pick(0, 1) == 0, top = pick(0, 1) == 0;
    for (int row = 0; row < ch; ++row)
      for (int c = 0; c < cw; ++c)
        in(left ? 1 + c : r.width - c, top ? 1 + row : r.height - row) = false;
  }
  g.cells.assign(inside.size(), ' ');
  for (int row = 0; row < g.h; ++row)
    for (int c = 0; c < g.w; ++c) {
      if (in(c, row)) {
        g.at(c, row) = '.';
        continue;
      }
      bool nearInside = false;
      for (int dr = -1; dr <= 1; ++dr)
        for (int dc = -1; dc <= 1; ++dc) {
          const int cc = c + dc, rr = row + dr;
          if (cc >= 0 && rr >= 0 && cc < g.w && rr < g.h && in(cc, rr)) nearInside = true;
        }
      g.at(c, row) = nearInside ? '#' : ' ';
    }
  auto ground = [&](int c, int row) { return g.at(c, row) == '.'; };
  // Walls: straight runs of 2 to 4 cells.
  for (int k = 0; k < r.walls; ++k) {
    const bool across = pick(0, 1) == 0;
    const int len = pick(2, 4);
    const int c0 = pick(2, std::max(2, r.width - 1)), r0 = pick(2, std::max(2, r.height - 1));
    for (int s = 0; s < len; ++s) {
      const int c = across ? c0 + s : c0, row = across ? r0 : r0 + s;
      if (c < g.w - 1 && row < g.h - 1 && ground(c, row)) g.at(c, row) = '#';
    }
  }
  for (int k = 0; k < r.rocks; ++k) {
    const int c = pick(1, r.width), row = pick(1, r.height);
    if (ground(c, row)) g.at(c, row) = '#';
  }
  // Sow, then set the spawn on a ground cell left bare.
  std::vector<std::pair<int, int>> free;
  for (int row = 1; row < g.h - 1; ++row)
    for (int c = 1; c < g.w - 1; ++c)
      if (ground(c, row)) free.emplace_back(c, row);
  std::shuffle(free.begin(), free.end(), rng);
  if (free.empty()) return g;
  const auto [sc, sr] = free.back();
  free.pop_back();
  g.at(sc, sr) = 'S';
  const size_t sown =
      static_cast<size_t>(std::lround(r.density * static_cast<double>(free.size())));
  for (size_t k = 0; k < sown && k < free.size(); ++k) {
    // Newer kinds more often than older ones.
    const size_t n = r.crops.size();
    const int weightTotal = static_cast<int>(n * (n + 1) / 2);
    int roll = pick(1, weightTotal);
    size_t kind = 0;
    for (; kind + 1 < n; ++kind) {
      roll -= static_cast<int>(kind + 1);
      if (roll <= 0) break;
    }
    g.at(free[k].first, free[k].second) = kCrops[r.crops[kind]].letter;
  }
  return g;
}

std::string Header(const Recipe& r, const std::string& name, int par) {
  std::string text = "name: " + name + "\n";
  if (par > 0) text += "par: " + std::to_string(par) + "\n";
  text += "crops:";
  for (int k : r.crops) text += std::string(" ") + kCrops[k].letter + "=" + kCrops[k].name;
  text += "\n";
  if (!r.notice.empty()) text += "notice: " + r.notice + "\n";
  return text;
}

std::string Body(const Grid& g) {
  std::string text;
  for (int row = 0; row < g.h; ++row) {
    std::string line(g.cells.begin() + row * g.w, g.cells.begin() + (row + 1) * g.w);
    line.erase(line.find_last_not_of(' ') + 1);
    text += line + "\n";
  }
  return text;
}

std::vector<std::string> CropNames() {
  std::vector<std::string> names;
  for (const Crop& c : kCrops) names.emplace_back(c.name);
  return names;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: furrow_harvest_layouts OUT_DIR\n");
    return 2;
  }
  const std::string out = argv[1];
  const std::vector<std::string> names = CropNames();
  std::string index;
  int previousPar = 0;
  for (int i = 0; i < kLayouts; ++i) {
    const Recipe r = RecipeFor(i);
    std::mt19937 rng(static_cast<std::mt19937::result_type>(7919 * (i + 1)));
    const std::string name = i == 0 ? "Home Field"
                                    : std::string(kPlaces[(i * 7) % std::size(kPlaces)]) + " " +
                                          kNames[(i * 3) % std::size(kNames)];
    std::string best;
    int bestPar = 0;
    int bestMiss = 1 << 30;
    // A field that brings something new is kept easy; the rest must not fall behind the last.
    const int floor = r.notice.empty() ? std::max(1, previousPar - 3) : 1;
    for (int attempt = 0; attempt < 1500 && bestMiss > 0; ++attempt) {
      // Denser or sparser sowings around the recipe's, for a par nearer its target.
      Recipe tried = r;
      tried.density = std::clamp(r.density + 0.05 * ((attempt % 5) - 2), 0.3, 0.85);
      Grid g = Draw(tried, rng);
      const std::string file = "level" + std::to_string(1000 + i + 1).substr(1) + ".txt";
      Game::Level::Layout layout;
      try {
        layout = Game::Level::Parse(Header(r, name, 0) + Body(g), file, names);
      } catch (const Game::Level::LayoutError& e) {
        if (std::getenv("FURROW_LAYOUTS_DEBUG")) std::fprintf(stderr, "%s\n", e.what());
        continue;
      }
      const Game::Level::SlidePlanner planner(layout);
      // Crops no slide reaches are ground instead.
      const std::vector<Game::Level::CellPos> unreachable = planner.UnreachableTiles();
      for (const Game::Level::CellPos& p : unreachable) g.at(p.col, p.row) = '.';
      if (!unreachable.empty()) {
        try {
          layout = Game::Level::Parse(Header(r, name, 0) + Body(g), file, names);
        } catch (const Game::Level::LayoutError&) {
          continue;
        }
      }
      // Every kind of the recipe is on the field.
      bool allKinds = true;
      for (int k : r.crops) {
        bool found = false;
        for (const Game::Level::CropTile& tile : layout.tiles)
          found = found || layout.crops[static_cast<size_t>(tile.kind)].letter == kCrops[k].letter;
        allKinds = allKinds && found;
      }
      if (!allKinds) continue;
      const Game::Level::SlidePlan plan = Game::Level::SlidePlanner(layout).Plan();
      if (!plan.Complete()) continue;
      const int par = static_cast<int>(plan.moves.size());
      // Below the floor only when nothing better turns up.
      const int miss = std::abs(par - r.targetPar) + (par < floor ? 1000 : 0);
      if (miss < bestMiss) {
        bestMiss = miss;
        bestPar = par;
        best = Header(r, name, par) + Body(g);
      }
    }
    if (best.empty()) {
      std::fprintf(stderr, "furrow_harvest_layouts: no field found for layout %d\n", i + 1);
      return 1;
    }
    if (r.notice.empty()) previousPar = bestPar;
    const std::string file = "level" + std::to_string(1000 + i + 1).substr(1) + ".txt";
    std::ofstream(out + "/" + file, std::ios::binary) << best;
    index += file + "\n";
    std::printf("%s  %2dx%-2d par %3d (target %3d)%s\n", file.c_str(), r.width, r.height, bestPar,
                r.targetPar, r.notice.empty() ? "" : "  notice");
  }
  std::ofstream(out + "/index.txt", std::ios::binary) << index;
  return 0;
}
