// The furrow program itself: exit codes and messages for good and bad command lines.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/prefs/data_dir.hpp"
#include "platform/prefs/temp_dir.hpp"

namespace {

// Runs the built furrow program as a child process through the shell and checks its exit code and
// printed text. In these cases 0 is a normal run, 1 is bad game data, 2 a refused command line and
// 3 a data folder already in use. RunFurrow gives each run a throwaway data folder, while RunIn
// uses one the caller owns and can inspect afterwards. The data tests copy the shipped assets,
// spoil one file in the copy and point the program at it.
struct Result {
  // -1 means that the child could not be started or did not exit normally; no case expects it.
  int code;
  // Standard output and standard error together, since the command ends in 2>&1.
  std::string output;
};

// Leaves the data folder as the program left it, so the caller can check what was or was not
// created there.
Result RunIn(const std::string& data, const std::string& args) {
  // The arguments are pasted in unquoted so that the shell splits them into separate options. The
  // paths passed here must therefore contain no spaces or shell characters.
  const std::string cmd = std::string(FURROW_BINARY) + " --data-dir " + data + " " + args + " 2>&1";
  Result r{-1, {}};
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  // A line longer than 511 characters arrives in several pieces, which the loop joins again.
  // Reading to the end before pclose also keeps the child from blocking on a full pipe.
  std::array<char, 512> buf{};
  while (fgets(buf.data(), buf.size(), p)) r.output += buf.data();
  // pclose returns a wait status rather than the exit code, so the code has to be extracted with
  // the macros below.
  const int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

Result RunFurrow(const std::string& args) {
  // A writable array, because mkdtemp replaces the X characters in place with the name it picked.
  char dir[] = "/tmp/furrow-cli-XXXXXX";
  const std::string data = mkdtemp(dir);
  const std::string cmd = std::string(FURROW_BINARY) + " --data-dir " + data + " " + args + " 2>&1";
  Result r{-1, {}};
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 512> buf{};
  while (fgets(buf.data(), buf.size(), p)) r.output += buf.data();
  const int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // Runs after pclose has waited for the child, so nothing is still writing to the folder.
  std::system(("rm -rf " + data).c_str());
  return r;
}

}  // namespace

TEST(CommandLine, ExitCodesAndMessages) {
  struct Case {
    const char* args;
    int code;
    // Text that must occur somewhere in the output. An empty string is found in any output, so
    // those cases check the exit code alone.
    const char* says;
  };
  // Limits are tried from both sides: farm levels run from 0 to 9, so level 12 is refused for mode
  // 0, while mode 2 with level 9 is the last valid pick and runs.
  const Case cases[] = {
      {"--headless --frames 120", 0, ""},
      {"--help", 0, "Usage"},
      {"--version", 0, "furrow "},
      {"--bogus", 2, "unknown option '--bogus'"},
      {"--headless --frames ten", 2, "--frames needs a whole number"},
      {"--headless --frames", 2, "--frames needs a value"},
      {"--headless --frames 1 --scene 99", 2, "there is no scene 99"},
      {"--headless --seed -4", 2, "--seed"},
      {"--headless --frames 1 --scene 4 --mode 3", 2,
       "--mode 3: the game ships 3 farm modes (0 to 2)"},
      {"--headless --autoplay farm --mode 0 --level 12", 2,
       "--level 12: farm mode 0 ships 10 levels (0 to 9)"},
      {"--headless --frames 1 --level x", 2, "--level needs a number from 0, got 'x'"},
      {"--headless --frames 1 --level -1", 2, "--level needs a number from 0, got '-1'"},
      // Flags that would do nothing together.
      {"--headless --autoplay harvest --mode 1 --level 3", 2,
       "--autoplay harvest plays the harvest mode"},
      {"--headless --scene-test drive --autoplay harvest", 2, "nothing to play"},
      {"--headless --scene-test drive --scene 4", 2, "instead of --scene 4"},
      {"--headless --frames 1 --mode 1", 2, "--mode and --level are used by --autoplay farm"},
      {"--headless --frames 1 --scene 1 --level 2", 2, "--mode and --level are used by"},
      {"--headless --autoplay harvest --scene 5", 2, "drop --scene"},
      {"--headless --frames 1 --scene 4 --mode 2 --level 9", 0, ""},
      {"--headless --frames 1 --by-sight", 2, "--by-sight goes with --autoplay farm"},
      {"--headless --frames 1 --autoplay harvest --by-sight", 2, "--by-sight goes with"},
  };
  for (const Case& c : cases) {
    const Result r = RunFurrow(c.args);
    EXPECT_EQ(r.code, c.code) << c.args << "\n" << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << "\n" << r.output;
  }
}

// A command line that cannot run exits before it makes the data folder, the log or the store.
TEST(CommandLine, RefusedCommandLinesLeaveNoTrace) {
  furrow_test::TempDir dir;
  // Only a path inside the temporary folder; nothing is created there. RunFurrow would not do for
  // this test, because its data folder exists before the program starts.
  const std::string data = dir.File("data");
  for (const char* args : {"--headless --frames 1 --scene 6", "--headless --assets /nowhere/at/all",
                           "--headless --frames x", "--headless --autoplay farm --level 10",
                           "--headless --frames 1 --mode 2"}) {
    const Result r = RunIn(data, args);
    EXPECT_EQ(r.code, 2) << args << "\n" << r.output;
    EXPECT_FALSE(std::filesystem::exists(data)) << args;
  }
}

// The test process takes the lock itself and plays the first copy. The child is a separate
// process, so it meets the lock as a real second copy would.
TEST(CommandLine, ASecondCopyOnTheSameDataFolderIsRefused) {
  furrow_test::TempDir dir;
  std::string error;
  // Has to stay in scope until the child has finished, because the lock belongs to this object.
  const auto held = engine::DataDirLock::Acquire(dir.Path(), error);
  ASSERT_TRUE(held);
  const Result r = RunIn(dir.Path(), "--headless --frames 1");
  EXPECT_EQ(r.code, 3) << r.output;
  EXPECT_NE(r.output.find("already running"), std::string::npos) << r.output;
  // The missing database shows that the refusal comes before the preferences store is opened.
  EXPECT_FALSE(std::filesystem::exists(dir.File("prefs.sqlite3")));
}

// Every data file is read at start-up, from the folder --assets (or FURROW_ASSETS) names, and
// a bad one stops the game with the file and field instead of ending it mid-play.
TEST(CommandLine, BadDataStopsStartUpWithItsFileAndField) {
  struct Case {
    const char* file;
    const char* text;
    const char* says;
  };
  // 1e400 is valid JSON syntax but too large for a double, so the parser reports an overflow, and
  // the message still has to name the field.
  const Case cases[] = {
      {"Links.json", R"({"RateUs": 1e400, "MoreGames": "https://example.org"})",
       "Links.json: field 'RateUs': number overflow"},
      {"Links.json", "[]", "Links.json: expected object, got array"},
      {"Links.json", R"({"RateUs": 3, "MoreGames": "https://example.org"})",
       "Links.json: field 'RateUs': expected string"},
      {"ads.json", "[1]", "ads.json: expected object, got array"},
      {"promoted.json", "7", "promoted.json: expected object, got number"},
      {"GameConfig.json", "[]", "GameConfig.json: expected object, got array"},
      {"sounds.json", R"({"sounds": 1e400})", "sounds.json: field 'sounds': number overflow"},
      {"farm/modes.json", "[]", "farm/modes.json: expected object, got array"},
      {"ads.json", R"({"harvestController": 5})",
       "ads.json: field 'harvestController': expected object, got number"},
      {"AllPlayerData.json", "{}", "AllPlayerData.json: "},
      // Read only when the main menu is built, so checked at start-up like the rest.
      {"rewards/calendar.json", R"({"rewardCounts": [1, 2]})",
       "rewards/calendar.json: field 'rewardCounts': the calendar has exactly 7 days"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.text);
    furrow_test::TempDir dir;
    const std::string assets = dir.File("assets");
    // A full copy of the shipped assets leaves the file written next as the only thing wrong, so
    // the error can have no other cause.
    std::filesystem::copy(FURROW_ASSETS_DIR, assets, std::filesystem::copy_options::recursive);
    furrow_test::WriteFile(assets + "/" + c.file, c.text);
    const Result r = RunIn(dir.File("data"), "--headless --frames 1 --assets " + assets);
    // 1 rather than 2: the command line itself is fine and the data is at fault.
    EXPECT_EQ(r.code, 1) << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
  }
  // Farm level files the game cannot play, each named with its file and field.
  std::string manyZones;
  // Each zone has its own id and a plain position, so the number of entries is what breaks the
  // rule. The comma goes before every entry but the first, giving {"Id":"z0",...},{"Id":"z1",...}.
  for (int z = 0; z < 20000; ++z) {
    manyZones += (z ? "," : "") + std::string(R"({"Id":"z)") + std::to_string(z) +
                 R"(","Kind":"Fuel","Position":[0,0,0]})";
  }
  // Each value replaces one top-level member of the level file. The 65536 by 65536 field is there
  // because its product, 2 to the power of 32, becomes 0 in a 32-bit count; a limit on the patch
  // total alone could miss it, so each side is checked.
  const struct {
    const char* field;
    std::string value;
    const char* says;
  } levelCases[] = {
      {"Field", R"({"Centre":[5000,0,0],"Columns":6,"Rows":6,"PatchSize":3})",
       "farm/crops/level00.json: field 'Field.Centre': off the farm's ground"},
      {"Field", R"({"Centre":[0,1e30,0],"Columns":6,"Rows":6,"PatchSize":3})",
       "farm/crops/level00.json: field 'Field.Centre': height"},
      {"Field", R"({"Centre":[0,0,0],"Columns":2147483647,"Rows":2,"PatchSize":3})",
       "farm/crops/level00.json: field 'Field.Columns': expected 1 to 100"},
      {"Field", R"({"Centre":[0,0,0],"Columns":65536,"Rows":65536,"PatchSize":3})",
       "farm/crops/level00.json: field 'Field.Columns'"},
      {"Field", R"({"Centre":[340,0,0],"Columns":20,"Rows":4,"PatchSize":4})",
       "farm/crops/level00.json: field 'Field.Centre': the field reaches past"},
      {"Zones", "[" + manyZones + "]",
       "farm/crops/level00.json: field 'Zones': 20000 entries; a level holds at most 64"},
      {"Zones",
       R"([{"Id":"a","Kind":"Attach","HarvestId":0,"Position":[0,0,0],"Size":[1e-30,1,1]}])",
       "farm/crops/level00.json: field 'Zones[0].Size': sizes must be from 0.5 to 100 m"},
      {"Zones",
       R"([{"Id":"a","Kind":"Attach","HarvestId":0,"Position":[0,0,0],"Size":[1e30,1,1]}])",
       "farm/crops/level00.json: field 'Zones[0].Size'"},
      {"Objectives",
       R"([{"Target":"stand","Text":"Attach"},{"Target":"field","Text":"Plough"},)"
       R"({"Target":"field","Text":"Plough again"}])",
       "farm/crops/level00.json: field 'Objectives[2].Target': 'field' is the target of the "
       "objective before it too"},
      {"PlayerSpawn", R"({"Position":[0,-500,0]})",
       "farm/crops/level00.json: field 'PlayerSpawn.Position': height -500 m"},
  };
  for (const auto& c : levelCases) {
    // Cut to 80 characters because the text with 20000 zones would flood the failure message.
    SCOPED_TRACE(std::string(c.field) + " " + c.value.substr(0, 80));
    furrow_test::TempDir dir;
    const std::string assets = dir.File("assets");
    std::filesystem::copy(FURROW_ASSETS_DIR, assets, std::filesystem::copy_options::recursive);
    const std::string file = assets + "/farm/crops/level00.json";
    std::string text = furrow_test::ReadFile(file);
    // The first brace opens the whole document, so text put right after it becomes a top-level
    // member. The trailing comma relies on the shipped file having members of its own to follow.
    const size_t at = text.find('{');
    text.insert(at + 1, "\"" + std::string(c.field) + "\": " + c.value + ",");
    // A later duplicate would win the parse: the shipped member goes.
    const std::string key = "\"" + std::string(c.field) + "\"";
    // Starts the search beyond the inserted key and value, so that the member just added is not
    // the one found.
    const size_t shipped = text.find(key, at + 1 + key.size() + c.value.size());
    // Renaming the key keeps the JSON well formed without having to work out where the old value
    // ends.
    if (shipped != std::string::npos) text.replace(shipped, key.size(), "\"Shipped\"");
    furrow_test::WriteFile(file, text);
    const Result r = RunIn(dir.File("data"), "--headless --frames 1 --assets " + assets);
    EXPECT_EQ(r.code, 1) << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
  }
  // The farm pick is held to the modes and levels the data ships.
  {
    furrow_test::TempDir dir;
    const std::string assets = dir.File("assets");
    std::filesystem::copy(FURROW_ASSETS_DIR, assets, std::filesystem::copy_options::recursive);
    // Cuts the game down to one mode with one level. Level 5 and mode 2 are within the shipped
    // ranges, so their refusal shows that the limits come from the data and not from fixed
    // numbers.
    furrow_test::WriteFile(assets + "/farm/modes.json",
                           R"({"Modes":[{"Name":"Crops","Levels":["farm/crops/level00"]}]})");
    for (const char* args : {"--autoplay farm --level 5", "--autoplay farm --mode 2"}) {
      const Result r =
          RunIn(dir.File("data"), std::string("--headless ") + args + " --assets " + assets);
      EXPECT_EQ(r.code, 2) << args << "\n" << r.output;
      // "--autoplay farm" is 15 characters long, so what is left is " --level 5" or " --mode 2"
      // with its leading space: the message has to name the option at fault.
      EXPECT_NE(r.output.find(std::string(args).substr(15)), std::string::npos) << r.output;
    }
  }
  // The environment variable points the game the same way.
  furrow_test::TempDir dir;
  const std::string assets = dir.File("assets");
  std::filesystem::copy(FURROW_ASSETS_DIR, assets, std::filesystem::copy_options::recursive);
  furrow_test::WriteFile(assets + "/Links.json", "{");
  // The control run: without the variable the spoiled copy is not read and the game runs. The
  // failure below can then only come from FURROW_ASSETS, provided the test's own environment does
  // not set it.
  const Result r = RunIn(dir.File("data"), "--headless --frames 1");
  EXPECT_EQ(r.code, 0) << r.output;
  // Put together by hand because the assignment must stand before the program name, where RunIn
  // has no place for it. The shell sets the variable for this one command only.
  const std::string cmd = "FURROW_ASSETS=" + assets + " " + std::string(FURROW_BINARY) +
                          " --data-dir " + dir.File("data") + " --headless --frames 1 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  std::array<char, 512> buf{};
  while (fgets(buf.data(), buf.size(), p)) out += buf.data();
  const int status = pclose(p);
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1) << out;
  EXPECT_NE(out.find("Links.json: invalid JSON"), std::string::npos) << out;
}
