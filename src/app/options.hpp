// The command line of the furrow program.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

enum class BackendChoice { Auto, Window, Offscreen, Headless };

struct Options {
  BackendChoice backend = BackendChoice::Auto;
  std::optional<int64_t> frames;
  int scene = 0;
  bool sceneGiven = false;
  uint64_t seed = 1;
  bool seedGiven = false;
  std::string dataDir;
  // Empty: FURROW_ASSETS from the environment, else the folder the build ships.
  std::string assetsDir;
  std::string screenshot;
  // The layout checker's folder for its pictures.
  std::string screens;
  std::string autoplay;
  // The farm bot plays by what is drawn only.
  bool bySight = false;
  // With --by-sight: the on-screen control scheme the bot picks in the level's settings, as a
  // player would (0 buttons, 1 tilt, 2 wheel, 3 stick); none keeps the stored one.
  std::optional<int> controls;
  std::string sceneTest;
  // The farm career's mode and level to open (AppController's SelectedMode, SelectedLevel).
  std::optional<int> mode;
  std::optional<int> level;
  bool offline = false;
  bool help = false;
  bool version = false;
  int width = 1280;
  int height = 720;
};

struct ParseResult {
  Options options;
  std::string error;  // empty when the command line was good
};

// The build indices the farm pick (--mode, --level) means something to.
inline constexpr int kModeScreenScene = 2;
inline constexpr int kLoadingHubScene = 3;
inline constexpr int kFarmLevelScene = 4;

// Refuses every flag it is given; ends with Conflicts.
ParseResult ParseOptions(const std::vector<std::string>& args);
// Flags that would do nothing together (a farm pick for the harvest bot, say); empty when none.
std::string Conflicts(const Options& o);
// The farm pick against the modes and levels the game data ships; empty when it is there.
std::string CheckFarmPick(const Options& o, const std::vector<int>& levelsPerMode);
std::string UsageText();

}  // namespace app
