// Layout files: what a good file turns into, where each kind of bad file is refused, the world
// mapping, and loading the list of layouts from the assets folder.
#include "harvest/level/layout.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/prefs/temp_dir.hpp"

namespace Game::Level {
namespace {

// Passed to Parse as the crop names it may accept. With this list "Rye" is refused; without a list
// any name goes.
const std::vector<std::string> kCrops = {"Wheat", "Corn", "Carrot"};

TEST(Layout, GoodFileGivesGridTilesAndSpawn) {
  // CRLF line ends, a blank line before the grid, a ragged and a non-rectangular field.
  const std::string text =
      "name:  Home Field \r\n"
      "crops: w=Wheat   c=Corn\r\n"
      "\r\n"
      "######\r\n"
      "#Sw.c#\r\n"
      "##w###\r\n"
      " ###\r\n"
      "\r\n";
  // The name loses the spaces around it and the CR at its end, and the blank lines before and
  // after the grid do not count as rows.
  const Layout l = Parse(text, "level01.txt", kCrops);
  EXPECT_EQ(l.fileName, "level01.txt");
  EXPECT_EQ(l.name, "Home Field");
  // The width is that of the longest row: the last row has just 4 characters, yet the grid stays 6
  // wide.
  EXPECT_EQ(l.width, 6);
  EXPECT_EQ(l.height, 4);
  ASSERT_EQ(l.crops.size(), 2u);
  EXPECT_EQ(l.crops[1].letter, 'c');
  EXPECT_EQ(l.crops[1].name, "Corn");
  // Cells are column, then row, both counted from 0 at the top left of the grid and not of the
  // file.
  EXPECT_EQ(l.spawn, (CellPos{1, 1}));
  // Tiles come in reading order: columns 2 and 4 of row 1, then column 2 of row 2. Their position
  // in this list is what TileAt returns.
  ASSERT_EQ(l.tiles.size(), 3u);
  EXPECT_EQ(l.tiles[0].cell, (CellPos{2, 1}));
  EXPECT_EQ(l.tiles[0].kind, 0);
  EXPECT_EQ(l.tiles[1].cell, (CellPos{4, 1}));
  EXPECT_EQ(l.tiles[1].kind, 1);
  EXPECT_EQ(l.tiles[2].cell, (CellPos{2, 2}));
  // Walls counted row by row: "######" has 6, "#Sw.c#" 2, "##w###" 5 and " ###" 3, so 16.
  EXPECT_EQ(l.walls.size(), 6u + 2u + 5u + 3u);
  EXPECT_EQ(l.TileAt({2, 2}), 2);
  EXPECT_EQ(l.TileAt({3, 1}), -1);
  EXPECT_EQ(l.At({3, 1}), CellKind::Ground);
  // The spawn is kept in its own field, and its cell reads as plain ground.
  EXPECT_EQ(l.At({1, 1}), CellKind::Ground);
  EXPECT_EQ(l.At({0, 3}), CellKind::Outside);  // a space
  EXPECT_EQ(l.At({5, 3}), CellKind::Outside);  // past the end of a short row
  // Positions off the grid get an answer instead of being an error, so callers can look at
  // neighbours without checking bounds first.
  EXPECT_EQ(l.At({-1, 0}), CellKind::Outside);
  EXPECT_EQ(l.At({5, 2}), CellKind::Wall);
}

TEST(Layout, WorldMappingPutsTheTopOfTheTextAtPlusZ) {
  EXPECT_EQ(CellToWorld({0, 0}), glm::vec3(0, 0, 0));
  EXPECT_EQ(CellToWorld({3, 2}), glm::vec3(3, 0, -2));
  // The nearest cell wins and the height is ignored: x 3.4 rounds to column 3, and z -1.6 is 1.6
  // rows down, which rounds to row 2.
  EXPECT_EQ(WorldToCell({3.4f, 1.5f, -1.6f}), (CellPos{3, 2}));
  EXPECT_EQ(WorldToCell(CellToWorld({17, 9})), (CellPos{17, 9}));
}

// One refused file. The message starts after the file name and its colon, and the line is held
// separately because the exception also reports it through line().
struct BadCase {
  const char* name;
  const char* text;
  const char* message;  // the whole message, file and place first
  int32_t line;
};

// GoogleTest finds this overload by argument lookup and prints the case's name in its output,
// instead of the raw bytes of the struct.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class BadLayout : public testing::TestWithParam<BadCase> {};

// Parse must throw, so reaching ADD_FAILURE means the bad file was accepted. The message is
// compared whole, which makes any change of wording a change to the table as well.
TEST_P(BadLayout, IsRefusedWithFileAndLine) {
  try {
    Parse(GetParam().text, "assets/harvest/layouts/bad.txt", kCrops);
    ADD_FAILURE() << "accepted";
  } catch (const LayoutError& e) {
    EXPECT_EQ(std::string(e.what()),
              std::string("assets/harvest/layouts/bad.txt:") + GetParam().message);
    EXPECT_EQ(e.line(), GetParam().line);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadLayout,
    testing::Values(
        BadCase{"UnknownCell", "crops: w=Wheat\n#####\n#Swx#\n#####\n",
                "3:4: unknown cell 'x' (walls '#', ground '.', spawn 'S', outside ' ', or a "
                "letter from the crops line)",
                3},
        BadCase{"TabCell", "crops: w=Wheat\n#####\n#Sw\t#\n#####\n",
                "3:4: unknown cell '\\x09' (walls '#', ground '.', spawn 'S', outside ' ', or a "
                "letter from the crops line)",
                3},
        BadCase{"LetterNotInLegend", "crops: w=Wheat\n#####\n#Swc#\n#####\n",
                "3:4: unknown cell 'c' (walls '#', ground '.', spawn 'S', outside ' ', or a "
                "letter from the crops line)",
                3},
        BadCase{"NoSpawn", "crops: w=Wheat\n\n#####\n#.w.#\n#####\n",
                "3: the grid has no spawn 'S'", 3},
        BadCase{"TwoSpawns", "crops: w=Wheat\n#####\n#Sw.#\n#.wS#\n#####\n",
                "4:4: a second spawn 'S' (the first is on line 3, column 2)", 4},
        BadCase{"NoTiles", "#####\n#S..#\n#####\n", "1: the grid has no crop tiles", 1},
        BadCase{"GapInTheWall", "crops: w=Wheat\n#####\n#Sw.#\n#.w.\n#####\n",
                "3:2: the field is not closed in by walls: this cell can be reached from "
                "outside",
                3},
        BadCase{"TileOutsideTheWalls", "crops: w=Wheat\n#####\n#Sw.#\n#####\n  w\n",
                "5:3: the field is not closed in by walls: this cell can be reached from "
                "outside",
                5},
        BadCase{"ShortRowOpensTheField", "crops: w=Wheat\n#####\n#Sw.#\n#.w\n#####\n",
                "3:2: the field is not closed in by walls: this cell can be reached from "
                "outside",
                3},
        BadCase{"GapInsideTheWalls", "crops: w=Wheat\n#####\n#Sw #\n#.w.#\n#####\n",
                "3:4: a gap ' ' inside the walls (use '.' for empty ground)", 3},
        BadCase{"UnknownCrop", "crops: w=Wheat r=Rye\n#####\n#Swr#\n#####\n",
                "1:18: unknown crop \"Rye\"", 1},
        BadCase{"BadLegendEntry", "crops: w=Wheat corn\n#####\n#Sw.#\n#####\n",
                "1:16: crop entry \"corn\" is not letter=Name", 1},
        BadCase{"UppercaseLetter", "crops: W=Wheat\n#####\n#SW.#\n#####\n",
                "1:8: crop letter 'W' must be a lowercase letter", 1},
        BadCase{"LetterTwice", "crops: w=Wheat w=Corn\n#####\n#Sw.#\n#####\n",
                "1:16: crop letter 'w' is given twice", 1},
        BadCase{"UnknownHeader", "crops: w=Wheat\nsize: 5\n#####\n#Sw.#\n#####\n",
                "2: unknown header \"size\" (expected \"name\", \"par\", \"crops\" or \"notice\")", 2},
        BadCase{"HeaderTwice", "name: A\nname: B\ncrops: w=Wheat\n#####\n#Sw.#\n#####\n",
                "2: \"name\" is given twice", 2},
        BadCase{"BlankLineInsideTheGrid", "crops: w=Wheat\n#####\n#Sw.#\n\n#####\n",
                "5: a blank line inside the grid, or text after it", 5},
        BadCase{"NoGrid", "name: Empty\ncrops: w=Wheat\n\n", "3: the layout has no grid", 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Layout, AnyCropNameWithoutAKnownList) {
  const Layout l = Parse("crops: r=Rye\n####\n#Sr#\n####\n", "x.txt");
  ASSERT_EQ(l.crops.size(), 1u);
  EXPECT_EQ(l.crops[0].name, "Rye");
}

// Points the static resource root at a temporary folder, so LoadLayouts reads the files a test
// writes and not the shipped ones.
class LoadLayoutsTest : public testing::Test {
 protected:
  void SetUp() override {
    // The old root is saved before it is replaced. TearDown puts it back even after a failed
    // assertion, and does so before dir_ is destroyed.
    saved_ = engine::Resources::Root();
    root_ = dir_.File("assets");
    engine::Resources::SetRoot(root_);
  }
  void TearDown() override { engine::Resources::SetRoot(saved_); }
  void Write(const std::string& name, const std::string& text) {
    furrow_test::WriteFile(root_ + "/harvest/layouts/" + name, text);
  }

  furrow_test::TempDir dir_;
  std::string root_;
  std::string saved_;
};

TEST_F(LoadLayoutsTest, ReadsTheIndexInOrderAndNamesBadFiles) {
  // The index puts b before a, against the alphabet, so the order of the result can come from the
  // index alone. The blank line between them is skipped.
  Write("index.txt", "b.txt\n\na.txt\n");
  Write("a.txt", "name: A\ncrops: w=Wheat\n####\n#Sw#\n####\n");
  Write("b.txt", "name: B\ncrops: c=Corn\n####\n#cS#\n####\n");
  const auto layouts = LoadLayouts(kCrops);
  ASSERT_EQ(layouts.size(), 2u);
  EXPECT_EQ(layouts[0].name, "B");
  EXPECT_EQ(layouts[1].name, "A");
  // The name starts at "assets/" and leaves out the temporary folder, so messages read the same
  // wherever the root is.
  EXPECT_EQ(layouts[1].fileName, "assets/harvest/layouts/a.txt");

  // The index is read afresh on each load, so rewriting it is enough for the next case. The error
  // names the index line holding the entry, here 2, and then the file that is not there.
  Write("index.txt", "a.txt\nmissing.txt\n");
  try {
    LoadLayouts(kCrops);
    ADD_FAILURE() << "accepted";
  } catch (const engine::AssetError& e) {
    EXPECT_STREQ(e.what(),
                 "assets/harvest/layouts/index.txt:2: assets/harvest/layouts/missing.txt: file "
                 "not found");
  }

  Write("index.txt", "a.txt\n");
  Write("a.txt", "crops: w=Wheat\n####\n#Sw#\n#.\n####\n");
  try {
    LoadLayouts(kCrops);
    ADD_FAILURE() << "accepted";
  } catch (const LayoutError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("assets/harvest/layouts/a.txt:3:2: ", 0), 0u) << e.what();
  }
}

}  // namespace
}  // namespace Game::Level
