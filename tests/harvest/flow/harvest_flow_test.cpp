// The harvest flow played headless: start-up on an empty store, completion, the menu trip, the
// repair of a bad vehicle choice, level wrapping and the pause buttons.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

#include <algorithm>
#include <string>
#include <vector>

#include "harvest/flow/game_states.hpp"
#include "harvest/hud/fields_regrown_hud.hpp"
#include "harvest/hud/game_over_hud.hpp"
#include "harvest/hud/level_complete_hud.hpp"
#include "harvest/level/harvest_scene_fixture.hpp"
#include "platform/core/time.hpp"
#include "platform/prefs/temp_dir.hpp"

namespace {

using harvest_test::Cell;
using harvest_test::HarvestScene;
using namespace Game::States;

// The start S is at column 1, row 1 and the wheat at column 3, so one swipe to the right cuts the
// whole field and ends against the wall at Cell(3, 1). Rows count downward from the top wall.
constexpr const char* kOneTile =
    "crops: w=Wheat\n"
    "#####\n"
    "#S.w#\n"
    "#####\n";

// Two tiles on two rows: right cuts the first, then left and down the second.
constexpr const char* kTwoRows =
    "crops: w=Wheat\n"
    "#####\n"
    "#S.w#\n"
    "#.###\n"
    "#w###\n"
    "#####\n";

// GoogleTest builds a new fixture for each TEST_F, so a test begins with an empty in-memory store
// unless it writes to it before building its scene.
class HarvestFlowTest : public ::testing::Test {
 protected:
  std::unique_ptr<engine::PrefStore> store_ = engine::PrefStore::OpenMemory();
};

// Looks for the mediator by its dynamic type among the HUDs the manager holds right now. The list
// is read anew on each call, so the same check serves before the HUD opens and after it closes.
bool LevelCompleteHudShown(Game::Managers::HudManager& huds) {
  for (const auto& hud : huds.AdditionalHuds()) {
    if (dynamic_cast<Game::UI::Hud::LevelCompleteHudMediator*>(hud.get()) != nullptr) return true;
  }
  return false;
}

// Follows one player from an empty store through two levels. The steps share one running scene
// clock, so the waits add up and their order matters.
TEST_F(HarvestFlowTest, FirstStartPlaysLevelZeroCompletesAndClosingPlaysTheNextLayout) {
  HarvestScene scene({kOneTile, kTwoRows}, *store_);
  ASSERT_TRUE(scene.In<GamePlayState>());
  EXPECT_EQ(scenes::harvest::CurrentGameManager(), &scene.Manager());
  EXPECT_NE(scenes::harvest::SwipeSurface(), nullptr);
  EXPECT_EQ(scenes::harvest::LevelCompleteCloseButton(), nullptr) << "the HUD is not shown";
  EXPECT_EQ(scene.Manager().Model.SelectedPlayer, 0);
  EXPECT_EQ(scene.Vehicle().Model().Index, 0);
  EXPECT_EQ(scene.Standing().size(), 1u) << "layout 0 is the one-tile field";
  EXPECT_EQ(scene.VehiclePosition(), Cell(1, 1));

  auto& tutorial = *scene.Levels().TutorialPanel;
  // 0.9 s and then 0.2 s more bracket the one-second delay: the panel must still be hidden at 0.9
  // s and be up by 1.1 s.
  scene.harness().Seconds(0.9);
  EXPECT_FALSE(tutorial.activeSelf());
  scene.harness().Seconds(0.2);
  EXPECT_TRUE(tutorial.activeSelf()) << "one second after the scene starts";

  scene.SwipeDir({200, 0});
  ASSERT_TRUE(scene.harness().FramesUntil([&] { return scene.Standing().empty(); }, 120));
  // The time of the last cut is taken before the vehicle finishes its slide, because the
  // completion delay below is measured from the cut and not from the stop.
  const float cut = engine::Time::time();
  ASSERT_TRUE(scene.DriveUntilIdle());
  EXPECT_EQ(scene.VehiclePosition(), Cell(3, 1));

  auto& huds = scene.Context().Get<Game::Managers::HudManager>();
  ASSERT_TRUE(scene.harness().FramesUntil([&] { return !scene.In<GamePlayState>(); }, 300));
  EXPECT_TRUE(scene.In<GameLevelCompleteState>());
  // The drive to a standstill is part of these 1.5 s. The tolerance of 0.04 s allows for the state
  // change being noticed only between whole frames.
  EXPECT_NEAR(engine::Time::time() - cut, 1.5f, 0.04f);
  EXPECT_EQ(scene.Manager().Model.Level, 1) << "0 + 1 is below the six scenes of the build";
  EXPECT_FALSE(LevelCompleteHudShown(huds));
  // The HUD has a delay of its own after the state begins, so the win screen comes about 3 s after
  // the last cut: 1.5 s to the state and 1.5 s more to the HUD.
  scene.harness().Seconds(1.55);
  ASSERT_TRUE(LevelCompleteHudShown(huds)) << "1.5 s after the level-complete state";

  // Closing the HUD (after its count-up) banks the cash and plays the next layout.
  scene.harness().Seconds(3.0);
  engine::ui::Button* close = scenes::harvest::LevelCompleteCloseButton();
  // The accessor gives null while the HUD is not shown, as checked at the start. ASSERT ends the
  // test here, so a null button is never pressed.
  ASSERT_NE(close, nullptr);
  close->onClick().Invoke();
  scene.harness().Frames(2);
  // The "Level" key picks the layout to play and is separate from Model.Level, which wraps by the
  // number of scenes in the build. Both happen to be 1 after the first win.
  EXPECT_EQ(engine::Prefs::GetInt("Level"), 1);
  ASSERT_TRUE(scene.In<GamePlayState>());
  EXPECT_EQ(scene.Standing().size(), 2u) << "layout 1 is the two-row field";
  EXPECT_EQ(scene.Manager().Model.Cash, 4) << "the wheat's cash, banked";
}

// What another program reading the store file sees (not the game's copy in memory).
std::string InTheFile(const std::string& path, const char* key) {
  // A second, read-only connection sees what has been committed, whatever the game holds in
  // memory. In write-ahead mode that includes commits still in the log, so a value found here does
  // not by itself prove a checkpoint.
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &stmt, nullptr);
  sqlite3_bind_text(stmt, 1, key, -1, SQLITE_STATIC);
  // Stays "absent" when the key has no row, so a missing entry gives a readable failure and cannot
  // be mistaken for an empty value.
  std::string value = "absent";
  if (sqlite3_step(stmt) == SQLITE_ROW) {
    // The text belongs to the statement and is gone after sqlite3_finalize, so it is copied into
    // the string first.
    value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
  }
  // The statement has to be finalized before the connection: sqlite3_close refuses to close while
  // a statement is still open.
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return value;
}

// The completed level is in the store file the moment the level-complete screen is closed,
// before another frame runs, and the file's log has been folded into it.
TEST_F(HarvestFlowTest, ACompletedLevelIsInTheStoreFileOnceWhenItIsWon) {
  furrow_test::TempDir dir;
  const std::string path = dir.File("prefs.sqlite3");
  auto store = engine::PrefStore::OpenFile(path);
  HarvestScene scene({kOneTile, kTwoRows}, *store);
  scene.SwipeDir({200, 0});
  ASSERT_TRUE(scene.harness().FramesUntil([&] { return scene.In<GameLevelCompleteState>(); }, 400));
  // Banked the moment it is won, before any button of its screen, and checkpointed.
  EXPECT_EQ(InTheFile(path, "Level"), "1");
  EXPECT_NE(InTheFile(path, "model").find(R"("Cash":4)"), std::string::npos)
      << InTheFile(path, "model");
  // With an error code, file_size returns the largest uintmax_t instead of throwing, so a missing
  // log file fails this check too. It passes only for a log that exists and is empty.
  std::error_code ec;
  EXPECT_EQ(std::filesystem::file_size(path + "-wal", ec), 0u) << "checkpointed at the level end";
  scene.harness().Seconds(5.0);
  engine::ui::Button* close = scenes::harvest::LevelCompleteCloseButton();
  ASSERT_NE(close, nullptr);
  close->onClick().Invoke();
  // Closing the screen must not count the win a second time: the level stays 1 and the cash stays
  // 4, as they were before the button was pressed.
  EXPECT_EQ(InTheFile(path, "Level"), "1") << "once";
  EXPECT_NE(InTheFile(path, "model").find(R"("Cash":4)"), std::string::npos)
      << InTheFile(path, "model");
  scene.harness().Frames(2);
  // Detaches the preferences from the local store before the locals go. They are destroyed in
  // reverse order: the scene, then the store, then the directory object its file lies in.
  engine::Prefs::Use(nullptr);
}

// Leaves play with one of two tiles cut and comes back. The vehicle object is a new one, but its
// cell and the cut tile must carry over, and the level must still be winnable with the one tile
// left.
TEST_F(HarvestFlowTest, MenuAndBackKeepsCutTilesAndTheVehiclesPlace) {
  HarvestScene scene({kTwoRows}, *store_);
  scene.SwipeDir({200, 0});
  ASSERT_TRUE(scene.DriveUntilIdle());
  ASSERT_EQ(scene.Standing().size(), 1u);
  // Only the address is kept for a comparison. The object must not be used through this pointer
  // after the menu trip, since it is destroyed by then.
  engine::GameObject* oldVehicle = &scene.Vehicle().View().gameObject();

  scene.States().SwitchToState<GameMenuState>();
  scene.harness().Frame();
  scene.States().SwitchToState<GamePlayState>();
  scene.harness().Frame();
  EXPECT_NE(&scene.Vehicle().View().gameObject(), oldVehicle);
  EXPECT_EQ(engine::FindObjectsOfType<Game::Level::Player::PlayerView>().size(), 1u)
      << "the old vehicle is destroyed when the menu is left";
  EXPECT_EQ(scene.VehiclePosition(), Cell(3, 1));
  EXPECT_EQ(scene.Standing().size(), 1u);

  // From Cell(3, 1) the slide left ends at the start, Cell(1, 1), and the slide down ends on the
  // last wheat at Cell(1, 3). A swipe's y grows upward while a cell's y grows downward, so -200
  // means down.
  scene.SwipeDir({-200, 0});
  ASSERT_TRUE(scene.DriveUntilIdle());
  scene.SwipeDir({0, -200});
  ASSERT_TRUE(scene.DriveUntilIdle());
  EXPECT_EQ(scene.VehiclePosition(), Cell(1, 3));
  EXPECT_TRUE(scene.Standing().empty());
  EXPECT_TRUE(scene.harness().FramesUntil([&] { return scene.In<GameLevelCompleteState>(); }, 200));
}

TEST_F(HarvestFlowTest, ASelectedVehicleBeyondTheListIsRepairedAndSaved) {
  // The bad choice must be in the store before the scene is built, because the scene picks its
  // vehicle while starting up.
  engine::Prefs::Use(store_.get());
  engine::Prefs::SetString(
      "model", R"({"SelectedPlayer":7,"Cash":50,"CashLvl":0,"CashLvlLost":0,"Level":0})");
  HarvestScene scene({kOneTile}, *store_);
  EXPECT_EQ(scene.Vehicle().Model().Index, 0);
  EXPECT_EQ(scene.Manager().Model.SelectedPlayer, 0);
  // The whole text is compared, so the repair may change SelectedPlayer from 7 to 0 and nothing
  // else: the cash of 50, the other fields and their order must survive.
  EXPECT_EQ(engine::Prefs::GetString("model"),
            R"({"SelectedPlayer":0,"Cash":50,"CashLvl":0,"CashLvlLost":0,"Level":0})");
}

TEST_F(HarvestFlowTest, TheTutorialPanelStaysHiddenOnceSeen) {
  engine::Prefs::Use(store_.get());
  engine::Prefs::SetInt("HarvestTutorial", 1);
  HarvestScene scene({kOneTile}, *store_);
  // Waits well past the one second after which an unseen tutorial would appear, so a panel that is
  // merely late would be caught.
  scene.harness().Seconds(1.5);
  EXPECT_FALSE(scene.Levels().TutorialPanel->activeSelf());
}

TEST_F(HarvestFlowTest, LevelsPastTheLastLayoutPlayTheLayoutsAgain) {
  engine::Prefs::Use(store_.get());
  engine::Prefs::SetInt("Level", 3);
  HarvestScene scene({kOneTile, kTwoRows}, *store_);
  EXPECT_EQ(scene.Standing().size(), 2u) << "level 3 of two layouts plays layout 1";
  EXPECT_EQ(scene.Levels().LayoutIndex(4), 0);
  // In C++ -1 % 2 is -1, which is no valid index, so a negative level must be brought back into
  // 0..1. Level 4 gives 0 and level -1 gives 1.
  EXPECT_EQ(scene.Levels().LayoutIndex(-1), 1);
}

// The notice is in this list only while it is up, so the tests use this check for its opening and,
// right after the button is pressed, for its closing.
bool FieldsRegrownShown(Game::Managers::HudManager& huds) {
  for (const auto& hud : huds.AdditionalHuds()) {
    if (dynamic_cast<Game::UI::Hud::FieldsRegrownHudMediator*>(hud.get()) != nullptr) return true;
  }
  return false;
}

// After the last layout the first field grows back with each crop one kind tougher per round,
// a notice says so once per round, and the "Level" key goes on counting.
TEST_F(HarvestFlowTest, AfterTheLastLayoutTheFieldsGrowBackTougherWithOneNotice) {
  struct Case {
    int32_t level;
    std::vector<std::string> crops;  // of the standing tiles, in reading order
    int32_t seen;                    // the round whose notice was seen last
    bool notice;
  };
  // With two layouts the round is level / 2 and the layout level % 2. Level 5 is round 2 on layout
  // 1, hence two carrots; level 10 is round 5 on layout 0, hence one pumpkin. The notice is due
  // only when the round is above the one seen last.
  for (const Case& c : {Case{1, {"Wheat", "Wheat"}, 0, false}, Case{2, {"Corn"}, 0, true},
                        Case{2, {"Corn"}, 1, false}, Case{3, {"Corn", "Corn"}, 1, false},
                        Case{5, {"Carrot", "Carrot"}, 1, true}, Case{10, {"Pumpkin"}, 2, true}}) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    // A store per case keeps one case's seen round from hiding the next case's notice. It is
    // declared before the scene so that it outlives it.
    auto store = engine::PrefStore::OpenMemory();
    engine::Prefs::Use(store.get());
    engine::Prefs::SetString("model", R"({"Level":)" + std::to_string(c.level) + "}");
    engine::Prefs::SetInt("Level", c.level);
    engine::Prefs::SetInt(HarvestGameManager::kTierSeenKey, c.seen);
    HarvestScene scene({kOneTile, kTwoRows}, *store);
    std::vector<std::string> crops;
    for (auto* tile : scene.Standing()) crops.push_back(tile->Config().Name);
    EXPECT_EQ(crops, c.crops);
    auto& huds = scene.Context().Get<Game::Managers::HudManager>();
    EXPECT_EQ(FieldsRegrownShown(huds), c.notice);
    EXPECT_EQ(engine::Prefs::GetInt("Level", 0), c.level);
    // The round is marked as seen when the scene starts, before the notice is closed. For level 10
    // with round 2 seen last the key becomes max(2, 5) = 5, and a round already seen is never
    // lowered.
    EXPECT_EQ(engine::Prefs::GetInt(HarvestGameManager::kTierSeenKey, 0),
              std::max(c.seen, c.level / 2));
    EXPECT_EQ(scene.Levels().Tier(c.level), c.level / 2);
    if (c.notice) {
      // The notice is modal and closes by its button.
      auto* view = engine::FindObjectOfType<Game::UI::Hud::FieldsRegrownHudView>();
      ASSERT_NE(view, nullptr);
      view->CloseButton()->onClick().Invoke();
      EXPECT_FALSE(FieldsRegrownShown(huds));
    }
  }
  // The round's first field of tougher crops still plays to the end and counts on.
  engine::Prefs::Use(store_.get());
  // The cases above wrote to stores of their own, so store_ is still empty here and has no round
  // marked as seen.
  engine::Prefs::SetString("model", R"({"Level":2})");
  engine::Prefs::SetInt("Level", 2);
  HarvestScene scene({kOneTile, kTwoRows}, *store_);
  scene.SwipeDir({200, 0});
  ASSERT_TRUE(scene.harness().FramesUntil([&] { return scene.In<GameLevelCompleteState>(); }, 400));
  EXPECT_EQ(scene.Manager().Model.Level, 3);
}

// A stored level past the hardest round (the crops cannot grow tougher than the last kind) or
// below zero plays the nearest level there is, is repaired in the store, and a completion past
// the last level starts the hardest round again instead of sticking.
TEST_F(HarvestFlowTest, AStoredLevelBeyondTheLevelsPlaysTheHardestRoundsLastLayout) {
  // Two layouts, six kinds of crop: levels 0..11, the last round all pumpkins.
  const struct {
    int32_t stored;
    int32_t plays;
    std::vector<std::string> crops;
  } cases[] = {
      {2147483647, 11, {"Pumpkin", "Pumpkin"}},
      {2147483646, 11, {"Pumpkin", "Pumpkin"}},
      {12, 11, {"Pumpkin", "Pumpkin"}},
      {11, 11, {"Pumpkin", "Pumpkin"}},
      {-7, 0, {"Wheat"}},
  };
  // Clamping has to come before the wrap to a layout. 2147483646 and 12 are even and would give
  // the one-tile field if only wrapped, but both must play level 11, the two-row field. The
  // largest int32 also must not overflow when a level is added.
  for (const auto& c : cases) {
    SCOPED_TRACE("stored " + std::to_string(c.stored));
    auto store = engine::PrefStore::OpenMemory();
    engine::Prefs::Use(store.get());
    engine::Prefs::SetInt("Level", c.stored);
    // The rounds here run from 0 to 5, so a seen round of 9 keeps the notice from appearing in any
    // case.
    engine::Prefs::SetInt(HarvestGameManager::kTierSeenKey, 9);
    HarvestScene scene({kOneTile, kTwoRows}, *store);
    ASSERT_TRUE(scene.In<GamePlayState>());
    std::vector<std::string> crops;
    for (auto* tile : scene.Standing()) crops.push_back(tile->Config().Name);
    EXPECT_EQ(crops, c.crops);
    EXPECT_EQ(engine::Prefs::GetInt("Level", 0), c.plays) << "repaired in the store";
    EXPECT_EQ(scene.Levels().LastLevel(), 11);
    // After level 11 comes 11 + 1 - 2 = 10, the first layout of the last round. Any other level
    // simply goes up by one, as 0 to 1 does here.
    EXPECT_EQ(scene.Levels().NextLevel(c.plays), c.plays == 11 ? 10 : c.plays + 1);
  }
  // The last level played to the end goes on to the hardest round's first layout.
  engine::Prefs::Use(store_.get());
  engine::Prefs::SetInt("Level", 2147483647);
  engine::Prefs::SetInt(HarvestGameManager::kTierSeenKey, 9);
  HarvestScene scene({kOneTile, kTwoRows}, *store_);
  // Level 11 is the two-row field, so it takes three slides: right to the first pumpkin, back to
  // the start, then down to the second.
  scene.SwipeDir({200, 0});
  ASSERT_TRUE(scene.DriveUntilIdle());
  scene.SwipeDir({-200, 0});
  ASSERT_TRUE(scene.DriveUntilIdle());
  scene.SwipeDir({0, -200});
  ASSERT_TRUE(scene.harness().FramesUntil([&] { return scene.In<GameLevelCompleteState>(); }, 600));
  // Long enough for the HUD's delay and its count-up, after which the close button takes the
  // press.
  scene.harness().Seconds(5.0);
  engine::ui::Button* close = scenes::harvest::LevelCompleteCloseButton();
  ASSERT_NE(close, nullptr);
  close->onClick().Invoke();
  scene.harness().Frames(2);
  EXPECT_EQ(engine::Prefs::GetInt("Level"), 10);
  ASSERT_TRUE(scene.In<GamePlayState>());
  EXPECT_EQ(scene.Standing().size(), 1u) << "level 10 is the one-tile field";
}

// A layout's notice (what it brings that is new) shows the first time it is played, once; the
// round's notice keeps its own words.
TEST_F(HarvestFlowTest, ALayoutsNoticeShowsOnItsFirstPlayOnly) {
  // The notice is a header line put in front of the map. The string must outlive the scenes below,
  // which are given its c_str().
  const std::string withNotice =
      std::string("notice: New crop: corn. Taller than wheat.\n") + kTwoRows;
  const struct {
    int32_t level;
    bool shown;
    const char* message;
  } plays[] = {
      {0, false, ""},
      {1, true, "New crop: corn. Taller than wheat."},
      {1, false, ""},  // seen already
      {2, true, Game::UI::Hud::FieldsRegrownHudView::kMessage},
      {3, false, ""},  // a tougher round tells nothing of the layout again
  };
  // The plays share store_, so their order matters: the second play of level 1 is silent because
  // the first marked its notice as seen, and level 3 is silent because level 2 already announced
  // round 1.
  for (const auto& p : plays) {
    SCOPED_TRACE("level " + std::to_string(p.level));
    engine::Prefs::Use(store_.get());
    engine::Prefs::SetInt("Level", p.level);
    HarvestScene scene({kOneTile, withNotice.c_str()}, *store_);
    auto& huds = scene.Context().Get<Game::Managers::HudManager>();
    ASSERT_EQ(FieldsRegrownShown(huds), p.shown);
    // Nothing is on screen to read or close in these rows, so their empty message is never
    // compared.
    if (!p.shown) continue;
    auto* view = engine::FindObjectOfType<Game::UI::Hud::FieldsRegrownHudView>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Message(), p.message);
    view->CloseButton()->onClick().Invoke();
    EXPECT_FALSE(FieldsRegrownShown(huds));
  }
}

TEST_F(HarvestFlowTest, CompletionCountsTheModelLevelUpToTheScenesOfTheBuild) {
  struct Case {
    int32_t level;
    int32_t next;
  };
  // The model's level goes up by one while the result is below 6, and otherwise returns to 1, not
  // 0: 4 gives 5, 5 gives 1 because 6 is not below 6, and 9 gives 1 as well.
  for (const Case c : {Case{0, 1}, Case{4, 5}, Case{5, 1}, Case{9, 1}}) {
    auto store = engine::PrefStore::OpenMemory();
    engine::Prefs::Use(store.get());
    engine::Prefs::SetString("model", R"({"Level":)" + std::to_string(c.level) + "}");
    HarvestScene scene({kOneTile}, *store);
    scene.SwipeDir({200, 0});
    ASSERT_TRUE(
        scene.harness().FramesUntil([&] { return scene.In<GameLevelCompleteState>(); }, 400));
    EXPECT_EQ(scene.Manager().Model.Level, c.next) << "from " << c.level;
  }
}

TEST_F(HarvestFlowTest, PauseStopsTimeAndHomeStartsItAgain) {
  HarvestScene scene({kOneTile}, *store_);
  HarvestGameManager& manager = scene.Levels();
  manager.pause();
  EXPECT_TRUE(manager.PausePanel->activeSelf());
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  manager.Resume();
  EXPECT_FALSE(manager.PausePanel->activeSelf());
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  manager.pause();
  // Home is pressed while paused. The time scale is global and would stay 0 in the next scene, so
  // Home has to set it back to 1 itself, even before the scene changes on the next frame.
  manager.Home();
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  scene.harness().Frame();
  EXPECT_EQ(scene.harness().engine().activeSceneIndex(), 1);
}

// Unlike the trip to the menu, a reload drops the progress: both tiles stand again and the vehicle
// is back at its start. Exactly one "Level" object and one vehicle may remain, or the old field
// would lie under the new one.
TEST_F(HarvestFlowTest, ReloadStartsOverOnOneFreshField) {
  HarvestScene scene({kTwoRows}, *store_);
  scene.SwipeDir({200, 0});
  ASSERT_TRUE(scene.DriveUntilIdle());
  ASSERT_EQ(scene.Standing().size(), 1u);
  scene.Entry().Reload();
  scene.harness().Frame();
  EXPECT_TRUE(scene.In<GamePlayState>());
  EXPECT_EQ(engine::FindGameObjectsWithTag("Level").size(), 1u);
  EXPECT_EQ(scene.Standing().size(), 2u);
  EXPECT_EQ(scene.VehiclePosition(), Cell(1, 1));
  EXPECT_EQ(engine::FindObjectsOfType<Game::Level::Player::PlayerView>().size(), 1u)
      << "the vehicle of the ended play went with the end of its state";
}

TEST_F(HarvestFlowTest, TheGameOverStateShowsItsHudAfterTwoSeconds) {
  HarvestScene scene({kOneTile}, *store_);
  auto& huds = scene.Context().Get<Game::Managers::HudManager>();
  const auto shown = [&] {
    for (const auto& hud : huds.AdditionalHuds()) {
      if (dynamic_cast<Game::UI::Hud::GameOverHudMediator*>(hud.get()) != nullptr) return true;
    }
    return false;
  };
  scene.States().SwitchToState<GameOverState>();
  // 1.9 s and then 0.2 s more bracket the two-second delay. Leaving the state afterwards must take
  // the HUD down and leave a single vehicle.
  scene.harness().Seconds(1.9);
  EXPECT_FALSE(shown());
  scene.harness().Seconds(0.2);
  EXPECT_TRUE(shown());
  scene.States().SwitchToState<GameLoadLevelState>();
  scene.harness().Frame();
  EXPECT_FALSE(shown());
  EXPECT_EQ(engine::FindObjectsOfType<Game::Level::Player::PlayerView>().size(), 1u);
}

}  // namespace
