// Layout files that would hang the start-up or could never be finished: refused at load with the
// file, line and column.
#include <gtest/gtest.h>

#include <string>

#include "harvest/level/layout.hpp"

namespace Game::Level {
namespace {

std::string Rows(int count, const std::string& row) {
  std::string out;
  for (int i = 0; i < count; ++i) out += row + "\n";
  return out;
}

struct LimitCase {
  const char* name;
  std::string text;
  std::string message;
};

void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

class LayoutLimits : public testing::TestWithParam<LimitCase> {};

TEST_P(LayoutLimits, AreRefusedWithFileLineAndColumn) {
  const LimitCase& c = GetParam();
  try {
    const Layout layout = Parse(c.text, "f.txt");
    CheckFinishable(layout);
    ADD_FAILURE() << "accepted";
  } catch (const LayoutError& e) {
    EXPECT_EQ(std::string(e.what()).substr(0, c.message.size()), c.message) << e.what();
  }
}

const std::string kHead = "name: Test\ncrops: w=Wheat\n";

INSTANTIATE_TEST_SUITE_P(
    Table, LayoutLimits,
    testing::Values(
        // Sizes: a few hundred cells a side is far beyond any field, and loads in moments.
        LimitCase{"TooManyRows", kHead + Rows(200000, "#S#"),
                  "f.txt:259: the grid has more than 256 rows"},
        LimitCase{"RowTooWide", kHead + std::string(10000, '#') + "\n",
                  "f.txt:3:257: the row is wider than 256 cells"},
        LimitCase{"NameTooLong", "name: " + std::string(65, 'n') + "\n" + "#S#\n",
                  "f.txt:1: the name is longer than 64 characters"},
        // Layouts that parse but cannot be finished.
        LimitCase{"WalledInTile", kHead + "#######\n#S..w.#\n###.###\n#w#.#.#\n#######\n",
                  "f.txt:6:2: no slide from the spawn ever crosses this crop tile (1 of 2"},
        LimitCase{"WalledInSpawn", kHead + "#####\n#S#w#\n#####\n",
                  "f.txt:4:4: no slide from the spawn ever crosses this crop tile (1 of 1"},
        // The far wall is beyond what the vehicle's wall ray sees, so it never sets off.
        LimitCase{"CorridorLongerThanTheWallRay",
                  kHead + std::string(154, '#') + "\n#S" + std::string(150, '.') + "w#\n" +
                      std::string(154, '#') + "\n",
                  "f.txt:4:153: no slide from the spawn ever crosses this crop tile"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Game::Level
