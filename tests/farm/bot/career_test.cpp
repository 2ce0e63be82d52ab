// The shipped career: every mode's ten levels read, use every kind and every implement, grow
// in size and in tasks, and the bot wins each mode headless through the real input path.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <unistd.h>

#include "menus/level_selection.hpp"
#include "platform/resources/resources.hpp"
#include "scenes/farm/farm_level_data.hpp"

namespace {

using scenes::farm::LevelData;
using scenes::farm::LoadLevel;
using scenes::farm::LoadModes;
using scenes::farm::ZoneKind;

// Reads the shipped levels as data, then plays them by running the game binary, and last feeds the
// level reader broken files. The bot cases start the game through a shell with a dummy audio
// driver and a data directory named after the mode and process id, so cases running side by side
// share no saved progress. They judge a run by its exit status and by the lines it prints. The
// broken-level fixture points the resource root at a temporary directory and puts it back
// afterwards.
TEST(FarmCareer, EveryModeShipsTenLevelsThatGrow) {
  const auto modes = LoadModes();
  ASSERT_EQ(modes.size(), 3u);
  std::set<int> implements;
  std::array<int, 7> kinds{};
  for (const auto& m : modes) {
    ASSERT_EQ(static_cast<int>(m.levels.size()), menus::kLevelsPerMode) << m.name;
    // A firstPatches of -1 means no field has been seen yet. A mode without fields ends with -1
    // and 0, which still passes the growth check.
    int firstTasks = 0, lastTasks = 0, firstPatches = -1, lastPatches = 0;
    bool needsService = false;
    for (size_t l = 0; l < m.levels.size(); ++l) {
      const LevelData d = LoadLevel(m.levels[l]);
      const int objectives = static_cast<int>(d.objectives.size());
      EXPECT_GE(objectives, 2) << d.file;
      EXPECT_LE(objectives, 5) << d.file;
      // A target that finds no zone is passed over here. One fuel or repair objective anywhere in
      // the mode is enough.
      for (const auto& o : d.objectives) {
        EXPECT_LE(o.text.size(), 60u) << d.file << ": keep the objective box's text short";
        if (const auto* z = d.Zone(o.target))
          needsService |= z->kind == ZoneKind::Fuel || z->kind == ZoneKind::Repair;
      }
      // Gathered over all the modes, then checked at the end for ids 0 to 9.
      for (const auto& z : d.zones)
        if (z.kind == ZoneKind::Attach) implements.insert(z.harvestId);
      const int patches = d.field.present ? d.field.columns * d.field.rows : 0;
      // Levels without a field are skipped, so a last level with no field does not count as
      // shrinking to 0 patches.
      if (d.field.present) {
        if (firstPatches < 0) firstPatches = patches;
        lastPatches = patches;
      }
      if (l == 0) firstTasks = objectives;
      lastTasks = objectives;
      // Kind 0 is a level with none of the six flags set. A level with several flags counts once
      // under each of them.
      kinds[0] += !d.IsSmallFeildLevel && !d.IsWaterLevel && !d.IsPestLevel && !d.IsHarvestLevel &&
                  !d.IsTrolleyLevel && !d.IsFeildDemLevel;
      kinds[1] += d.IsSmallFeildLevel;
      kinds[2] += d.IsWaterLevel;
      kinds[3] += d.IsPestLevel;
      kinds[4] += d.IsHarvestLevel;
      kinds[5] += d.IsTrolleyLevel;
      kinds[6] += d.IsFeildDemLevel;
    }
    // Only the first and last levels are compared, so the ones between may dip: 2, 4, 3 tasks
    // would pass. Tasks must rise, while field size may stay equal.
    EXPECT_GT(lastTasks, firstTasks) << m.name << ": the last level should ask for more";
    EXPECT_GE(lastPatches, firstPatches) << m.name << ": fields should grow";
    EXPECT_TRUE(needsService) << m.name << ": no level needs fuel or a repair";
  }
  for (int k = 0; k < 7; ++k) EXPECT_GT(kinds[static_cast<size_t>(k)], 0) << "kind " << k;
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(implements.count(i)) << "implement " << i << " unused";
}

// One mode per case, so the three run side by side under CTest.
class BotCareer : public ::testing::TestWithParam<int> {};

TEST_P(BotCareer, WinsEveryLevelOfTheMode) {
  const int mode = GetParam();
  const auto dir = std::filesystem::temp_directory_path() /
                   ("furrow-farm-bot-" + std::to_string(mode) + "-" + std::to_string(::getpid()));
  // A directory left by an earlier process with the same id would bring its files into this run.
  std::filesystem::remove_all(dir);
  // The single quotes let the paths contain spaces, and 2>&1 puts error output into the same pipe,
  // so a failure prints both.
  const std::string cmd = std::string("SDL_AUDIODRIVER=dummy '") + FURROW_BINARY +
                          "' --headless --autoplay farm --mode " + std::to_string(mode) +
                          " --data-dir '" + dir.string() + "' 2>&1";
  FILE* p = ::popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char buf[512];
  while (std::fgets(buf, sizeof buf, p)) out += buf;
  // pclose waits for the game to end and gives its wait status, which is 0 only after a normal
  // exit with code 0. The pipe is read to its end first, so the game is not cut off while still
  // writing.
  const int status = ::pclose(p);
  std::filesystem::remove_all(dir);
  EXPECT_EQ(status, 0) << out;
  int won = 0;
  // Each search starts one character past the last hit, so every "won in" is counted once. The
  // count shows that all ten levels were won, which the exit status alone does not say.
  for (size_t at = out.find("won in"); at != std::string::npos; at = out.find("won in", at + 1))
    ++won;
  EXPECT_EQ(won, menus::kLevelsPerMode) << out;
}

INSTANTIATE_TEST_SUITE_P(EveryMode, BotCareer, ::testing::Values(0, 1, 2));

// The bot that knows only what is drawn wins the first level a new player meets, driving with
// the on-screen controls: the stored scheme (the buttons) on the first crop level, and the wheel
// it picks in the level's settings on the first transport level. The whole career by sight runs
// in the test command's optimised step.
struct SightCase {
  int mode;
  const char* controls;  // "" keeps the stored scheme
  // The word the bot must print after "driving with the on-screen", and also the case's name.
  const char* drivenWith;
};

class SightBot : public ::testing::TestWithParam<SightCase> {};

TEST_P(SightBot, WinsTheFirstLevelByWhatIsOnScreen) {
  const SightCase c = GetParam();
  const auto dir =
      std::filesystem::temp_directory_path() /
      ("furrow-sight-bot-" + std::to_string(c.mode) + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  // The first character of controls decides whether --controls is added, so the pointer must not
  // be null.
  const std::string cmd = std::string("SDL_AUDIODRIVER=dummy '") + FURROW_BINARY +
                          "' --headless --autoplay farm --by-sight --mode " +
                          std::to_string(c.mode) + " --level 0" +
                          (*c.controls ? std::string(" --controls ") + c.controls : "") +
                          " --data-dir '" + dir.string() + "' 2>&1";
  FILE* p = ::popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char buf[512];
  while (std::fgets(buf, sizeof buf, p)) out += buf;
  const int status = ::pclose(p);
  std::filesystem::remove_all(dir);
  EXPECT_EQ(status, 0) << out;
  // Mode and level are part of the text searched for, so a win elsewhere does not count: mode 1
  // needs "farm mode 1 level 0: won in".
  EXPECT_NE(out.find("farm mode " + std::to_string(c.mode) + " level 0: won in"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find(std::string("sight bot: driving with the on-screen ") + c.drivenWith),
            std::string::npos)
      << out;
}

INSTANTIATE_TEST_SUITE_P(Controls, SightBot,
                         ::testing::Values(SightCase{0, "", "buttons"},
                                           SightCase{1, "wheel", "wheel"}),
                         [](const ::testing::TestParamInfo<SightCase>& info) {
                           // GoogleTest needs these names to be unique and made of letters, digits
                           // and underscores.
                           return std::string(info.param.drivenWith);
                         });

}  // namespace

// Broken level files beyond the ones the level reader's own tests cover: a zone missing what
// it offers, a trigger naming a zone that is not there, a place off the ground.
class BrokenCareerLevel : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = engine::Resources::Root();
    dir_ = std::filesystem::temp_directory_path() /
           ("furrow-career-levels-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_ / "farm");
    engine::Resources::SetRoot(dir_.string());
  }
  void TearDown() override {
    // The root goes back before the directory is deleted, so it never names a directory that is
    // gone.
    engine::Resources::SetRoot(saved_);
    std::filesystem::remove_all(dir_);
  }
  // Replaces one snippet of a valid level, loads the result and returns the reader's message, or
  // an empty string if the level is accepted.
  std::string Fails(const std::string& from, const std::string& to) {
    std::string text = R"({"Name": "Test", "Kind": ["IsTrolleyLevel"],
      "PlayerSpawn": {"Position": [0, 0, 0]}, "TractorSpawn": {"Position": [4, 0, 0]},
      "Zones": [{"Id": "trolley", "Kind": "Attach", "Position": [0, 0, -6], "HarvestId": 9},
                {"Id": "pen", "Kind": "Load", "Position": [20, 0, -6], "TransportId": 1},
                {"Id": "yard", "Kind": "Unload", "Position": [-20, 0, -6]}],
      "AttachTrigger": "trolley", "GrainTrigger": "pen",
      "Objectives": [{"Target": "trolley", "Text": "Hitch"}, {"Target": "pen", "Text": "Load"},
                     {"Target": "yard", "Text": "Unload"}]})";
    if (!from.empty()) {
      // find takes the first match, so the snippet must be long enough to pick out one place:
      // "[-20, 0, -6]" hits only the yard, while "-6]" would hit the trolley.
      const auto at = text.find(from);
      EXPECT_NE(at, std::string::npos) << from;
      text.replace(at, from.size(), to);
    }
    // The temporary stream closes at the end of this statement, so the file is complete before
    // LoadLevel opens it.
    std::ofstream(dir_ / "farm" / "career.json") << text;
    try {
      LoadLevel("farm/career");
    } catch (const engine::AssetError& e) {
      return e.what();
    }
    return "";
  }
  std::string saved_;
  std::filesystem::path dir_;
};

TEST_F(BrokenCareerLevel, StopsNamingTheFileAndField) {
  // The unedited level must load, or the cases below could fail for a reason other than their own
  // edit.
  EXPECT_EQ(Fails("", ""), "");
  // An empty replacement deletes the snippet. Indexes in the messages count from 0, so the pen,
  // second in the list, is Zones[1].
  const struct {
    const char* from;
    const char* to;
    const char* says;
  } cases[] = {
      {", \"TransportId\": 1", "", "field 'Zones[1].TransportId': missing"},
      {", \"HarvestId\": 9", "", "field 'Zones[0].HarvestId': missing"},
      {"\"GrainTrigger\": \"pen\"", "\"GrainTrigger\": \"barn\"",
       "field 'GrainTrigger': 'barn' is not a Load zone"},
      {"\"Target\": \"yard\"", "\"Target\": \"market\"",
       "field 'Objectives[2].Target': 'market' names no zone"},
      {"[-20, 0, -6]", "[-20, 0, -900]", "field 'Zones[2].Position': off the farm's ground"},
      {"\"Kind\": [\"IsTrolleyLevel\"]", "\"Kind\": [\"IsTrolleyLevel\", \"IsRaceLevel\"]",
       "field 'Kind[1]': unknown level kind 'IsRaceLevel'"},
  };
  for (const auto& c : cases) {
    const std::string message = Fails(c.from, c.to);
    EXPECT_NE(message.find("farm/career"), std::string::npos) << message;
    EXPECT_NE(message.find(c.says), std::string::npos) << c.to << "\n" << message;
  }
}
