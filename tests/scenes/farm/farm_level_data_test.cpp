// The farm's level files: every shipped file reads, and a broken one stops with its file and
// the field that is wrong.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/resources/resources.hpp"
#include "scenes/farm/farm_level_data.hpp"

namespace {

using scenes::farm::LevelData;
using scenes::farm::LoadLevel;
using scenes::farm::LoadModes;

// The test reads the shipped mode list and every level file it names, so a loader that throws on
// one of them fails it too. The tally at the end makes sure each kind of level is still in the
// career.
TEST(FarmLevelData, EveryShippedLevelReads) {
  const auto modes = LoadModes();
  ASSERT_EQ(modes.size(), 3u);
  int kinds[7] = {};
  for (const auto& m : modes)
    for (const std::string& name : m.levels) {
      const LevelData d = LoadLevel(name);
      EXPECT_FALSE(d.objectives.empty()) << name;
      // An ASSERT leaves the whole test at the first level whose attach trigger names no zone, so
      // the levels after it are not looked at.
      ASSERT_NE(d.Zone(d.attachTrigger), nullptr) << name;
      // Slot 0 counts a level with none of the six flags set. Slots 1 to 6 count one flag each, so
      // a level with two flags raises two slots.
      kinds[0] += !d.IsSmallFeildLevel && !d.IsWaterLevel && !d.IsPestLevel && !d.IsHarvestLevel &&
                  !d.IsTrolleyLevel && !d.IsFeildDemLevel;
      kinds[1] += d.IsSmallFeildLevel;
      kinds[2] += d.IsWaterLevel;
      kinds[3] += d.IsPestLevel;
      kinds[4] += d.IsHarvestLevel;
      kinds[5] += d.IsTrolleyLevel;
      kinds[6] += d.IsFeildDemLevel;
    }
  for (int k = 0; k < 7; ++k) EXPECT_GT(kinds[k], 0) << "kind " << k << " is never shipped";
}

TEST(FarmLevelData, LevelsPastTheShippedOnesWrapRound) {
  const auto modes = LoadModes();
  const int count = static_cast<int>(modes[1].levels.size());
  // An index equal to the count is the first one past the end and must give the first level again,
  // while index 1 on the next line must come back unwrapped.
  EXPECT_EQ(scenes::farm::LevelName(modes, 1, count), modes[1].levels[0]);
  EXPECT_EQ(scenes::farm::LevelName(modes, 1, 1), modes[1].levels[1]);
}

class BrokenLevel : public ::testing::Test {
 protected:
  void SetUp() override {
    // The resource root is shared by the whole process, so the old one is kept here and put back
    // in TearDown for the tests that follow.
    saved_ = engine::Resources::Root();
    dir_ = std::filesystem::temp_directory_path() / "furrow-farm-levels";
    std::filesystem::create_directories(dir_ / "farm");
    engine::Resources::SetRoot(dir_.string());
  }
  void TearDown() override {
    engine::Resources::SetRoot(saved_);
    std::filesystem::remove_all(dir_);
  }
  // A good level with one part replaced.
  std::string Fails(const std::string& from, const std::string& to) {
    std::string text = R"({"Name": "Test", "Kind": ["IsHarvestLevel"],
      "PlayerSpawn": {"Position": [0, 0, 0]}, "TractorSpawn": {"Position": [4, 0, 0]},
      "Zones": [{"Id": "stand", "Kind": "Attach", "Position": [0, 0, -6], "HarvestId": 5}],
      "AttachTrigger": "stand",
      "Objectives": [{"Target": "stand", "Text": "Attach"}, {"Target": "field", "Text": "Cut"}],
      "Field": {"Centre": [0, 0, -20], "Columns": 4, "Rows": 3, "PatchSize": 3}})";
    if (!from.empty()) {
      // Only the first match is replaced, so a case's text has to be long enough to pick out the
      // right spot.
      const auto at = text.find(from);
      EXPECT_NE(at, std::string::npos) << from;
      text.replace(at, from.size(), to);
    }
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before LoadLevel opens it.
    std::ofstream(dir_ / "farm" / "level.json") << text;
    try {
      LoadLevel("farm/level");
    } catch (const engine::AssetError& e) {
      return e.what();
    }
    // An empty string means the level loaded without an AssetError.
    return "";
  }

  std::string saved_;
  std::filesystem::path dir_;
};

TEST_F(BrokenLevel, StopsNamingTheFileAndField) {
  // The unchanged text must load first, or a later message could come from the base level instead
  // of the replaced part.
  EXPECT_EQ(Fails("", ""), "");
  struct Case {
    const char* from;
    const char* to;
    const char* says;
  };
  const Case cases[] = {
      {"\"IsHarvestLevel\"", "\"IsHarvest\"", "field 'Kind[0]': unknown level kind 'IsHarvest'"},
      {"\"Text\": \"Cut\"", "\"Text\": \"\"", "field 'Objectives[1].Text': an objective needs"},
      {"{\"Target\": \"field\", \"Text\": \"Cut\"}", "{\"Target\": \"field\"}",
       "field 'Objectives[1].Text': missing"},
      {"\"Target\": \"stand\"", "\"Target\": \"pump\"",
       "field 'Objectives[0].Target': 'pump' names no zone"},
      {"\"Columns\": 4", "\"Columns\": 40", "field 'Field': the patch grid does not fit"},
      {"\"Kind\": \"Attach\"", "\"Kind\": \"Garage\"", "field 'Zones[0].Kind': unknown zone kind"},
      {"\"AttachTrigger\": \"stand\"", "\"AttachTrigger\": \"shed\"",
       "field 'AttachTrigger': 'shed' is not an Attach zone"},
      {"\"Position\": [4, 0, 0]", "\"Position\": [4, 0]",
       "field 'TractorSpawn.Position': expected [x, y, z]"},
      {"\"HarvestId\": 5", "\"HarvestId\": 12", "field 'Zones[0].HarvestId'"},
      {"[\"IsHarvestLevel\"]", "[\"IsTrolleyLevel\"]",
       "field 'Field': a trolley level has no field"},
  };
  for (const Case& c : cases) {
    const std::string message = Fails(c.from, c.to);
    EXPECT_NE(message.find("farm/level"), std::string::npos) << message;
    // A substring search lets a case give just the start of the expected message.
    EXPECT_NE(message.find(c.says), std::string::npos) << c.to << "\n" << message;
  }
}

}  // namespace
