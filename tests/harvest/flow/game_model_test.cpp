// The saved harvest model: its exact JSON text, what a damaged or partial text loads as, which
// writes reach the disk, the per-vehicle keys, and saturating cash.
#include "harvest/flow/game_model.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "platform/core/log.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/prefs/temp_dir.hpp"

namespace Game::Domain {
namespace {

using nlohmann::json;
using Values = std::array<int32_t, 5>;  // SelectedPlayer, Cash, CashLvl, CashLvlLost, Level

// The sums in CashSumsSaturate stop at these two limits instead of wrapping round.
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

// Flattens the model so that one comparison covers all five members and a failure prints them
// together. The order must stay that of Values, since the expected lists are written by position.
Values Of(const GameModel& m) {
  return {m.SelectedPlayer, m.Cash, m.CashLvl, m.CashLvlLost, m.Level};
}

// The default cash of 300 and level of 1 differ from 0 on purpose: they let a test tell a fresh
// player from a stored model whose members are missing, which read as 0.
std::shared_ptr<Config::GameConfig> MakeConfig(int vehicles) {
  json j = {{"DefaultCash", 300}, {"DefaultLevel", 1}};
  j["Collectibles"] = {
      {{"Name", "Wheat"}, {"PickUpItemIndex", 0}, {"Label", "W"}, {"CashReward", 1}}};
  j["Players"] = json::array();
  for (int i = 0; i < vehicles; ++i) {
    // The vehicles are all alike, because the model tests depend only on how many there are.
    j["Players"].push_back({{"Label", "V"},
                            {"View", "Harvester"},
                            {"BodyColor", "#000000"},
                            {"AccentColor", "#000000"},
                            {"Levels", {{{"SpeedMove", 5}, {"Collectibles", {"Wheat"}}}}}});
  }
  return Config::GameConfig::FromJson(j, engine::AssetContext("GameConfig.json"));
}

// Gives each test its own empty in-memory store and a cleared log, so nothing a test saves or logs
// is seen by the next.
class GameModelTest : public testing::Test {
 protected:
  void SetUp() override {
    // Prefs is reached through static calls, so the code under test uses whichever store was set
    // last.
    engine::Prefs::Use(store_.get());
    engine::Log::ClearRecent();
  }
  // Runs before the fixture's members are destroyed, so Prefs never points at a store that is
  // gone.
  void TearDown() override { engine::Prefs::Use(nullptr); }

  std::unique_ptr<engine::PrefStore> store_ = engine::PrefStore::OpenMemory();
  // Five vehicles make 0 to 4 the valid values of SelectedPlayer.
  std::shared_ptr<Config::GameConfig> config_ = MakeConfig(5);
};

// With no "model" key the defaults of the configuration apply, and nothing is logged because a
// first start isn't damage.
TEST_F(GameModelTest, FreshPlayerIsSavedAsCompactJsonInMemberOrder) {
  GameModel model = GameModel::Load(*config_);
  EXPECT_EQ(Of(model), (Values{0, 300, 0, 0, 1}));
  EXPECT_TRUE(engine::Log::Recent().empty());
  model.Save();
  // The text is compared byte for byte, so reordering or renaming a member, or adding a space,
  // fails here.
  EXPECT_EQ(engine::Prefs::GetString("model"),
            R"({"SelectedPlayer":0,"Cash":300,"CashLvl":0,"CashLvlLost":0,"Level":1})");
}

TEST_F(GameModelTest, RoundTripKeepsAllButTheLevelAndLostCash) {
  GameModel model;
  model.SelectedPlayer = 3;
  model.Cash = kMax;
  model.CashLvl = 12;
  model.CashLvlLost = 77;
  // The highest level that loading accepts, so it must come back unchanged.
  model.Level = 100000;
  model.Save();
  EXPECT_EQ(engine::Prefs::GetString("model"),
            R"({"SelectedPlayer":3,"Cash":2147483647,"CashLvl":12,"CashLvlLost":77,)"
            R"("Level":100000})");
  // A new try of a level starts without the last try's cash.
  EXPECT_EQ(Of(GameModel::Load(*config_)), (Values{3, kMax, 0, 0, 100000}));
}

// A level with no room to count past, or a negative sum, is brought into range and the
// repaired model replaces the stored one.
TEST_F(GameModelTest, OutOfRangeValuesAreRepairedAndWrittenBack) {
  // Each member leaves its range at one end: the negative sums come back as 0, and the level is
  // cut to 100000.
  engine::Prefs::SetString("model", R"({"Cash":-5,"CashLvl":-1,"Level":2147483647})");
  EXPECT_EQ(Of(GameModel::Load(*config_)), (Values{0, 0, 0, 0, 100000}));
  // The test never calls Save(), so the repaired text can only have been stored by Load().
  EXPECT_EQ(engine::Prefs::GetString("model"),
            R"({"SelectedPlayer":0,"Cash":0,"CashLvl":0,"CashLvlLost":0,"Level":100000})");
}

// A vehicle's level and progress below zero (or progress past 100 %) are repaired on reading.
TEST_F(GameModelTest, PerVehicleCountersOutOfRangeAreRepairedAndWrittenBack) {
  // Only needed as an object to call: the per-vehicle values live in the preferences and not in
  // the model's members, which is why a const model can repair them.
  const GameModel model = GameModel::Load(*config_);
  const struct {
    int32_t stored;
    int32_t lvl, progress;
  } cases[] = {{-3, 0, 0}, {INT32_MIN, 0, 0}, {250, 250, 100}, {40, 40, 40}};
  // The same number goes into both keys to show their different limits. A level is only raised to
  // 0, while progress is held between 0 and 100, so 250 stays 250 as a level but becomes 100 as
  // progress.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    engine::Prefs::SetInt("PlayerLvl1", c.stored);
    engine::Prefs::SetInt("PlayerProgress1", c.stored);
    EXPECT_EQ(model.LoadPlayerLvl(1), c.lvl);
    EXPECT_EQ(model.LoadPLayerProgress(1), c.progress);
    // The stored value must match what was returned, so the repair happens once and not on every
    // read.
    EXPECT_EQ(engine::Prefs::GetInt("PlayerLvl1"), c.lvl);
    EXPECT_EQ(engine::Prefs::GetInt("PlayerProgress1"), c.progress);
  }
}

// Pairs a stored text with the model it must load as and the number of log lines it may cause.
struct LoadCase {
  const char* name;
  const char* text;
  Values expected;
  size_t logged;  // lines in the log
};

void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

// Joins the store and log set-up of GameModelTest with googletest's parameter support.
class GameModelLoad : public GameModelTest, public testing::WithParamInterface<LoadCase> {};

// Loading has two ways to fail. A text that can't be read as an object gives a fresh player, while
// a damaged member in a readable object becomes 0 and leaves the others alone. For example,
// {"Cash":"5","Level":7} keeps level 7 with cash 0.
TEST_P(GameModelLoad, ReadsWhatItCanElseStartsFresh) {
  const LoadCase& c = GetParam();
  engine::Prefs::SetString("model", c.text);
  const GameModel model = GameModel::Load(*config_);
  EXPECT_EQ(Of(model), c.expected);
  const auto& lines = engine::Log::Recent();
  // Two damaged members must give two lines, whereas the routine reset of CashLvl and CashLvlLost
  // gives none.
  EXPECT_EQ(lines.size(), c.logged);
  for (const std::string& line : lines)
    EXPECT_NE(line.find("saved model"), std::string::npos) << line;
}

// Fresh: the defaults of the configuration (cash 300, level 1).
constexpr Values kFresh = {0, 300, 0, 0, 1};

// LimitsOfTheRange holds values that both fit 32 bits, yet the negative level is still raised to 0
// and logged once. AboveTheRange goes one past the maximum, and there the cash becomes 0 instead
// of being cut to the maximum.
INSTANTIATE_TEST_SUITE_P(
    Table, GameModelLoad,
    testing::Values(
        // Missing members read as 0: DefaultLevel is only for a fresh player.
        LoadCase{"MissingMembersAreZero", R"({"Cash":5})", {0, 5, 0, 0, 0}, 0},
        LoadCase{"EmptyObject", "{}", {0, 0, 0, 0, 0}, 0},
        LoadCase{
            "UnknownMembersIgnored", R"({"Level":4,"Gems":9,"Extra":{"a":1}})", {0, 0, 0, 0, 4}, 0},
        LoadCase{"LevelAndLostCashReset", R"({"CashLvl":40,"CashLvlLost":77})", {0, 0, 0, 0, 0}, 0},
        LoadCase{"MembersInAnyOrder",
                 R"({"Level":2,"CashLvlLost":1,"CashLvl":3,"Cash":4,"SelectedPlayer":1})",
                 {1, 4, 0, 0, 2},
                 0},
        LoadCase{"LimitsOfTheRange",
                 R"({"Cash":2147483647,"Level":-2147483648})",
                 {0, kMax, 0, 0, 0},
                 1},
        LoadCase{"NumberBeyondDouble", R"({"Cash":1e400})", kFresh, 1},
        LoadCase{"NotJson", R"({"Cash":5)", kFresh, 1},
        LoadCase{"NotAnObject", "[1,2,3]", kFresh, 1},
        // One damaged member costs that member alone; the rest of the progress is kept.
        LoadCase{"StringMember", R"({"Cash":"5","Level":7})", {0, 0, 0, 0, 7}, 1},
        LoadCase{"FractionMember", R"({"Cash":5,"Level":1.5})", {0, 5, 0, 0, 0}, 1},
        LoadCase{"BooleanMember", R"({"SelectedPlayer":true,"Cash":900})", {0, 900, 0, 0, 0}, 1},
        LoadCase{"NullMember", R"({"CashLvl":null,"SelectedPlayer":2})", {2, 0, 0, 0, 0}, 1},
        LoadCase{"AboveTheRange", R"({"Cash":2147483648,"Level":3})", {0, 0, 0, 0, 3}, 1},
        LoadCase{"BelowTheRange", R"({"CashLvlLost":-2147483649,"Cash":8})", {0, 8, 0, 0, 0}, 1},
        LoadCase{"FarAboveTheRange", R"({"Level":18446744073709551615})", {0, 0, 0, 0, 0}, 1},
        LoadCase{"TwoDamagedMembers",
                 R"({"Cash":[1],"Level":"2","SelectedPlayer":1,"CashLvl":4})",
                 {1, 0, 0, 0, 0},
                 2}),
    [](const auto& info) { return std::string(info.param.name); });

// The vehicle number stands before "PlayerBeenBought" but after "PlayerLvl" and "PlayerProgress".
// Players' stored progress is found by these exact spellings, so changing one would lose it.
TEST_F(GameModelTest, PerVehicleKeysAreSpelledPerVehicle) {
  GameModel model;
  // The second argument shows up in neither the key nor the stored value, which is simply 1.
  model.SavePlayerBeenBought(3, "InGame");
  model.SavePlayerLvl(2, 4);
  model.SavePlayerProgress(12, 35);
  // The fallback of -1 tells a missing key from a stored 0.
  EXPECT_EQ(engine::Prefs::GetInt("3PlayerBeenBought", -1), 1);
  EXPECT_EQ(engine::Prefs::GetInt("PlayerLvl2", -1), 4);
  EXPECT_EQ(engine::Prefs::GetInt("PlayerProgress12", -1), 35);
  EXPECT_FALSE(engine::Prefs::HasKey("PlayerBeenBought3"));
  EXPECT_EQ(model.LoadPlayerLvl(2), 4);
  EXPECT_EQ(model.LoadPLayerProgress(12), 35);
  // A vehicle with nothing stored reads as level 0 and progress 0.
  EXPECT_EQ(model.LoadPlayerLvl(3), 0);
  EXPECT_EQ(model.LoadPLayerProgress(3), 0);
  // Saving a vehicle's values doesn't store the model itself; that takes a separate Save().
  EXPECT_FALSE(engine::Prefs::HasKey("model"));
}

TEST_F(GameModelTest, OwnedByDefaultUntilTheKeySaysOtherwise) {
  const GameModel model;
  // The second argument counts only while the key is missing. Once the key exists, its value
  // decides, even against the default.
  EXPECT_TRUE(model.LoadIsPlayerBeenBought(0, true));
  EXPECT_FALSE(model.LoadIsPlayerBeenBought(0, false));
  engine::Prefs::SetInt("0PlayerBeenBought", 0);
  EXPECT_FALSE(model.LoadIsPlayerBeenBought(0, true));
  engine::Prefs::SetInt("0PlayerBeenBought", 2);  // only 1 means owned
  EXPECT_FALSE(model.LoadIsPlayerBeenBought(0, true));
  engine::Prefs::SetInt("0PlayerBeenBought", 1);
  EXPECT_TRUE(model.LoadIsPlayerBeenBought(0, false));
}

// An index outside the configured vehicles falls back to 0, in the member as well as in the store.
// This matters when a configuration has fewer vehicles than the one the model was saved with.
TEST_F(GameModelTest, SelectedPlayerBeyondTheVehiclesIsRepairedAndSaved) {
  GameModel model;
  model.SelectedPlayer = 4;
  EXPECT_EQ(model.ValidSelectedPlayer(*config_), 4);
  EXPECT_FALSE(engine::Prefs::HasKey("model"));  // nothing to repair, nothing written

  // 5 is the first index past the end, and the negative values check the lower side.
  for (const int32_t bad : {5, 7, -1, kMin}) {
    model.SelectedPlayer = bad;
    // Any value will do that the configuration doesn't supply: finding 9 again proves that the
    // repair stored the current model and not a fresh one.
    model.Cash = 9;
    EXPECT_EQ(model.ValidSelectedPlayer(*config_), 0) << bad;
    EXPECT_EQ(model.SelectedPlayer, 0);
    EXPECT_EQ(GameModel::Load(*config_).SelectedPlayer, 0);
    EXPECT_EQ(GameModel::Load(*config_).Cash, 9);
    // Without this, the next round could pass on the model stored by this one.
    engine::Prefs::DeleteKey("model");
  }
}

// A sum past either limit stops there: (kMax - 5) + 10 would be 5 too large and gives kMax. Sums
// that fit are exact, so kMax + kMin is -1. The last check takes the smallest number whose double
// overflows: 1073741824 twice is 2147483648, one above kMax.
TEST_F(GameModelTest, CashSumsSaturate) {
  struct Case {
    int32_t start;
    int32_t add;
    int32_t result;
  };
  // 100 - 250 gives -150: adding doesn't stop at zero. Negative cash is only raised to 0 when a
  // model is loaded.
  for (const Case c : {Case{10, 5, 15}, Case{kMax - 5, 10, kMax}, Case{kMax, kMax, kMax},
                       Case{100, -250, -150}, Case{kMin + 1, -2, kMin}, Case{kMax, kMin, -1}}) {
    GameModel m;
    m.Cash = m.CashLvl = m.CashLvlLost = c.start;
    m.AddCash(c.add);
    m.AddCashLvl(c.add);
    m.AddCashLvlLost(c.add);
    EXPECT_EQ(m.Cash, c.result) << c.start << " + " << c.add;
    EXPECT_EQ(m.CashLvl, c.result);
    EXPECT_EQ(m.CashLvlLost, c.result);
  }
  // Doubling the level's cash is a sum with itself.
  EXPECT_EQ(SaturatingAdd(kMax / 2 + 1, kMax / 2 + 1), kMax);
}

TEST_F(GameModelTest, GameManagerLoadsTheModelWhenMade) {
  engine::Prefs::SetString("model", R"({"SelectedPlayer":2,"Cash":50,"CashLvlLost":8})");
  // The constructor loads by the same rules as GameModel::Load(): the lost cash of 8 is reset, and
  // the missing level reads as 0 and not as the configured 1.
  GameManager manager(*config_);
  EXPECT_EQ(Of(manager.Model), (Values{2, 50, 0, 0, 0}));
  EXPECT_EQ(manager.Player, nullptr);
  // Has to work while Player is still null.
  manager.Dispose();
}

// What reaches the disk: each case acts in a child process that dies without ending a frame,
// so only what was flushed on the spot survives it.
struct FlushCase {
  const char* name;
  std::function<void()> before;  // committed before the child runs
  std::function<void()> act;     // in the child
  // Runs in the parent on a newly opened store. A failed expectation inside the child wouldn't
  // reach the parent's test result.
  std::function<void(engine::PrefStore&)> check;
};

void PrintTo(const FlushCase& c, std::ostream* os) { *os << c.name; }

class GameModelFlush : public testing::TestWithParam<FlushCase> {};

// The file passes through three stages: the parent commits the starting state, a child changes it
// and dies, and the parent opens it again to see what was kept.
TEST_P(GameModelFlush, WritesThatFlushSurviveACrash) {
  const FlushCase& c = GetParam();
  // Declared before the stores so that it is destroyed after them, when the file is no longer
  // open.
  furrow_test::TempDir dir;
  const std::string path = dir.File("prefs.sqlite3");
  {
    // The inner block closes this store before the fork, because an SQLite connection must not be
    // carried over into a child process.
    auto store = engine::PrefStore::OpenFile(path);
    engine::Prefs::Use(store.get());
    c.before();
    store->Save();
    // Detaches Prefs before the store is destroyed at the end of the block.
    engine::Prefs::Use(nullptr);
  }
  const pid_t pid = fork();
  if (pid == 0) {
    auto store = engine::PrefStore::OpenFile(path);
    engine::Prefs::Use(store.get());
    c.act();
    // Ends the child without running destructors or exit handlers, so the store gets no chance to
    // write pending values on its way out. With a normal return, the child would also go on to run
    // the remaining tests.
    _exit(0);
  }
  int status = 0;
  // The file may only be read once the child has ended.
  waitpid(pid, &status, 0);
  // Stops here if the child was killed or failed, since the contents of the file would then prove
  // nothing.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  auto store = engine::PrefStore::OpenFile(path);
  c.check(*store);
}

INSTANTIATE_TEST_SUITE_P(
    Table, GameModelFlush,
    testing::Values(FlushCase{"SaveFlushes", [] {},
                              [] {
                                GameModel m;
                                m.Cash = 42;
                                m.Save();
                              },
                              [](engine::PrefStore& s) {
                                EXPECT_EQ(
                                    s.GetString("model"),
                                    R"({"SelectedPlayer":0,"Cash":42,"CashLvl":0,"CashLvlLost":0,)"
                                    R"("Level":0})");
                              }},
                    FlushCase{"VehicleKeysWaitForTheNextFlush", [] {},
                              [] {
                                // No Save() follows, so all three values are still pending when
                                // the child dies, and the check expects none of their keys.
                                GameModel m;
                                m.SavePlayerBeenBought(1, "Ads");
                                m.SavePlayerLvl(1, 2);
                                m.SavePlayerProgress(1, 30);
                              },
                              [](engine::PrefStore& s) {
                                EXPECT_FALSE(s.HasKey("1PlayerBeenBought"));
                                EXPECT_FALSE(s.HasKey("PlayerLvl1"));
                                EXPECT_FALSE(s.HasKey("PlayerProgress1"));
                              }},
                    FlushCase{"VehicleKeysGoWithTheModel", [] {},
                              [] {
                                GameModel m;
                                m.SavePlayerLvl(1, 2);
                                // Flushing the model commits the pending vehicle key along with
                                // it, so both reach the disk together.
                                m.Save();
                              },
                              [](engine::PrefStore& s) { EXPECT_EQ(s.GetInt("PlayerLvl1"), 2); }},
                    FlushCase{"RemoveFlushes",
                              [] {
                                GameModel().Save();
                                // An unrelated key that Remove() must leave in place; DeleteAll()
                                // in the next row has to erase it.
                                engine::Prefs::SetInt("Coins", 5);
                              },
                              [] { GameModel::Remove(); },
                              [](engine::PrefStore& s) {
                                // Remove() runs without a Save() after it, so the missing key
                                // shows that it flushed by itself.
                                EXPECT_FALSE(s.HasKey("model"));
                                EXPECT_EQ(s.GetInt("Coins"), 5);
                              }},
                    FlushCase{"DeleteAllFlushesEveryKey",
                              [] {
                                GameModel().Save();
                                engine::Prefs::SetInt("Coins", 5);
                                engine::Prefs::SetInt("PlayerLvl0", 1);
                              },
                              [] { GameModel::DeleteAll(); },
                              [](engine::PrefStore& s) {
                                EXPECT_FALSE(s.HasKey("model"));
                                EXPECT_FALSE(s.HasKey("Coins"));
                                EXPECT_FALSE(s.HasKey("PlayerLvl0"));
                              }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Game::Domain
