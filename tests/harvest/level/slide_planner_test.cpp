// The slide planner: where a slide stops, the wall ray's reach, plans that cut every tile (each
// replayed cell by cell against the driving rules), tiles no slide reaches, and every shipped
// layout being finishable.
#include "harvest/level/slide_planner.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "harvest/flow/game_config.hpp"

namespace Game::Level {
namespace {

Layout Grid(const std::string& rows) { return Parse("crops: w=Wheat\n" + rows, "test.txt"); }

// Replays `plan` from `start`: every move starts where the last one stopped, stops on the
// last cell before a wall, and cuts what it says. Returns the tiles cut.
std::vector<bool> Replay(const Layout& l, CellPos start, const SlidePlan& plan,
                         std::vector<bool> cut = {}) {
  cut.resize(l.tiles.size(), false);
  CellPos at = start;
  for (size_t i = 0; i < plan.moves.size(); ++i) {
    const SlideMove& m = plan.moves[i];
    SCOPED_TRACE("move " + std::to_string(i) + " " + ToString(m.direction));
    EXPECT_EQ(m.from, at);
    EXPECT_FALSE(m.to == m.from);
    int32_t fresh = 0;
    for (CellPos p = m.from; !(p == m.to);) {
      p = Step(p, m.direction);
      EXPECT_NE(l.At(p), CellKind::Wall);
      const int32_t t = l.TileAt(p);
      if (t >= 0 && !cut[static_cast<size_t>(t)]) {
        cut[static_cast<size_t>(t)] = true;
        ++fresh;
      }
    }
    EXPECT_EQ(l.At(Step(m.to, m.direction)), CellKind::Wall);
    EXPECT_EQ(m.cut, fresh);
    at = m.to;
  }
  return cut;
}

size_t CountCut(const std::vector<bool>& cut) {
  return static_cast<size_t>(std::count(cut.begin(), cut.end(), true));
}

TEST(SlidePlanner, SlidesStopOneShortOfTheWallAndPassOverTiles) {
  const Layout l = Grid(
      "#######\n"
      "#S.w..#\n"
      "#.#...#\n"
      "#ww..##\n"
      "#######\n");
  const SlidePlanner planner(l);
  struct Case {
    CellPos from;
    SlideDirection direction;
    CellPos to;
  };
  for (const Case c :
       {Case{{1, 1}, SlideDirection::Right, {5, 1}}, Case{{1, 1}, SlideDirection::Down, {1, 3}},
        Case{{1, 1}, SlideDirection::Left, {1, 1}},  // wall right ahead: a bump
        Case{{1, 1}, SlideDirection::Up, {1, 1}}, Case{{5, 1}, SlideDirection::Down, {5, 2}},
        Case{{1, 3}, SlideDirection::Right, {4, 3}}, Case{{4, 3}, SlideDirection::Up, {4, 1}}}) {
    EXPECT_EQ(planner.Slide(c.from, c.direction), c.to)
        << c.from.col << "," << c.from.row << " " << ToString(c.direction);
  }
  EXPECT_EQ(ToWorld(SlideDirection::Up), glm::vec3(0, 0, 1));
  EXPECT_EQ(ToWorld(SlideDirection::Right), glm::vec3(1, 0, 0));
  // Up the text is +Z in the world, so a slide up lands on a larger z.
  EXPECT_GT(CellToWorld(planner.Slide({4, 3}, SlideDirection::Up)).z, CellToWorld({4, 3}).z);
}

TEST(SlidePlanner, AWallBeyondTheRaysReachIsNeverDrivenTo) {
  for (const int gap : {99, 100}) {
    const std::string wall(static_cast<size_t>(gap) + 3, '#');
    const std::string open(static_cast<size_t>(gap), '.');
    const Layout l = Grid(wall + "\n#S" + open + "#\n#w" + open + "#\n" + wall + "\n");
    const CellPos moved = SlidePlanner(l).Slide(l.spawn, SlideDirection::Right);
    // 100 cells to the wall's pivot is within the 100-unit ray; 101 is not.
    const CellPos expected = gap == 99 ? CellPos{100, 1} : l.spawn;
    EXPECT_EQ(moved, expected) << gap;
  }
}

struct PlanCase {
  const char* name;
  const char* rows;
  size_t moves;  // 0: any number
};

void PrintTo(const PlanCase& c, std::ostream* os) { *os << c.name; }

class FullPlans : public testing::TestWithParam<PlanCase> {};

TEST_P(FullPlans, CutEveryTile) {
  const Layout l = Grid(GetParam().rows);
  const SlidePlanner planner(l);
  const SlidePlan plan = planner.Plan();
  EXPECT_TRUE(plan.Complete());
  EXPECT_TRUE(planner.UnreachableTiles().empty());
  EXPECT_EQ(CountCut(Replay(l, l.spawn, plan)), l.tiles.size());
  if (GetParam().moves) {
    EXPECT_EQ(plan.moves.size(), GetParam().moves);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, FullPlans,
                         testing::Values(PlanCase{"Corridor", "######\n#S.ww#\n######\n", 1},
                                         PlanCase{"BothWays",
                                                  "#######\n"
                                                  "#wwSw.#\n"
                                                  "#######\n",
                                                  2},
                                         PlanCase{"Ring",
                                                  "#######\n"
                                                  "#Swwww#\n"
                                                  "#w###w#\n"
                                                  "#w###w#\n"
                                                  "#w###w#\n"
                                                  "#wwwww#\n"
                                                  "#######\n",
                                                  0},
                                         PlanCase{"ShapedRoom",
                                                  "########\n"
                                                  "#S#wwww#\n"
                                                  "#wwwwww#\n"
                                                  "####www#\n"
                                                  "#wwwww##\n"
                                                  "#wwwww##\n"
                                                  "########\n",
                                                  0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Left and up each cut one tile, and left comes first among equals; but from the left there is
// no way back to the column of the upper tile. The plan must go up first.
TEST(SlidePlanner, DoesNotStrandTilesItCouldStillReach) {
  const Layout l = Grid(
      "#####\n"
      "#.###\n"
      "##w##\n"
      "#wS.#\n"
      "#####\n");
  const SlidePlan plan = SlidePlanner(l).Plan();
  EXPECT_TRUE(plan.Complete());
  ASSERT_FALSE(plan.moves.empty());
  EXPECT_EQ(plan.moves[0].direction, SlideDirection::Up);
  EXPECT_EQ(CountCut(Replay(l, l.spawn, plan)), l.tiles.size());
}

TEST(SlidePlanner, ReportsTilesNoSlidePassesOver) {
  // In an open room the vehicle only ever stops in corners, so the middle is never crossed.
  const Layout l = Grid(
      "#######\n"
      "#S...w#\n"
      "#.....#\n"
      "#..w..#\n"
      "#.....#\n"
      "#w....#\n"
      "#######\n");
  const SlidePlanner planner(l);
  EXPECT_EQ(planner.UnreachableTiles(), (std::vector<CellPos>{{3, 3}}));
  const SlidePlan plan = planner.Plan();
  EXPECT_FALSE(plan.Complete());
  EXPECT_EQ(plan.uncovered, (std::vector<CellPos>{{3, 3}}));
  EXPECT_EQ(CountCut(Replay(l, l.spawn, plan)), 2u);
}

TEST(SlidePlanner, PlansTheRestOfAHalfPlayedLevel) {
  const Layout l = Grid(
      "#######\n"
      "#Sww.w#\n"
      "#.###.#\n"
      "#ww.ww#\n"
      "#######\n");
  const SlidePlanner planner(l);
  // The top row is cut and the vehicle stands at its right end.
  std::vector<bool> cut(l.tiles.size(), false);
  cut[0] = cut[1] = cut[2] = true;
  const SlidePlan plan = planner.PlanFrom({5, 1}, cut);
  EXPECT_TRUE(plan.Complete());
  const auto after = Replay(l, {5, 1}, plan, cut);
  EXPECT_EQ(CountCut(after), l.tiles.size());
  int32_t fresh = 0;
  for (const SlideMove& m : plan.moves) fresh += m.cut;
  EXPECT_EQ(fresh, 4);
  EXPECT_THROW(planner.PlanFrom({0, 0}, {}), std::invalid_argument);
}

// The shipped layouts: each can be finished from its spawn, they grow, and the crops that need
// upgrades or other vehicles come in after the first few.
TEST(SlidePlanner, EveryShippedLayoutCanBeFinished) {
  const auto config = Config::GameConfig::Load();
  const auto layouts = LoadLayouts(config->CollectibleNames());
  ASSERT_GE(layouts.size(), 20u);

  const Config::PlayerConfig& first = config->Players[0];
  auto firstCanCut = [&](const std::string& name, bool anyLevel) {
    const Config::CollectibleConfig* crop = config->FindCollectible(name);
    if (!anyLevel) return first.Levels[0].CanCollect(*crop);
    return std::any_of(first.Levels.begin(), first.Levels.end(),
                       [&](const Config::PlayerLevelConfig& l) { return l.CanCollect(*crop); });
  };
  size_t firstNeedingUpgrade = layouts.size();
  bool needsAnotherVehicle = false;
  int32_t lastArea = 0;
  for (size_t i = 0; i < layouts.size(); ++i) {
    const Layout& l = layouts[i];
    SCOPED_TRACE(l.fileName);
    const SlidePlanner planner(l);
    const SlidePlan plan = planner.Plan();
    EXPECT_TRUE(plan.Complete()) << plan.uncovered.size() << " tiles left";
    EXPECT_TRUE(planner.UnreachableTiles().empty());
    EXPECT_EQ(CountCut(Replay(l, l.spawn, plan)), l.tiles.size());
    EXPECT_FALSE(l.name.empty());

    EXPECT_GE(l.width * l.height, lastArea);
    lastArea = l.width * l.height;
    for (const CropTile& t : l.tiles) {
      const std::string& name = l.crops[static_cast<size_t>(t.kind)].name;
      if (!firstCanCut(name, false)) firstNeedingUpgrade = std::min(firstNeedingUpgrade, i);
      if (!firstCanCut(name, true)) needsAnotherVehicle = true;
    }
  }
  EXPECT_LE(layouts.front().width, 8);
  EXPECT_LE(layouts.front().height, 8);
  EXPECT_GE(layouts.back().width, 20);
  EXPECT_GE(layouts.back().height, 20);
  EXPECT_GE(firstNeedingUpgrade, 3u);
  EXPECT_LE(firstNeedingUpgrade, 5u);
  EXPECT_TRUE(needsAnotherVehicle);
}

}  // namespace
}  // namespace Game::Level
